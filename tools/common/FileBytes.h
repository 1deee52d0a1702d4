// Whole-file reading and writing for the build tools.
#pragma once

#include <cstdint>
#include <string>

#include "formats/ByteIo.h"

// The biggest source file a tool reads (pictures, palettes, texts).
constexpr uintmax_t kMaxSourceBytes = 64u * 1024u * 1024u;

// False, with a message naming the file, when it cannot be read: only a regular file of at
// most kMaxSourceBytes is read (FileRead.h), so a pipe or a device never hangs a build.
bool ReadFileBytes(const std::string& path, Bytes& out, std::string& error);
// The same for a file no larger than `maxBytes`, checked before anything is read, so a huge
// file is refused at once; `what` describes the expected file ("a PNG file of at most 4 MiB").
bool ReadFileBytesAtMost(const std::string& path, uintmax_t maxBytes, const std::string& what, Bytes& out,
                         std::string& error);
// Replaces `path` in one step (FileReplace.h), so a failed run leaves no half file.
bool WriteFileBytes(const std::string& path, const Bytes& bytes, std::string& error);
