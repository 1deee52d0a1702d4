// Replacing a file on Windows: the C library's rename refuses an existing target, so the move
// asks for replacement and for the data to be on disk before it returns.
#include <windows.h>

#include "FileReplace.h"

std::string ReplaceFileWith(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return "";
    }
    return "MoveFileEx failed with error " + std::to_string(GetLastError());
}
