// Replacing a file on POSIX: rename is atomic and replaces the target.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FileReplace.h"

std::string ReplaceFileWith(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return "";
    return std::strerror(errno);
}
