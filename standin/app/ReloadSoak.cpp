// The soak of reloading; see ReloadSoak.h.
#include "ReloadSoak.h"

#include <algorithm>
#include <vector>

#include "PlaySession.h"
#include "ProcessGauges.h"
#include "Scene.h"
#include "StandinSceneDriver.h"
#include "ToyReload.h"
#include "ToyVersions.h"

namespace {

// Reloads a toy over and over under a decorated tree and checks two things: that the scene looks
// the same after each round, and that the process does not grow. Script lines build the scene
// once; each round then reloads, runs its frames, compares the picture and the counts, and records
// the gauges. At the end, medians of the first and last rounds are compared, which works because
// the rounds run the same steps.
const char kTreePath[] = "toys/Yulewood.toy";
const char kDefaultOrnament[] = "toys/Bauble.toy";
constexpr int kFramesPerRound = 40; // a re-hung ornament's swing plays out in fewer
constexpr int kCompared = 50;       // rounds at each end whose gauges are compared

// Where the four ornaments are let go of: on the branches, apart.
const XPoint kHangAt[] = {{370, 286}, {300, 370}, {440, 370}, {370, 440}};

int HungOrnaments(StandinSceneDriver& driver) {
    int hung = 0;
    for (const SpriteFacts& s : driver.LiveSprites())
        if (s.zFixMode == kZFixInFront) ++hung;
    return hung;
}

std::vector<uint8_t> Picture() {
    RenderCount count;
    return DrawShownScene(count).rgb;
}

// Takes the half-open range [from, to). A single odd round hardly moves the result: 3, 9, 4, 100,
// 5 gives 5. With an even count it is the upper of the middle two. An empty range gives -1, the
// same mark as a gauge that is not kept.
int64_t Median(const std::vector<int64_t>& all, std::size_t from, std::size_t to) {
    std::vector<int64_t> values(all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(to));
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int RunReloadSoak(const std::string& toyPath, int count, std::ostream& out) {
    // The tree needs ornaments of some toy even when the tree itself is the one reloaded.
    const std::string ornament = toyPath == kTreePath ? kDefaultOrnament : toyPath;
    ToyVersions versions("toy-versions");
    StandinSceneDriver driver;
    PlaySession session(driver, {}, nullptr);
    ToyReload reload(driver, session, versions);
    // What the soak leaves in the scene goes before the modules do, as when a script ends.
    struct Closing {
        StandinSceneDriver& driver;
        // Locals are destroyed in reverse order, so being declared last makes this run first, on
        // early returns too.
        ~Closing() { driver.CloseScene(); }
    } closing{driver};
    reload.Start({kTreePath, ornament});
    std::vector<std::string> lines = {std::string("create fir ") + kTreePath + " 0 at 240 116"};
    for (int i = 0; i < 5; ++i) {
        const XPoint floor{20 + 60 * i, 540};
        lines.push_back("create o" + std::to_string(i) + " " + ornament + " 0 at " + std::to_string(floor.x) + " " +
                        std::to_string(floor.y));
        // Also keeps i inside kHangAt, which has four places.
        if (i == 4) break;          // the last one stays on the floor
        lines.push_back("wait 15"); // fallen to the floor
        lines.push_back("cursor " + std::to_string(floor.x + 12) + " " + std::to_string(580 - 15));
        lines.push_back("press");
        lines.push_back("drag " + std::to_string(kHangAt[i].x) + " " + std::to_string(kHangAt[i].y) + " 10");
        lines.push_back("release");
        lines.push_back("wait 3");
    }
    lines.push_back("wait " + std::to_string(kFramesPerRound));
    for (const std::string& line : lines)
        if (!session.Run(line)) {
            out << "reload soak: the scene could not be made: " << line << ": " << session.Status() << "\n";
            return 1;
        }
    const int hung = HungOrnaments(driver);
    const int sprites = scene::SpriteCount();
    out << "reload soak: " << count << " reloads of " << toyPath << " with a tree holding " << hung << " ornaments, "
        << sprites << " sprites in all\n"
        << std::flush;
    if (hung != 4) {
        out << "reload soak: expected 4 ornaments hung on the tree, found " << hung << "\n";
        return 1;
    }
    std::vector<uint8_t> before = Picture();
    std::vector<ProcessGauges> gauges;
    // Room is made before the first round, so that storing the gauges does not itself show as heap
    // growth.
    gauges.reserve(static_cast<std::size_t>(count));
    for (int round = 1; round <= count; ++round) {
        reload.Reload(toyPath);
        // Success is read from the message; rfind with position 0 matches at the start alone.
        if (reload.LastMessage().rfind("reloaded ", 0) != 0) {
            out << "reload soak: round " << round << ": " << reload.LastMessage() << "\n";
            return 1;
        }
        for (int frame = 0; frame < kFramesPerRound; ++frame) reload.Frame();
        std::vector<uint8_t> now = Picture();
        if (now != before || HungOrnaments(driver) != hung || scene::SpriteCount() != sprites) {
            out << "reload soak: round " << round << ": the scene differs from the round before ("
                << HungOrnaments(driver) << " ornaments hung, " << scene::SpriteCount() << " sprites)\n";
            return 1;
        }
        // The two are equal here, so each round is in effect held to the first picture.
        before = std::move(now);
        gauges.push_back(ReadProcessGauges());
        if (round % 100 == 0)
            out << "reload soak: " << round << " reloads, the scene the same after each; " << reload.LastMessage()
                << "\n"
                << std::flush;
    }
    const std::size_t n = gauges.size();
    // At most half, so that the two ends do not overlap: 200 reloads compare rounds 1 to 50 with
    // 151 to 200, and 20 compare 10 with 10.
    const std::size_t ends = std::min<std::size_t>(kCompared, n / 2);
    struct Row {
        const char* name;
        // Null for the two byte counts, which are unsigned and so do not fit this pointer type;
        // the loop below then picks by the name's first letter, 'h' for the heap. Renaming those
        // rows can change what they show.
        int64_t ProcessGauges::*field;
        bool judged; // growth fails the soak
        bool inKiB;
    };
    const Row rows[] = {
        {"heap in use", nullptr, true, true},
        {"memory held", nullptr, false, true},
        {"handles", &ProcessGauges::handles, true, false},
        {"handle slot", &ProcessGauges::handleSlot, true, false},
        {"TLS index", &ProcessGauges::tlsIndex, true, false},
    };
    out << "reload soak: medians of the first " << ends << " and the last " << ends << " reloads:\n";
    bool grew = false;
    for (const Row& row : rows) {
        std::vector<int64_t> values;
        for (const ProcessGauges& g : gauges)
            values.push_back(row.field ? g.*row.field
                                       : static_cast<int64_t>(row.name[0] == 'h' ? g.heapInUseBytes : g.memoryBytes));
        const int64_t first = Median(values, 0, ends), last = Median(values, n - ends, n);
        // Names must not exceed 13 characters: the subtraction is unsigned and would wrap.
        out << "  " << row.name << std::string(13 - std::string(row.name).size(), ' ');
        if (first < 0) {
            out << "not kept here\n";
            continue;
        }
        if (row.inKiB)
            out << first / 1024 << " KiB -> " << last / 1024 << " KiB (" << (last - first) / 1024 << " KiB)";
        else
            out << first << " -> " << last;
        // Byte gauges may rise by up to kSoakMemorySlack, while the others count as growing on a
        // rise of 1, such as handles 40 -> 41.
        const bool grows = row.inKiB ? last - first > static_cast<int64_t>(kSoakMemorySlack) : last > first;
        out << (row.judged ? (grows ? "  GROWS" : "") : "  (reported only)") << "\n";
        grew = grew || (row.judged && grows);
    }
    out << "reload soak: " << (grew ? "FAILED: the process grows with the reloads" : "nothing grows with the reloads")
        << "\n";
    return grew ? 1 : 0;
}
