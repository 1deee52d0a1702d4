// Windows: a toy version's copy is a copy of the file, in a folder of the window's own.
#include "ToyVersionCopy.h"

#include <filesystem>

namespace fs = std::filesystem;

bool MakeToyVersionCopy(const std::string& path, const std::string& copy, std::string& error) {
    std::error_code failed;
    fs::create_directories(fs::path(copy).parent_path(), failed);
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, failed);
    if (!failed) return true;
    error = "cannot be copied to " + copy + ": " + failed.message();
    return false;
}

void RemoveToyVersionCopy(const std::string& copy) {
    std::error_code ignored; // a copy still loaded by another program stays; the next run tries again
    fs::remove(copy, ignored);
}

void RemoveLeftoverToyVersionCopies(const std::string& folder) {
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(folder, failed))
        if (entry.path().extension() == ".toy") RemoveToyVersionCopy(entry.path().string());
}
