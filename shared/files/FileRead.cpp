// Bounded reading of a whole regular file (see FileRead.h).
#include "FileRead.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string TooLarge(uint64_t size, uint64_t maxBytes) {
    return "it is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " this reads";
}

} // namespace

std::string ReadRegularFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    struct stat facts {};
    if (stat(path.c_str(), &facts) != 0)
        return errno == ENOENT ? "file not found" : std::string("cannot be read: ") + std::strerror(errno);
    if (S_ISDIR(facts.st_mode)) return "it is a folder, not a file";
    if (!S_ISREG(facts.st_mode)) return "it is a device or a pipe, not a file";
    if (uint64_t(facts.st_size) > maxBytes) return TooLarge(uint64_t(facts.st_size), maxBytes);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::string("cannot be read: ") + std::strerror(errno);
    bytes.reserve(static_cast<size_t>(facts.st_size));
    uint8_t chunk[65536];
    size_t n;
    std::string problem;
    while (problem.empty() && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (bytes.size() + n > maxBytes) problem = TooLarge(bytes.size() + n, maxBytes) + " (it grew)";
        else bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (problem.empty() && std::ferror(file)) problem = std::string("cannot be read: ") + std::strerror(errno);
    std::fclose(file);
    if (!problem.empty()) bytes.clear();
    return problem;
}
