// Reading a file from outside: a table of paths a user or an attacker may hand a reader, each
// with the exact sentence it gets, and a regular file within its cap read whole. The named
// pipe must be refused at once (a reader that opened it would wait for a writer for ever) and
// /dev/zero before a byte is read (a reader would fill memory).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "FileBytes.h" // the build tools are native only
#endif

#include "FileRead.h"
#include "ScratchPath.h"

namespace {

namespace fs = std::filesystem;

// Runs files made on the spot through the readers and compares the sentence or error text, the
// bytes handed back and, from CheckFileToRead, the size. The fixture gives each of its tests a
// scratch folder, which In and Write fill and TearDown deletes. ReadWholeFile and CheckFileToRead
// return their verdict as a sentence, while ReadFileBytes and ReadFileBytesAtMost return a bool
// and fill an error string. The last test stands outside the fixture: its helpers make scratch
// paths of their own for ReadRegularFile, whose words leave the path out.
class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_base = ScratchPath("");
        fs::create_directories(m_base);
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the links to /dev/zero
    // and to the folder go without touching their targets.
    void TearDown() override { fs::remove_all(m_base); }
    std::string In(const std::string& name) const { return m_base + "/" + name; }
    // The stream is a temporary, so it is flushed and closed at the end of the statement; the file
    // is complete before a reader opens it.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(In(name), std::ios::binary) << bytes;
    }
    std::string m_base;
};

// The cap is inclusive: a file of exactly this many bytes may be read. The sentence for the large
// file spells out 1001 and 1000, so it must change along with this value.
constexpr uintmax_t kCap = 1000;

TEST_F(FileReadTest, WhatIsNoFileOfItsKindGetsASentenceAtOnce) {
    fs::create_directories(In("saves"));
    Write("big.saved", std::string(kCap + 1, 'x'));
#ifndef _WIN32
    // An ASSERT, because without the pipe its row would get the sentence for a missing file.
    ASSERT_EQ(::mkfifo(In("pipe").c_str(), 0600), 0);
    // A link is judged by what it leads to, yet the sentence names the link's own path, as the
    // rows for both links show.
    fs::create_symlink("/dev/zero", In("zero"));
    fs::create_symlink(In("saves"), In("link-to-folder"));
#endif
    struct Row {
        const char* name;
        std::string path;
        std::string sentence;
    } rows[] = {
        /* #1 */ {"a folder", In("saves"), In("saves") + " is a folder, not a scene file"},
        /* #2 */
        {"too large", In("big.saved"), In("big.saved") + " is 1001 bytes, more than a scene file may have (1000)"},
        /* #3 */ {"missing", In("gone.saved"), In("gone.saved") + " does not exist"},
#ifndef _WIN32
        /* #4 */ {"a named pipe", In("pipe"), In("pipe") + " is a named pipe (FIFO), not a scene file"},
        /* #5 */ {"a link to /dev/zero", In("zero"), In("zero") + " is a device, not a scene file"},
        /* #6 */ {"a link to a folder", In("link-to-folder"), In("link-to-folder") + " is a folder, not a scene file"},
        /* #7 */ {"a device", "/dev/null", "/dev/null is a device, not a scene file"},
#endif
    };
    for (const Row& row : rows) {
        // Filled beforehand, so that the check below can tell a reader that clears its output from
        // one that merely leaves it alone.
        std::string bytes = "left over";
        EXPECT_EQ(ReadWholeFile(row.path, "a scene file", kCap, bytes), row.sentence) << row.name;
        EXPECT_EQ(bytes, "") << row.name << ": nothing is handed on from a refused file";
        uintmax_t size = 0;
        // The check without reading must give the very sentence the full read gives, so a caller
        // may use either and report the same words.
        EXPECT_EQ(CheckFileToRead(row.path, "a scene file", kCap, size), row.sentence) << row.name;
    }
}

TEST_F(FileReadTest, AFileUpToItsCapIsReadWholeInPieces) {
    // Larger than one piece, so that the pieces are put together in order.
    std::string bytes(3 * kReadPiece + 17, '\0');
    // i * 7 alone would repeat every 256 bytes; i / 251 shifts the pattern as it goes. Byte 0 is
    // 0, but byte 256 is 1792 + 1 = 1793, which is 1 in eight bits. Pieces put together in the
    // wrong order are thus likely to show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    Write("scene.saved", bytes);
    // The first cap equals the size, the second is one above it: both must let the file through.
    for (const uintmax_t cap : {uintmax_t(bytes.size()), uintmax_t(bytes.size() + 1)}) {
        // A vector of bytes here and a string in the other tests: ReadWholeFile has to fill both
        // kinds of container.
        std::vector<uint8_t> read;
        EXPECT_EQ(ReadWholeFile(In("scene.saved"), "a scene file", cap, read), "") << cap;
        EXPECT_EQ(std::string(read.begin(), read.end()), bytes) << cap;
        uintmax_t size = 0;
        EXPECT_EQ(CheckFileToRead(In("scene.saved"), "a scene file", cap, size), "");
        EXPECT_EQ(size, bytes.size());
    }
    Write("empty.saved", "");
    // An empty file is no failure. It gives no sentence, and the old "x" must still be gone from
    // the output.
    std::string read = "x";
    EXPECT_EQ(ReadWholeFile(In("empty.saved"), "a scene file", kCap, read), "");
    EXPECT_EQ(read, "");
}

#ifndef _WIN32
// The build tools read their sources through the same reader, in their own words.
TEST_F(FileReadTest, TheToolsReadOnlyFilesInTheirOwnWords) {
    // A folder with a picture's name: the refusal goes by what is there, not by the extension.
    fs::create_directories(In("hung.png"));
    Bytes bytes;
    std::string error;
    // The phrase is put into the error word for word and is not worked out from the limit, which
    // is why 100 and "4 MiB" can stand side by side here.
    EXPECT_FALSE(ReadFileBytesAtMost(In("hung.png"), 100, "a PNG file of at most 4 MiB", bytes, error));
    EXPECT_EQ(error, In("hung.png") + ": expected a PNG file of at most 4 MiB, found a folder");
    EXPECT_FALSE(ReadFileBytesAtMost(In("gone.png"), 100, "a PNG file of at most 4 MiB", bytes, error));
    EXPECT_EQ(error, In("gone.png") + ": cannot be read (it does not exist)");
    // Without a phrase from the caller, ReadFileBytes speaks of "a source file" and builds its
    // sentence the way ReadWholeFile does.
    EXPECT_FALSE(ReadFileBytes(In("hung.png"), bytes, error));
    EXPECT_EQ(error, In("hung.png") + " is a folder, not a source file");
    ASSERT_EQ(::mkfifo(In("palette.txt").c_str(), 0600), 0);
    EXPECT_FALSE(ReadFileBytes(In("palette.txt"), bytes, error));
    EXPECT_EQ(error, In("palette.txt") + " is a named pipe (FIFO), not a source file");
    Write("palette.bin", "abc");
    // Three bytes with a limit of three: this limit is inclusive too.
    EXPECT_TRUE(ReadFileBytesAtMost(In("palette.bin"), 3, "a palette", bytes, error)) << error;
    EXPECT_EQ(bytes.size(), 3u);
}
#endif

#ifndef _WIN32
TEST_F(FileReadTest, AFileThatMayNotBeReadIsSaidInWords) {
    // Root passes the permission check whatever the mode bits say, so the refusal could not be
    // brought about.
    if (::geteuid() == 0) GTEST_SKIP() << "root may read any file";
    Write("secret.saved", "x");
    // TearDown can still delete the file, since removing an entry needs write permission on its
    // folder, not on the file.
    fs::permissions(In("secret.saved"), fs::perms::none);
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(In("secret.saved"), "a scene file", kCap, bytes),
              In("secret.saved") + " cannot be read: no permission to read it");
}
#endif

} // namespace

#ifndef _WIN32
// The words of ReadRegularFile, which follow a path the caller names (the toy check, toyinspect).
namespace {

// Uses EXPECT because gtest's ASSERT macros return without a value and so only fit void functions;
// on failure the path is returned all the same. fputs stops at the first zero byte, so this suits
// text only.
std::string WrittenFile(const std::string& text) {
    const std::string path = ScratchPath(".bin");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file) {
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
    return path;
}

std::string Fifo() {
    const std::string path = ScratchPath(".fifo");
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}

// symlink does not look at its target, so a mistyped target would show up only later, as a file
// not found.
std::string LinkTo(const std::string& target) {
    const std::string path = ScratchPath(".link");
    EXPECT_EQ(symlink(target.c_str(), path.c_str()), 0);
    return path;
}

struct ReadCase {
    const char* what;
    std::string path;
    // The largest size still read, in bytes: the file of 11 passes with 11 and is refused with 10.
    uint64_t limit;
    std::string says; // "" when the file is read
};

TEST(FileRead, RefusesWhatIsNoRegularFileOrTooLarge) {
    const std::string folder = ScratchPath("");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string elevenBytes = WrittenFile("eleven byte");
    const ReadCase cases[] = {
        {"a regular file", elevenBytes, 11, ""},
        {"a file over the limit", elevenBytes, 10, "it is 11 bytes, more than the 10 this reads"},
        {"a folder", folder, 100, "it is a folder, not a file"},
        {"a pipe", Fifo(), 100, "it is a device or a pipe, not a file"},
        {"a device", "/dev/null", 100, "it is a device or a pipe, not a file"},
        {"a link to an endless device", LinkTo("/dev/zero"), 100, "it is a device or a pipe, not a file"},
        {"a link to a file", LinkTo(elevenBytes), 11, ""},
        {"nothing there", ScratchPath(".none"), 100, "file not found"},
    };
    for (const ReadCase& c : cases) {
        // Three bytes to begin with, so that 0 afterwards proves a refusal clears them, and 11
        // rather than 14 proves a read replaces them instead of appending.
        std::vector<uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(ReadRegularFile(c.path, c.limit, bytes), c.says) << c.what;
        EXPECT_EQ(bytes.size(), c.says.empty() ? 11u : 0u) << c.what;
    }
}

} // namespace
#endif
