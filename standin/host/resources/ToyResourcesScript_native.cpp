// Stand-in host, native build: loading the file resources a resource script names.
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ToyResourcesNative.h"

namespace {

// Reads a resource script line by line, picks out the statements whose third part is a quoted file
// name, and adds each file's bytes to the table under its normalised type and name. Folders are
// tried in order and the first that has the file wins; a file found in none of them stops the
// load, with the entries added so far left in `out`.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool IsNumber(const std::string& s) {
    // Without this an empty string would pass, as the loop would find no non-digit.
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

} // namespace

bool LoadResourceScript(const std::string& scriptPath, const std::vector<std::string>& fileDirs, ModuleResources& out,
                        std::string& error) {
    std::ifstream script(scriptPath);
    if (!script) {
        error = scriptPath + ": cannot open";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Skipped lines count too, so the number in an error matches the script.
        ++number;
        std::istringstream words(line);
        std::string name, type, file;
        if (!(words >> name >> type) || name.compare(0, 2, "//") == 0) continue;
        // Takes the rest of the line, so a file name may contain spaces. With nothing after the
        // type, `file` stays empty and is skipped below.
        std::getline(words >> std::ws, file);
        while (!file.empty() && std::isspace(static_cast<unsigned char>(file.back()))) file.pop_back();
        // The size test comes first because front() and back() need a non-empty string, and it
        // also rules out a lone quote.
        if (file.size() < 2 || file.front() != '"' || file.back() != '"') continue; // not a file resource
        file = file.substr(1, file.size() - 2);
        if (type == "RCDATA") type = "#10";
        // A line with name 1003 and type RCDATA is thus stored as "#1003" under "#10", the
        // spelling the readers ask for.
        if (IsNumber(name)) name = "#" + name;
        std::vector<uint8_t> bytes;
        bool found = false;
        for (const std::string& dir : fileDirs) {
            if (ReadWholeFile(dir + "/" + file, bytes)) {
                found = true;
                break;
            }
        }
        if (!found) {
            error = scriptPath + ":" + std::to_string(number) + ": expected the file \"" + file +
                    "\" in the generated folders, found none";
            return false;
        }
        out.Add(type, name, std::move(bytes));
    }
    return true;
}
