// The preview of an ornament toy on the tree (what it makes: Preview.h).
#include "Preview.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "AlpoSprite.h"
#include "AnimatedPng.h"
#include "FileReplace.h"
#include "Filmstrip.h"
#include "OrnamentToy.h"
#include "Scene.h"
#include "SceneDriver.h"
#include "StandinSceneDriver.h"

namespace {

// Drives one scene at a time through a simulated user's actions and cuts pictures of the hung
// ornament out of what is shown. The variant values are searched first; that search also measures
// the ornament, and both the grip on it and the cell size depend on the measurement. Each look
// then goes through the same round: hang, step frames, copy the cell, clear. A failed expectation
// is thrown as a ScriptFailure and ends the run with 1.
constexpr XPoint kTreeAt{240, 116};
constexpr XPoint kFloor{20, 549};
constexpr XPoint kBranch{360, 276}; // an ornament's draw point on a branch: the demo's red bauble
constexpr int kDragFrames = 10;
constexpr int kValuesTried = 16;
constexpr int kSwingFrames = 14;
constexpr int kSwingDelayMilliseconds = 100;
constexpr int kGap = 4;
constexpr uint32_t kGapColour = 0x3C3C46;

struct Look {
    int a;
    int b;
};

std::string TreeBeside(const std::string& toy) {
    const size_t slash = toy.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : toy.substr(0, slash + 1)) + "Yulewood.toy";
}

// Every picture the sprite's strip shows now, to tell looks apart.
std::string Signature(const AlpoSprite* sprite) {
    // Joins the pixel bytes in strip order, so a change in one picture is enough to make a new
    // look.
    std::string all;
    if (sprite && sprite->m_filmstrip)
        for (const FilmPicture& picture : sprite->m_filmstrip->m_pictures)
            all.append(picture.m_pixels.begin(), picture.m_pixels.end());
    return all;
}

// Deletes the tree first, outside a teardown, so that it keeps no records for the next scene.
void Clear(StandinSceneDriver& driver, int treeId) {
    if (AlpoSprite* tree = scene::FindById(static_cast<int16_t>(treeId))) scene::Delete(tree);
    driver.CloseScene();
}

class Previewer {
public:
    explicit Previewer(const std::string& toy) : m_toy(toy), m_tree(TreeBeside(toy)) {}

    // The values that first give each look of variant A (B at 0) and of variant B (A at 0).
    void FindLooks(std::vector<int>& aValues, std::vector<int>& bValues) {
        Clear(m_driver, 0);
        const int id = m_driver.CreateSprite(m_toy, 0, kFloor);
        auto* toy = dynamic_cast<OrnamentToy*>(scene::FindById(static_cast<int16_t>(id)));
        if (toy == nullptr)
            throw ScriptFailure{"an ornament toy (kind 62 or 64) in " + m_toy, "a sprite of another kind"};
        // Measured once, before a variant is set, and kept for all looks, so that the cells come
        // out equal in size, as WriteSheet requires. Without a picture it is 1 x 1 and the grip
        // becomes (0, 0).
        m_size = toy->m_filmstrip && !toy->m_filmstrip->m_pictures.empty()
                     ? XPoint{toy->m_filmstrip->m_pictures[0].m_width, toy->m_filmstrip->m_pictures[0].m_height}
                     : XPoint{1, 1};
        const bool twoValues = toy->GetAdjValue(kAdjKindCode) == kKindStar;
        for (int pass = 0; pass < (twoValues ? 2 : 1); ++pass) {
            std::set<std::string> seen;
            for (int value = 0; value < kValuesTried; ++value) {
                pass == 0 ? toy->SetVariantA(value) : toy->SetVariantB(value);
                // insert tells whether the signature is new, so a value that repeats an earlier
                // look is dropped. If the looks repeat after three, 0, 1 and 2 are kept and 3 to
                // 15 are not.
                if (seen.insert(Signature(toy)).second) (pass == 0 ? aValues : bValues).push_back(value);
            }
            // Back to 0, so that the B pass sees its looks with A at 0.
            pass == 0 ? toy->SetVariantA(0) : toy->SetVariantB(0);
        }
        // Without one B value the loops in RunPreview would make no cells, and WriteSheet reads
        // cells[0].
        if (bValues.empty()) bValues.push_back(0);
        Clear(m_driver, 0);
    }

    // Hangs the ornament with these values in a fresh scene, as a user drops it on a branch.
    void Hang(const Look& look) {
        m_treeId = m_driver.CreateSprite(m_tree, 0, kTreeAt);
        const int id = m_driver.CreateSprite(m_toy, 0, kFloor);
        m_driver.SetVariants(id, look.a, look.b);
        m_driver.StepFrames(2);
        // At most 10 pixels in from the corner, or the middle of a smaller picture: 40 x 30 gives
        // (10, 10), 12 x 8 gives (6, 4).
        const XPoint grip{std::min(m_size.x / 2, 10), std::min(m_size.y / 2, 10)};
        m_driver.MoveCursor(XPoint{kFloor.x + grip.x, kFloor.y + grip.y});
        m_driver.Press();
        for (int step = 1; step <= kDragFrames; ++step) {
            // Multiplied before divided, so that step 10 lands exactly on the branch plus the
            // grip. With grip (10, 10), step 1 is at (64, 532): 340 / 10 = 34 across, and -273 /
            // 10, cut to -27, up.
            m_driver.MoveCursor(XPoint{kFloor.x + grip.x + (kBranch.x - kFloor.x) * step / kDragFrames,
                                       kFloor.y + grip.y + (kBranch.y - kFloor.y) * step / kDragFrames});
            m_driver.StepFrames(1);
        }
        m_driver.Release();
        AlpoSprite* ornament = scene::FindById(static_cast<int16_t>(id));
        m_driver.StepFrames(1);
        // Hung means that the sprite it is z-fixed to is this scene's tree; another sprite there
        // counts as a failure.
        if (!ornament || !ornament->m_zFixSprite || ornament->m_zFixSprite->m_instanceId != m_treeId)
            throw ScriptFailure{"the ornament hung on the tree at (" + std::to_string(kBranch.x) + ", " +
                                    std::to_string(kBranch.y) + ")",
                                "it did not hang (run Wumple.exe --check on it)"};
    }

    // The cell around the hung ornament, cut from the shown area.
    Canvas Cell() const {
        RenderCount count;
        const Canvas whole = DrawShownScene(count);
        // Leaves at least 12 pixels on each side of a large ornament: 150 x 100 gives 174, while
        // 40 x 30 stays at 120.
        const int side = std::max(120, std::max(m_size.x, m_size.y) + 24);
        Canvas cell(side, side, 0);
        // Centres the cell on the ornament: for 40 x 30 and side 120, left is 360 + 20 - 60 = 320.
        const int left = kBranch.x + m_size.x / 2 - side / 2;
        const int top = kBranch.y + m_size.y / 2 - side / 2;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Past the edge of the shown area the nearest edge pixel is repeated, which keeps
                // the read inside the canvas.
                const int wx = std::clamp(left + x, 0, whole.width - 1);
                const int wy = std::clamp(top + y, 0, whole.height - 1);
                std::copy_n(&whole.rgb[(static_cast<size_t>(wy) * whole.width + wx) * 3], 3,
                            &cell.rgb[(static_cast<size_t>(y) * side + x) * 3]);
            }
        return cell;
    }

    StandinSceneDriver& Driver() { return m_driver; }
    int TreeId() const { return m_treeId; }

private:
    std::string m_toy;
    std::string m_tree;
    StandinSceneDriver m_driver;
    XPoint m_size{1, 1};
    int m_treeId = 0;
};

std::string WriteSheet(const std::string& path, const std::vector<Canvas>& cells, size_t columns) {
    const int side = cells[0].width;
    // Rounded up, so that a part-filled last row still counts: 7 cells in 3 columns need 3 rows.
    const size_t rows = (cells.size() + columns - 1) / columns;
    Canvas sheet(static_cast<int>(columns * (side + kGap) + kGap), static_cast<int>(rows * (side + kGap) + kGap),
                 kGapColour);
    for (size_t i = 0; i < cells.size(); ++i) {
        // With 3 columns and side 120, cell 4 is in column 1 of row 1, so left and top are both 4
        // + 124 = 128.
        const int left = kGap + static_cast<int>(i % columns) * (side + kGap);
        const int top = kGap + static_cast<int>(i / columns) * (side + kGap);
        for (int y = 0; y < side; ++y)
            std::copy_n(&cells[i].rgb[static_cast<size_t>(y) * side * 3], side * 3,
                        &sheet.rgb[(static_cast<size_t>(top + y) * sheet.width + left) * 3]);
    }
    return WritePng(path, sheet); // replaces the file in one step
}

} // namespace

int RunPreview(const std::string& toyPath, const std::string& outPrefix, std::ostream& out) {
    Previewer previewer(toyPath);
    try {
        std::vector<int> aValues, bValues;
        previewer.FindLooks(aValues, bValues);
        std::vector<Canvas> cells;
        // B outside and A inside gives the cells row by row, which fits aValues.size() as the
        // column count.
        for (int b : bValues)
            for (int a : aValues) {
                previewer.Hang(Look{a, b});
                previewer.Driver().StepFrames(kSwingFrames); // the swing played out: at rest
                cells.push_back(previewer.Cell());
                Clear(previewer.Driver(), previewer.TreeId());
            }
        std::string error = WriteSheet(outPrefix + ".png", cells, aValues.size());
        if (!error.empty()) throw ScriptFailure{"the contact sheet written to " + outPrefix + ".png", error};
        out << "wrote " << outPrefix << ".png: " << toyPath << " hung on the tree in " << cells.size()
            << " looks (variant A across: " << aValues.size() << ", variant B down: " << bValues.size() << ")\n";

        // A new scene, since the swing in the others has already played out. Hang steps one frame
        // after the release, so the first picture shows that frame.
        previewer.Hang(Look{0, 0});
        std::vector<Canvas> frames;
        for (int frame = 0; frame < kSwingFrames; ++frame) {
            frames.push_back(previewer.Cell());
            previewer.Driver().StepFrames(1);
        }
        Clear(previewer.Driver(), previewer.TreeId());
        error = WriteAnimatedPng(outPrefix + "-swing.png", frames, kSwingDelayMilliseconds);
        if (!error.empty()) throw ScriptFailure{"the swing written to " + outPrefix + "-swing.png", error};
        out << "wrote " << outPrefix << "-swing.png: its \"HangingA\" swing on the tree, " << frames.size()
            << " frames of " << kSwingDelayMilliseconds << " ms (an animated PNG; open it in a browser)\n";
        return 0;
    } catch (const ScriptFailure& failure) {
        // Brings out what was already reported before the error; a sheet already written stays
        // when the swing fails.
        out.flush();
        std::fprintf(stderr, "Wumple.exe --preview %s: expected %s, found %s\n", toyPath.c_str(),
                     failure.expected.c_str(), failure.found.c_str());
        return 1;
    }
}
