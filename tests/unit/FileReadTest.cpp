// Reading a file that comes from outside: only a regular file is read, a pipe, a device or a
// folder is refused at once (nothing waits on a pipe), and no more than the limit is read.
// Natively only: pipes and devices are made here the POSIX way.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FileRead.h"
#include "ScratchPath.h"

namespace {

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

std::string LinkTo(const std::string& target) {
    const std::string path = ScratchPath(".link");
    EXPECT_EQ(symlink(target.c_str(), path.c_str()), 0);
    return path;
}

struct ReadCase {
    const char* what;
    std::string path;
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
        std::vector<uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(ReadRegularFile(c.path, c.limit, bytes), c.says) << c.what;
        EXPECT_EQ(bytes.size(), c.says.empty() ? 11u : 0u) << c.what;
    }
}

} // namespace
#endif
