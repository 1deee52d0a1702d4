// The poll of the toys folder (ToyWatch.h) over real files in a scratch folder, with a look at
// the file of the test's own: a file is whole when it ends in "END", as a toy file is whole when
// its sections are all there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchPath.h"
#include "ToyWatch.h"

namespace {

namespace fs = std::filesystem;

bool EndsInEnd(const std::string& path, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, "END") == 0) return true;
    problem = "truncated: " + std::to_string(text.size()) + " bytes";
    return false;
}

class ToyWatchTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
        // Each write a time of its own, as a build's writes seconds apart would have.
        static int tick = 0;
        fs::last_write_time(folder + "/" + name, fs::file_time_type::clock::now() + std::chrono::seconds(++tick));
    }

    // "STATE NAME" for each change of one poll.
    std::vector<std::string> Poll(ToyWatch& watch, uint64_t at) {
        std::vector<std::string> said;
        for (const ToyFileChange& change : watch.Poll(at)) {
            const char* state = change.state == ToyFileChange::kReady    ? "ready"
                                : change.state == ToyFileChange::kBroken ? "broken"
                                                                         : "not-ready";
            said.push_back(std::string(state) + " " + fs::path(change.path).filename().string());
        }
        return said;
    }

    const std::string folder = ScratchPath("-toys");
};

using Said = std::vector<std::string>;

TEST_F(ToyWatchTest, AChangedFileIsTakenOnceItHasSettledAndIsWhole) {
    Write("Tree.toy", "tree END");
    Write("notes.txt", "not a toy");
    ToyWatch watch(folder, EndsInEnd);
    EXPECT_EQ(watch.ToyPaths(), std::vector<std::string>{folder + "/Tree.toy"});
    EXPECT_EQ(Poll(watch, 1000), Said{}) << "what is there at the start is what the window loads";

    Write("Cane.toy", "cane v1 EN"); // half written
    EXPECT_EQ(Poll(watch, 2000), Said{}) << "just seen: not settled";
    EXPECT_EQ(Poll(watch, 2000 + kSettleMs), Said{"not-ready Cane.toy"});
    EXPECT_EQ(Poll(watch, 2100 + kSettleMs), Said{}) << "not ready yet is said once";
    Write("Cane.toy", "cane v1 END"); // the build finished it
    EXPECT_EQ(Poll(watch, 3000), Said{});
    EXPECT_EQ(Poll(watch, 3000 + kSettleMs), Said{"ready Cane.toy"});
    EXPECT_EQ(Poll(watch, 4000), Said{}) << "taken once";

    Write("Tree.toy", "tree v2 END");
    Write("Cane.toy", "cane v2 END");
    EXPECT_EQ(Poll(watch, 5000), Said{});
    EXPECT_EQ(Poll(watch, 5000 + kSettleMs), (Said{"ready Cane.toy", "ready Tree.toy"}));
}

TEST_F(ToyWatchTest, AFileThatStaysBrokenIsReportedOnceAndTakenAgainWhenItChanges) {
    ToyWatch watch(folder, EndsInEnd);
    Write("Cane.toy", "cut short");
    EXPECT_EQ(Poll(watch, 100), Said{});
    EXPECT_EQ(Poll(watch, 100 + kSettleMs), Said{"not-ready Cane.toy"});
    EXPECT_EQ(Poll(watch, 100 + kBrokenAfterMs - 1), Said{});
    EXPECT_EQ(Poll(watch, 100 + kBrokenAfterMs), Said{"broken Cane.toy"});
    EXPECT_EQ(Poll(watch, 100 + 2 * kBrokenAfterMs), Said{}) << "said once";
    Write("Cane.toy", "mended END");
    EXPECT_EQ(Poll(watch, 10000), Said{});
    EXPECT_EQ(Poll(watch, 10000 + kSettleMs), Said{"ready Cane.toy"});
}

TEST_F(ToyWatchTest, AFileStillBeingWrittenIsNotTakenUntilItStopsChanging) {
    ToyWatch watch(folder, EndsInEnd);
    uint64_t at = 0;
    // Each poll finds it grown, though each write on its own would pass the look.
    for (int i = 0; i < 5; ++i) {
        Write("Cane.toy", std::string(static_cast<std::size_t>(i + 1), 'x') + "END");
        EXPECT_EQ(Poll(watch, at += kSettleMs), Said{}) << "write " << i;
    }
    EXPECT_EQ(Poll(watch, at += kSettleMs), Said{"ready Cane.toy"});
}

} // namespace
