/*
 * Searches one folder for an entry whose name differs from the wanted one only in the case of
 * ASCII letters.
 */
#include "FolderNames.h"

#include <filesystem>

namespace {
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
} // namespace

std::string NameInOtherCase(const std::string& folder, const std::string& name) {
    std::error_code failed;
    const std::string wanted = Lower(name);
    // A folder that cannot be opened or read ends the loop through `failed`, giving "".
    for (std::filesystem::directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed)) {
        const std::string entry = it->path().filename().string();
        if (entry != name && Lower(entry) == wanted) return entry;
    }
    return "";
}
