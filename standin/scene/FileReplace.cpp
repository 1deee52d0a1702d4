// Replacing a file in one step. std::filesystem::rename replaces an existing target on both
// builds (on Windows the library moves with replacement, where the C library's rename would
// refuse), so no platform file is needed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "FileReplace.h"

std::string ReplaceFileWith(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return error ? error.message() : "";
}

std::string WriteFileInOneStep(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot create " + temporary + ": " + std::strerror(errno);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return "cannot write " + temporary;
        }
    }
    const std::string failure = ReplaceFileWith(temporary, path);
    if (!failure.empty()) {
        std::remove(temporary.c_str());
        return "cannot put " + temporary + " in place of " + path + ": " + failure;
    }
    return "";
}
