// Internal to FileRead: the system calls a read is made of, one thin file per platform
// (FileRead_native.cpp, FileRead_win32.cpp). Each answers 0 or the system's error code.
#pragma once

#include <cstddef>
#include <string>

#include "FileRead.h"

namespace file_read {

struct ReadingFile; // a file open for reading; the platform file defines it

// Opens without waiting (a pipe that turned up after the look does not block) and answers
// what the open file is, so that nothing swapped in between the look and the open is read.
int OpenForReading(const std::string& path, ReadingFile*& file, FileKind& kind);
// Reads at most `size` bytes; `got` 0 at the end of the file.
int ReadSome(ReadingFile* file, void* bytes, std::size_t size, std::size_t& got);
void CloseReading(ReadingFile* file); // frees `file`

// A read's error code in words: "no permission to read it", or the system's own text.
std::string DescribeReadError(int code);

} // namespace file_read
