// Stand-in host, native build: a toy's resources come from the in-memory table that the
// library list points to (ToyResourcesNative.h).
#include <cctype>

#include "ToyResources.h"
#include "ToyResourcesNative.h"

namespace {

// Upper-cases types and names both when storing and when searching, so look-ups ignore case, and
// FindToyResource hands out a copy of the matching entry's bytes.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void ModuleResources::Add(const std::string& type, const std::string& name, std::vector<uint8_t> bytes) {
    entries.push_back(Entry{Upper(type), Upper(name), std::move(bytes)});
}

const ModuleResources::Entry* ModuleResources::Find(const std::string& type, const std::string& name) const {
    const std::string t = Upper(type), n = Upper(name);
    for (const Entry& e : entries) {
        // With duplicates the entry added first wins. The pointer aims into the vector, so a later
        // Add may invalidate it.
        if (e.type == t && e.name == n) return &e;
    }
    return nullptr;
}

bool FindToyResource(const XLibraryList* libraries, const char* type, const char* name, std::vector<uint8_t>& out) {
    // `out` keeps its old content on every failure.
    if (!libraries || !libraries->m_module || !type || !name) return false;
    const ModuleResources::Entry* entry = libraries->m_module->Find(type, name);
    if (!entry) return false;
    out = entry->bytes;
    return true;
}
