// Whole-file reading and writing for the build tools.
#pragma once

#include <string>

#include "formats/ByteIo.h"

// False, with a message naming the file, when it cannot be read.
bool ReadFileBytes(const std::string& path, Bytes& out, std::string& error);
// Replaces `path` in one step (FileReplace.h), so a failed run leaves no half file.
bool WriteFileBytes(const std::string& path, const Bytes& bytes, std::string& error);
