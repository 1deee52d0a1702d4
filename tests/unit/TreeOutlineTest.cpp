// The outline table as compiled into the tree, and the hit test over it.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "TreeOutline.h"

namespace {

constexpr XRect kNatural{0, 0, kTreeWidth, kTreeHeight};

struct TellingRow {
    int row;
    int left;
    int right;
};

// Rows whose extents the art is drawn to; the rest follow from the picture.
constexpr TellingRow kTellingRows[] = {
    {0, 159, 159},   {1, 159, 160},   {10, 157, 162},  {100, 101, 201}, {200, 63, 256},
    {300, 30, 278},  {362, 0, 315},   {364, 0, 317},   {369, 9, 320},   {419, 86, 242},
    {420, 86, 242},  {428, 123, 195}, {460, 99, 224},  {463, 101, 108},
};

TEST(TreeOutlineTable, TellingRowsHoldTheirExtents) {
    for (const TellingRow& t : kTellingRows) {
        EXPECT_EQ(g_TreeOutline[t.row].left, t.left) << "row " << t.row;
        EXPECT_EQ(g_TreeOutline[t.row].right, t.right) << "row " << t.row;
    }
}

TEST(TreeOutlineTable, ShapeOfTheTree) {
    int widest = 0, widestRow = -1, widestCount = 0;
    for (int r = 0; r < kTreeHeight; ++r) {
        const OutlineRow& row = g_TreeOutline[r];
        ASSERT_LE(0, row.left) << "row " << r;
        ASSERT_LE(row.left, row.right) << "row " << r;
        ASSERT_LE(row.right, kTreeWidth - 1) << "row " << r;
        EXPECT_EQ(row.left == 0, r >= 362 && r <= 364) << "row " << r << ": only rows 362..364 reach x 0";
        EXPECT_EQ(row.right == 320, r == 369) << "row " << r << ": only row 369 reaches x 320";
        if (r <= 6) {
            EXPECT_TRUE(row.left == 158 || row.left == 159) << "tip row " << r << " left " << row.left;
        }
        if (r >= 420) {
            EXPECT_GE(row.left, 86) << "row " << r;
            EXPECT_LE(row.right, 242) << "row " << r;
        }
        const int width = row.right - row.left + 1;
        if (width > widest) widest = width, widestRow = r, widestCount = 0;
        if (width == widest) ++widestCount;
        if (r == 428 || r == 429 || r == 430 || (r >= 441 && r <= 444)) {
            EXPECT_EQ(width, 73) << "row " << r;
        }
    }
    EXPECT_EQ(widest, 318);
    EXPECT_EQ(widestRow, 364);
    EXPECT_EQ(widestCount, 1) << "row 364 is the one widest row";
    EXPECT_EQ(g_TreeOutline[461].right, 223);
    EXPECT_EQ(g_TreeOutline[462].right, 220);
}

struct HitCase {
    const char* name;
    XRect rect;
    int x;
    int y;
    int margin;
    int rowLimit;
    bool hit;
};

const HitCase kHitCases[] = {
    {"tip", kNatural, 159, 0, 6, 420, true},
    {"leftmost x within margin of the tip rows", kNatural, 152, 0, 6, 420, true},
    {"one further left misses", kNatural, 151, 0, 6, 420, false},
    {"margin rows above the top reach row 0", kNatural, 159, -6, 6, 420, true},
    {"one row more above misses at once", kNatural, 159, -7, 6, 420, false},
    {"left foot, whole tree", kNatural, 105, 463, 2, 464, true},
    {"right foot reaches x 223 in row 461", kNatural, 200, 463, 2, 464, true},
    {"right of the feet", kNatural, 230, 463, 2, 464, false},
    {"at the row limit: early miss", kNatural, 160, 420, 6, 420, false},
    {"same point, whole tree", kNatural, 160, 420, 6, 464, true},
    {"just left of the widest row, margin 1", kNatural, -1, 364, 1, 464, true},
    {"just left of the widest row, margin 0", kNatural, -1, 364, 0, 464, false},
    {"on the left edge of the widest row, margin 0", kNatural, 0, 364, 0, 464, true},
    {"only row 369 reaches x 320", kNatural, 320, 369, 0, 464, true},
    {"row 368 does not reach x 320", kNatural, 320, 368, 0, 464, false},
    {"a gap between boughs still counts", kNatural, 88, 419, 0, 464, true},
    {"below the picture, margin cannot reach back", kNatural, 105, 464, 2, 464, false},
    {"negative margin never hits", kNatural, 159, 200, -1, 464, false},
    {"zero width", XRect{0, 0, 0, 464}, 0, 0, 6, 464, false},
    {"negative width", XRect{10, 0, 5, 464}, 7, 100, 6, 464, false},
    {"zero height", XRect{0, 0, 321, 0}, 159, 0, 6, 464, false},
    {"double size: x -1 is column -1, not 0", XRect{0, 0, 642, 928}, -1, 728, 0, 464, false},
    {"double size: column 0 of the widest row", XRect{0, 0, 642, 928}, 0, 728, 0, 464, true},
    {"double size: (318, 0) scales to the tip", XRect{0, 0, 642, 928}, 318, 0, 0, 464, true},
    {"moved rectangle: tip", XRect{100, 50, 421, 514}, 259, 50, 0, 464, true},
    {"moved rectangle: left of the tip", XRect{100, 50, 421, 514}, 257, 50, 0, 464, false},
    // 10,000,000 x 321 does not fit 32 bits; scaled in 64 bits it is column 160 of row 100.
    {"huge rectangle, products beyond 32 bits", XRect{-10000000, 0, 10000321, 464}, 0, 100, 0, 464, true},
    // The largest drawing scaled in 32 bits in a 32-bit build (every side and distance at most
    // INT32_MAX / 464), and the next larger one, scaled in 64 bits: the tip, and left of it.
    {"largest drawing in 32 bits: tip", XRect{0, 0, 321 * 14413, 464 * 9971}, 159 * 14413, 0, 0, 464, true},
    {"largest drawing in 32 bits: left of the tip", XRect{0, 0, 321 * 14413, 464 * 9971}, 159 * 14413 - 1, 0, 0, 464, false},
    {"next larger drawing: tip", XRect{0, 0, 321 * 14414, 464 * 9972}, 159 * 14414, 0, 0, 464, true},
    {"next larger drawing: left of the tip", XRect{0, 0, 321 * 14414, 464 * 9972}, 159 * 14414 - 1, 0, 0, 464, false},
    {"point millions of pixels out", kNatural, 9000000, 9000000, 6, 464, false},
    {"point millions of pixels left", kNatural, -9000000, 200, 6, 464, false},
    {"extreme coordinates", kNatural, INT_MIN, INT_MAX, 6, 464, false},
};

TEST(IsPointOnTree, Cases) {
    for (const HitCase& c : kHitCases) {
        EXPECT_EQ(IsPointOnTree(c.rect, c.x, c.y, c.margin, c.rowLimit), c.hit) << c.name;
    }
}

// Every point of the natural-size picture: the test agrees with the table row by row.
TEST(IsPointOnTree, MarginZeroIsTheTableAtNaturalSize) {
    for (int y = 0; y < kTreeHeight; ++y) {
        for (int x = -2; x <= kTreeWidth + 1; ++x) {
            const bool inside = g_TreeOutline[y].left <= x && x <= g_TreeOutline[y].right;
            ASSERT_EQ(IsPointOnTree(kNatural, x, y, 0, kCursorRowLimit), inside) << "x " << x << " y " << y;
        }
    }
}

// The fast answers against the row scan, on every point of the rectangle and a border wide
// enough for the largest margin. At natural size for margins and row limits around the two
// pairs that are folded into tables (so that a table answering for the wrong pair shows);
// moved and scaled for the two pairs and their crossings.
const std::vector<int> kEveryMargin{-1, 0, 1, kCursorMargin, 3, 5, kBranchMargin, 7};
const std::vector<int> kEveryRowLimit{0, 1, kBranchRowLimit - 1, kBranchRowLimit, kCursorRowLimit, 465};
const std::vector<int> kUsedMargins{kCursorMargin, kBranchMargin};
const std::vector<int> kUsedRowLimits{kBranchRowLimit, kCursorRowLimit};

struct DrawnTree {
    const char* name;
    XRect rect;
    const std::vector<int>& margins;
    const std::vector<int>& rowLimits;
};

const DrawnTree kDrawnTrees[] = {
    {"natural", kNatural, kEveryMargin, kEveryRowLimit},
    {"moved", XRect{100, 50, 421, 514}, kUsedMargins, kUsedRowLimits},
    {"double size", XRect{-40, 10, 602, 938}, kUsedMargins, kUsedRowLimits},
    {"shrunk to odd ratios", XRect{7, -3, 207, 300}, kUsedMargins, kUsedRowLimits},
};

TEST(IsPointOnTree, AgreesWithTheRowScanOnEveryPointAndBorder) {
    for (const DrawnTree& tree : kDrawnTrees) {
        const XRect& r = tree.rect;
        // Nine reference pixels beyond the largest margin, in scene pixels at this scale.
        const int borderX = (9 + 7) * r.Width() / kTreeWidth + 1;
        const int borderY = (9 + 7) * r.Height() / kTreeHeight + 1;
        for (int margin : tree.margins) {
            for (int rowLimit : tree.rowLimits) {
                int hits = 0, mismatches = 0;
                for (int y = r.top - borderY; y < r.bottom + borderY; ++y) {
                    for (int x = r.left - borderX; x < r.right + borderX; ++x) {
                        const bool fast = IsPointOnTree(r, x, y, margin, rowLimit);
                        hits += fast;
                        if (fast == IsPointOnTreeByRows(r, x, y, margin, rowLimit)) continue;
                        if (++mismatches <= 3) {
                            ADD_FAILURE() << tree.name << " margin " << margin << " row limit "
                                          << rowLimit << ": differs at (" << x << ", " << y << ")";
                        }
                    }
                }
                EXPECT_EQ(mismatches, 0) << tree.name << " margin " << margin << " row limit " << rowLimit;
                if (margin >= 0 && rowLimit > 1) {
                    EXPECT_GT(hits, 0) << tree.name << " margin " << margin << " row limit " << rowLimit;
                }
            }
        }
    }
}

// Both functions answer every case of the table above the same way.
TEST(IsPointOnTreeByRows, Cases) {
    for (const HitCase& c : kHitCases) {
        EXPECT_EQ(IsPointOnTreeByRows(c.rect, c.x, c.y, c.margin, c.rowLimit), c.hit) << c.name;
    }
}

} // namespace
