// The outline table as compiled into the tree, and the hit test over it.
#include <gtest/gtest.h>

#include <climits>

#include "TreeOutline.h"

namespace {

constexpr XRect kNatural{0, 0, kTreeWidth, kTreeHeight};

struct TellingRow {
    int row;
    int left;
    int right;
};

// Rows whose extents the art is drawn to; the rest follow from the picture.
// clang-format off
constexpr TellingRow kTellingRows[] = {
    {0, 159, 159},   {1, 159, 160},   {10, 157, 162},  {100, 101, 201}, {200, 63, 256},
    {300, 30, 278},  {362, 0, 315},   {364, 0, 317},   {369, 9, 320},   {419, 86, 242},
    {420, 86, 242},  {428, 123, 195}, {460, 99, 224},  {463, 101, 108},
};
// clang-format on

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
    {"largest drawing in 32 bits: left of the tip", XRect{0, 0, 321 * 14413, 464 * 9971}, 159 * 14413 - 1, 0, 0, 464,
     false},
    {"next larger drawing: tip", XRect{0, 0, 321 * 14414, 464 * 9972}, 159 * 14414, 0, 0, 464, true},
    {"next larger drawing: left of the tip", XRect{0, 0, 321 * 14414, 464 * 9972}, 159 * 14414 - 1, 0, 0, 464, false},
    {"point millions of pixels out", kNatural, 9000000, 9000000, 6, 464, false},
    {"point millions of pixels left", kNatural, -9000000, 200, 6, 464, false},
    {"extreme coordinates", kNatural, INT_MIN, INT_MAX, 6, 464, false},
    // Margins and row limits beside the two pairs that have tables (6 with 420, 2 with 464):
    // each pair's edge, one step in and one out, where a neighbouring pair's table would
    // answer the other way. Only rows 362..364 reach x 0, so at row 364 margin m reaches x -m.
    {"margin 5 at the branch limit reaches x -5", kNatural, -5, 364, 5, 420, true},
    {"margin 5 at the branch limit: x -6 misses", kNatural, -6, 364, 5, 420, false},
    {"margin 7 at the branch limit reaches x -7", kNatural, -7, 364, 7, 420, true},
    {"margin 7 at the branch limit: x -8 misses", kNatural, -8, 364, 7, 420, false},
    {"margin 0 at the branch limit: x -1 misses", kNatural, -1, 364, 0, 420, false},
    {"negative margin at the branch limit never hits", kNatural, 0, 364, -1, 420, false},
    {"margin 1 at the cursor limit: x -2 misses", kNatural, -2, 364, 1, 464, false},
    {"margin 3 at the cursor limit reaches x -3", kNatural, -3, 364, 3, 464, true},
    {"margin 3 at the cursor limit: x -4 misses", kNatural, -4, 364, 3, 464, false},
    {"cursor margin, branch limit: row 419 counts", kNatural, 160, 419, 2, 420, true},
    {"cursor margin, branch limit: row 420 does not", kNatural, 160, 420, 2, 420, false},
    {"branch margin, row limit 419: row 418 counts", kNatural, 160, 418, 6, 419, true},
    {"branch margin, row limit 419: row 419 does not", kNatural, 160, 419, 6, 419, false},
    {"cursor margin, row limit 465: row 463 reaches back to 464", kNatural, 105, 464, 2, 465, true},
    {"cursor margin, row limit 0: nothing counts", kNatural, 159, 0, 2, 0, false},
    {"branch margin, row limit 0: nothing counts", kNatural, 159, 0, 6, 0, false},
    {"cursor margin, row limit 1: row 0 counts", kNatural, 159, 0, 2, 1, true},
    {"cursor margin, row limit 1: row 1 does not", kNatural, 159, 1, 2, 1, false},
    {"branch margin, row limit 1: row 0 alone reaches x 153", kNatural, 153, 0, 6, 1, true},
    {"branch margin, row limit 1: x 152 needs a lower row", kNatural, 152, 0, 6, 1, false},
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

// The fast answers against the row scan, for the two argument pairs that have tables, on
// every point of the rectangle and a border wide enough for the largest margin: at natural
// size, moved, and scaled. Every other pair is answered by the row scan itself; the cases
// above pin it, and the pairs beside the tabled ones, where a table answering for the wrong
// pair would show.
struct TabledPair {
    int margin;
    int rowLimit;
};
constexpr TabledPair kTabledPairs[] = {{kBranchMargin, kBranchRowLimit}, {kCursorMargin, kCursorRowLimit}};

struct DrawnTree {
    const char* name;
    XRect rect;
};

const DrawnTree kDrawnTrees[] = {
    {"natural", kNatural},
    {"moved", XRect{100, 50, 421, 514}},
    {"double size", XRect{-40, 10, 602, 938}},
    {"shrunk to odd ratios", XRect{7, -3, 207, 300}},
};

TEST(IsPointOnTree, AgreesWithTheRowScanOnEveryPointAndBorder) {
    for (const DrawnTree& tree : kDrawnTrees) {
        const XRect& r = tree.rect;
        // Nine reference pixels beyond the largest margin, in scene pixels at this scale.
        const int borderX = (9 + kBranchMargin) * r.Width() / kTreeWidth + 1;
        const int borderY = (9 + kBranchMargin) * r.Height() / kTreeHeight + 1;
        for (const TabledPair& pair : kTabledPairs) {
            int hits = 0, mismatches = 0;
            for (int y = r.top - borderY; y < r.bottom + borderY; ++y) {
                for (int x = r.left - borderX; x < r.right + borderX; ++x) {
                    const bool fast = IsPointOnTree(r, x, y, pair.margin, pair.rowLimit);
                    hits += fast;
                    if (fast == IsPointOnTreeByRows(r, x, y, pair.margin, pair.rowLimit)) continue;
                    if (++mismatches <= 3) {
                        ADD_FAILURE() << tree.name << " margin " << pair.margin << " row limit " << pair.rowLimit
                                      << ": differs at (" << x << ", " << y << ")";
                    }
                }
            }
            EXPECT_EQ(mismatches, 0) << tree.name << " margin " << pair.margin << " row limit " << pair.rowLimit;
            EXPECT_GT(hits, 0) << tree.name << " margin " << pair.margin << " row limit " << pair.rowLimit;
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
