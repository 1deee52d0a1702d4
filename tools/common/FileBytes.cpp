#include "FileBytes.h"

#include "FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

bool ReadFileBytes(const std::string& path, Bytes& out, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    out.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = path + ": read error";
        return false;
    }
    return true;
}

bool ReadFileBytesAtMost(const std::string& path, uintmax_t maxBytes, const std::string& what, Bytes& out,
                         std::string& error) {
    std::error_code failed;
    const uintmax_t size = std::filesystem::file_size(path, failed);
    if (failed) {
        error = path + ": cannot be read (" + failed.message() + ")";
        return false;
    }
    if (size > maxBytes) {
        error = path + ": expected " + what + ", found " + std::to_string(size) + " bytes";
        return false;
    }
    return ReadFileBytes(path, out, error);
}

bool WriteFileBytes(const std::string& path, const Bytes& bytes, std::string& error) {
    error = ReplaceFileContents(path, bytes);
    return error.empty();
}
