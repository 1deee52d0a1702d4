// Reading a whole file that comes from outside, bounded: only a regular file is opened (a
// folder, a pipe or a device is refused before anything waits on it or reads from it), and
// no more than a limit of bytes is read, however large the file is or grows while it is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "" with the whole file in `bytes`; else why not, in words that follow the path: "file not
// found", "it is a folder, not a file", "it is a device or a pipe, not a file", "it is 70000000
// bytes, more than the 67108864 this reads", "cannot be read: Permission denied".
std::string ReadRegularFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes);
