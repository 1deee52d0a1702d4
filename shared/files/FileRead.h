// Reading a file that came from outside the program: a scene, a script, a toy, a clip, a
// picture. Before a byte is read the path is looked at: only a regular file is read (a folder,
// a named pipe or a device is refused at once, so nothing hangs waiting for a writer or reads
// for ever from /dev/zero), and only one no larger than the cap its kind has. The bytes then
// come in pieces of at most kReadPiece, and reading stops as soon as the cap is passed, should
// the file grow meanwhile.
//
// A refusal is one sentence that names the file and says what it is instead:
//   "saves is a folder, not a scene file"
//   "pipe is a named pipe (FIFO), not a scene file"
//   "big.saved is 70000000 bytes, more than a scene file may have (67108864)"
//   "gone.saved does not exist"
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t kReadPiece = 64u * 1024u;

// What a path names, symbolic links followed.
enum class FileKind { kMissing, kRegular, kFolder, kPipe, kDevice, kSocket, kOther, kUnknown };

struct FileLook {
    FileKind kind = FileKind::kUnknown;
    uintmax_t size = 0; // of a regular file
    int error = 0;      // the system's code when the path could not be looked at (kMissing, kUnknown)
};

// Looks without opening anything.
FileLook LookAtPath(const std::string& path);

// "a folder", "a named pipe (FIFO)", "a device", ...
const char* FileKindWords(FileKind kind);

// "" when `path` is a regular file of at most `maxBytes`, with `size` set; else the sentence
// that says why not. `what` names the kind expected: "a scene file".
std::string CheckFileToRead(const std::string& path, const std::string& what, uintmax_t maxBytes, uintmax_t& size);

// The whole file, after that check; "" or the sentence.
std::string ReadWholeFile(const std::string& path, const std::string& what, uintmax_t maxBytes, std::string& bytes);
std::string ReadWholeFile(const std::string& path, const std::string& what, uintmax_t maxBytes,
                          std::vector<uint8_t>& bytes);

// The same read, for a message that names the path itself: "" with the whole file in
// `bytes`, else why not in words that follow the path: "file not found", "it is a folder, not
// a file", "it is a device or a pipe, not a file", "it is 70000000 bytes, more than the
// 67108864 this reads", "cannot be read: no permission to read it".
std::string ReadRegularFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes);
