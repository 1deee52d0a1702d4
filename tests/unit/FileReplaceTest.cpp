// Saving a file in one step: with a fault injected at each step of a save, and with a real
// file-size limit, the file holds the old bytes or the new ones, never a part, the failure is
// told in words, and no temporary is left unless the program was killed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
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
    const std::vector<FileStep> expected = {FileStep::kCreate, FileStep::kWrite,     FileStep::kWrite,
                                            FileStep::kWrite,  FileStep::kFlush,     FileStep::kClose,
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
            SetFileFaultSwitch([&](FileStep, const std::string&) { return step++ == at ? f.fault : FileFault::kNone; });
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

// What a save replaces is the user's file: its protection, its permissions and where a link
// leads are kept. Read-only is the mode bits' word (the suite also runs as root, who could
// write anyway): on Windows the read-only attribute, which std::filesystem sets likewise.
TEST_F(FileReplaceTest, AReadOnlyFileIsRefusedAndKept) {
    std::ofstream(m_path, std::ios::binary) << "protected";
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string error = ReplaceFileContents(m_path, std::string("new"));
    fs::permissions(m_path, fs::perms::owner_all);
    EXPECT_EQ(error, "cannot save " + m_path + ": the file is read-only");
    EXPECT_EQ(ReadAll(m_path), "protected");
    EXPECT_FALSE(fs::exists(TemporaryPathFor(m_path)));
}

TEST_F(FileReplaceTest, AFolderIsRefused) {
    fs::create_directories(m_path);
    EXPECT_EQ(ReplaceFileContents(m_path, std::string("new")),
              "cannot save " + m_path + ": it is a folder, not a file");
    EXPECT_TRUE(fs::is_directory(m_path));
    fs::remove_all(m_path);
}

// A save killed after it made its temporary leaves it behind; the next save makes its own,
// whatever was left: a read-only file, or a link an attacker put there to have the save
// write through it.
TEST_F(FileReplaceTest, ATemporaryLeftBehindIsReplacedNeverWrittenThrough) {
    const std::string temporary = TemporaryPathFor(m_path);
    const std::string elsewhere = m_path + ".elsewhere";
    struct Row {
        const char* name;
        std::function<void()> leave;
    } rows[] = {
        {"a half-written temporary", [&] { std::ofstream(temporary, std::ios::binary) << "half of a sce"; }},
        {"a read-only temporary",
         [&] {
             std::ofstream(temporary, std::ios::binary) << "half";
             fs::permissions(temporary, fs::perms::owner_read);
         }},
#ifndef _WIN32
        {"a link under the temporary's name", [&] { fs::create_symlink(elsewhere, temporary); }},
#endif
    };
    for (const Row& row : rows) {
        std::ofstream(elsewhere, std::ios::binary) << "not to be touched";
        std::ofstream(m_path, std::ios::binary) << "old";
        row.leave();
        EXPECT_EQ(ReplaceFileContents(m_path, std::string("new")), "") << row.name;
        EXPECT_EQ(ReadAll(m_path), "new") << row.name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary))) << row.name;
        EXPECT_EQ(ReadAll(elsewhere), "not to be touched") << row.name;
        fs::remove(elsewhere);
    }
}

#ifndef _WIN32
TEST_F(FileReplaceTest, TheNewFileKeepsTheOldOnesMode) {
    const fs::perms kModes[] = {
        fs::perms::owner_read | fs::perms::owner_write,                                                // 0600
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,                        // 0640
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read, // 0754
        fs::perms::owner_write,                                                                        // 0200
    };
    for (const fs::perms mode : kModes) {
        std::ofstream(m_path, std::ios::binary) << "old";
        fs::permissions(m_path, mode);
        EXPECT_EQ(ReplaceFileContents(m_path, std::string("new")), "") << static_cast<int>(mode);
        EXPECT_EQ(fs::status(m_path).permissions(), mode) << std::oct << static_cast<int>(mode);
        fs::permissions(m_path, fs::perms::owner_all);
        EXPECT_EQ(ReadAll(m_path), "new");
    }
    // A new file gets what the process's umask leaves of rw-rw-rw-.
    fs::remove(m_path);
    const mode_t mask = ::umask(022);
    EXPECT_EQ(ReplaceFileContents(m_path, std::string("new")), "");
    ::umask(mask);
    EXPECT_EQ(fs::status(m_path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(FileReplaceTest, TheNewFileKeepsTheOldOnesOwnerWhereTheProcessMaySetIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    std::ofstream(m_path, std::ios::binary) << "old";
    ASSERT_EQ(::chown(m_path.c_str(), 65534, 65534), 0);
    EXPECT_EQ(ReplaceFileContents(m_path, std::string("new")), "");
    struct stat facts {};
    ASSERT_EQ(::stat(m_path.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_uid, 65534u);
    EXPECT_EQ(facts.st_gid, 65534u);
    EXPECT_EQ(ReadAll(m_path), "new");
}

// The link stays a link and its target gets the new bytes, through a chain of two links, one
// of them relative; a link to nothing yet makes its target.
TEST_F(FileReplaceTest, ASymbolicLinkIsFollowedAndKept) {
    const std::string real = m_path + ".real", middle = m_path + ".middle";
    std::ofstream(real, std::ios::binary) << "old";
    fs::create_symlink(fs::path(real).filename(), middle); // relative, read from the link's folder
    fs::create_symlink(middle, m_path);
    EXPECT_EQ(ReplaceFileContents(m_path, std::string("new")), "");
    EXPECT_TRUE(fs::is_symlink(m_path));
    EXPECT_TRUE(fs::is_symlink(middle));
    EXPECT_EQ(ReadAll(real), "new");
    EXPECT_FALSE(fs::exists(TemporaryPathFor(real)));
    fs::remove(real);
    EXPECT_EQ(ReplaceFileContents(m_path, std::string("made")), "");
    EXPECT_TRUE(fs::is_symlink(m_path));
    EXPECT_EQ(ReadAll(real), "made");
    fs::remove(middle);
    fs::remove(real);
}
#endif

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
