// Replacing a file in one step. std::filesystem::rename replaces an existing target on both
// builds (on Windows the library moves with replacement, where the C library's rename would
// refuse), so no platform file is needed.
#include <filesystem>
#include <system_error>

#include "FileReplace.h"

std::string ReplaceFileWith(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return error ? error.message() : "";
}
