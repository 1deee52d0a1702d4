// Internal to FileReplace: the system calls a save is made of, one thin file per platform
// (FileReplace_native.cpp, FileReplace_win32.cpp). Each answers 0 or the system's error code.
#pragma once

#include <cstddef>
#include <string>

#include "FileReplace.h"

namespace file_replace {

struct OpenFile; // a file open for writing; the platform file defines it

int CreateForWriting(const std::string& path, OpenFile*& file);
// Writes at most `size` bytes; `written` says how many went.
int WriteSome(OpenFile* file, const void* bytes, std::size_t size, std::size_t& written);
int FlushToDisk(OpenFile* file);
int CloseFile(OpenFile* file); // frees `file` whatever it answers
int RenameOver(const std::string& from, const std::string& to);
int SyncFolderOf(const std::string& path);
void RemoveFile(const std::string& path);

// The error code a real failure of this kind would give.
int ErrorCodeFor(FileFault fault);
// An error code in words, "the disk is full" or the system's own text.
std::string DescribeError(int code);

} // namespace file_replace
