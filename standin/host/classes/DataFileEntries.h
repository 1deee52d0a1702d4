// Stand-in host, internal: the entries behind CDataFile. Use DataFileStore.h instead.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct DataFileEntry {
    int32_t kind;
    std::vector<uint8_t> data;
    // Loaded from a saved file and not yet read back whole by GetInstData (nor written anew).
    bool unread = false;
};

// Sorted by key, so that a saved file does not depend on the order of writes.
struct DataFileEntries {
    std::map<std::string, DataFileEntry> byKey;
};
