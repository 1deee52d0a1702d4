// The faults a test injects into a save (FileReplace.h), with the words the message must use.
#pragma once

#include "FileReplace.h"

struct FileFaultCase {
    FileFault fault;
    const char* words;
};

inline const FileFaultCase kFileFaultCases[] = {
    {FileFault::kDiskFull, "the disk is full"},
    {FileFault::kNoPermission, "no permission to write there"},
    {FileFault::kFileTooLarge, "the file is larger than the file-size limit allows"},
    {FileFault::kKilled, "the program was stopped"},
};
