// Saving a file in one step: with a fault injected at each step of a save, and with a real
// file-size limit, the file holds the old bytes or the new ones, never a part, the failure is
// told in words, and no temporary is left unless the program was killed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include "FileFaults.h"
#include "FileReplace.h"
#include "ScratchPath.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The steps a save of `bytes` goes through, in order.
std::vector<FileStep> StepsOfASave(const std::string& path, const std::string& bytes) {
    std::vector<FileStep> steps;
    SetFileFaultSwitch([&](FileStep step, const std::string&) {
        steps.push_back(step);
        return FileFault::kNone;
    });
    EXPECT_EQ(ReplaceFileContents(path, bytes), "");
    SetFileFaultSwitch(nullptr);
    return steps;
}

class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = ScratchPath(".saved");
        fs::remove(m_path);
        fs::remove(TemporaryPathFor(m_path));
    }
    void TearDown() override {
        SetFileFaultSwitch(nullptr);
        fs::remove(m_path);
        fs::remove(TemporaryPathFor(m_path));
    }
    std::string m_path;
};

TEST_F(FileReplaceTest, ASaveIsCreateWritesFlushCloseRenameAndFolderSync) {
    // Three pieces: the writes are one step each.
    const std::string big(2u * 1024u * 1024u + 5u, 'x');
    const std::vector<FileStep> steps = StepsOfASave(m_path, big);
    const std::vector<FileStep> expected = {FileStep::kCreate, FileStep::kWrite,  FileStep::kWrite,
                                            FileStep::kWrite,  FileStep::kFlush,  FileStep::kClose,
                                            FileStep::kRename, FileStep::kSyncFolder};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(ReadAll(m_path), big);
    EXPECT_FALSE(fs::exists(TemporaryPathFor(m_path)));
}

TEST_F(FileReplaceTest, AFaultAtAnyStepLeavesTheOldFileOrTheNewOneAndSaysWhy) {
    const std::string oldBytes = "the old scene\n";
    const std::string newBytes(3u * 1024u * 1024u, 'n'); // three writes
    const std::vector<FileStep> steps = StepsOfASave(m_path, newBytes);
    for (const FileFaultCase& f : kFileFaultCases) {
        for (std::size_t at = 0; at < steps.size(); ++at) {
            const std::string row = std::string(FileStepName(steps[at])) + " #" + std::to_string(at) + ", " + f.words;
            std::ofstream(m_path, std::ios::binary | std::ios::trunc) << oldBytes;
            fs::remove(TemporaryPathFor(m_path));
            std::size_t step = 0;
            SetFileFaultSwitch([&](FileStep, const std::string&) {
                return step++ == at ? f.fault : FileFault::kNone;
            });
            const std::string error = ReplaceFileContents(m_path, newBytes);
            SetFileFaultSwitch(nullptr);

            const bool afterRename = steps[at] == FileStep::kSyncFolder;
            const std::string now = ReadAll(m_path);
            EXPECT_TRUE(now == oldBytes || now == newBytes) << row << ": the file holds a mix";
            EXPECT_EQ(now == newBytes, afterRename) << row;
            if (afterRename && f.fault != FileFault::kKilled) {
                // The file is in place; a folder that cannot be synced does not undo that.
                EXPECT_EQ(error, "") << row;
                continue;
            }
            EXPECT_EQ(error.rfind("cannot save " + m_path + ": " + f.words + " (", 0), 0u) << row << ": " << error;
            const bool temporaryLeft = fs::exists(TemporaryPathFor(m_path));
            // Killed while creating it, there is none yet; after the rename, it is the file.
            const bool temporaryMade = steps[at] != FileStep::kCreate && !afterRename;
            EXPECT_EQ(temporaryLeft, f.fault == FileFault::kKilled && temporaryMade)
                << row << ": only a killed program leaves its temporary";
        }
    }
}

TEST_F(FileReplaceTest, TheMessageNamesTheStep) {
    struct Row {
        FileStep step;
        std::string doing;
    } rows[] = {
        {FileStep::kCreate, "(creating " + TemporaryPathFor(m_path) + ")"},
        {FileStep::kWrite, "(writing " + TemporaryPathFor(m_path) + ")"},
        {FileStep::kFlush, "(flushing " + TemporaryPathFor(m_path) + " to the disk)"},
        {FileStep::kClose, "(closing " + TemporaryPathFor(m_path) + ")"},
        {FileStep::kRename, "(putting " + TemporaryPathFor(m_path) + " in place of " + m_path + ")"},
    };
    for (const Row& row : rows) {
        SetFileFaultSwitch([&](FileStep step, const std::string&) {
            return step == row.step ? FileFault::kDiskFull : FileFault::kNone;
        });
        const std::string error = ReplaceFileContents(m_path, std::string("x"));
        EXPECT_EQ(error, "cannot save " + m_path + ": the disk is full " + row.doing) << FileStepName(row.step);
    }
}

TEST_F(FileReplaceTest, AMissingFolderIsSaidInWords) {
    const std::string nowhere = m_path + ".missing/scene.saved";
    const std::string error = ReplaceFileContents(nowhere, std::string("x"));
    EXPECT_EQ(error.rfind("cannot save " + nowhere + ": the folder does not exist (creating ", 0), 0u) << error;
}

#ifndef _WIN32
// A real limit, not a switch: the process may write no file larger than 1000 bytes. The first
// write goes in part, the next is refused; the old file stays and the temporary goes.
TEST_F(FileReplaceTest, ARealFileSizeLimitLeavesTheOldFile) {
    std::ofstream(m_path, std::ios::binary | std::ios::trunc) << "old";
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 1000;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = ReplaceFileContents(m_path, std::string(5000, 'n'));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, "cannot save " + m_path + ": the file is larger than the file-size limit allows (writing " +
                         TemporaryPathFor(m_path) + ")");
    EXPECT_EQ(ReadAll(m_path), "old");
    EXPECT_FALSE(fs::exists(TemporaryPathFor(m_path)));
}
#endif

} // namespace
