// CDataFile: the host's instance-data store. Entries are byte strings keyed by text.
#pragma once

#include <cstdint>

#include "HostApi.h"

struct DataFileEntries; // the stand-in's entries

class HOST_API CDataFile {
public:
    CDataFile();
    ~CDataFile();

    void SetInstData(const char* key, const void* data, int32_t size, int32_t kind);
    // True when an entry of exactly `size` bytes was found and copied into `buffer`.
    bool GetInstData(const char* key, void* buffer, int32_t size, int32_t kind, bool wait);
    void DelInstData(const char* key);

    DataFileEntries* m_entries;
};

extern HOST_API CDataFile g_DataFile;
