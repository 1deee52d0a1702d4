// Internal to FileReplace: the system calls a save is made of, one thin file per platform
// (FileReplace_native.cpp, FileReplace_win32.cpp). Each answers 0 or the system's error code.
#pragma once

#include <cstddef>
#include <string>

#include "FileReplace.h"

namespace file_replace {

struct OpenFile; // a file open for writing; the platform file defines it

// What a save must know of the file it replaces, so that the new one takes its place as the
// user would expect: not over a folder, not over a file the user made read-only, and with the
// old one's permissions (mode and owner, or on Windows its attributes).
struct Replaced {
    bool exists = false;
    bool folder = false;
    bool readOnly = false;
    unsigned mode = 0;            // POSIX permission bits
    long owner = -1, group = -1;  // POSIX
    unsigned long attributes = 0; // Windows
};

// Follows symbolic links from `path` to the file a save replaces, `target` (`path` itself when
// it is no link), and looks at it.
int LookAtReplaced(const std::string& path, std::string& target, Replaced& replaced);
// Makes the temporary anew (one left by a save that was killed goes first), with what it
// needs to take the place of `replacing`.
int CreateForWriting(const std::string& path, const Replaced& replacing, OpenFile*& file);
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
