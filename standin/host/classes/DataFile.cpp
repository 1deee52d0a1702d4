// CDataFile: the instance-data store, entries of bytes keyed by text.
#include "DataFile.h"

#include <cstring>

#include "DataFileEntries.h"
#include "TestHooks.h"

CDataFile g_DataFile;

namespace {
bool g_failReads = false; // the test hook's fault switch
} // namespace

void DataFileFailReads(bool on) { g_failReads = on; }

CDataFile::CDataFile() : m_entries(new DataFileEntries) {}
CDataFile::~CDataFile() { delete m_entries; }

// A write with no key, a negative size, or no data for a positive size stores nothing.
void CDataFile::SetInstData(const char* key, const void* data, int32_t size, int32_t kind) {
    if (!key || !*key || size < 0 || (size > 0 && !data)) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_entries->byKey[key] = DataFileEntry{kind, std::vector<uint8_t>(bytes, bytes + size)};
}

// The kind and the wait flag do not take part in the lookup: entries are kept apart by key.
bool CDataFile::GetInstData(const char* key, void* buffer, int32_t size, int32_t, bool) {
    if (g_failReads || !key || !buffer || size < 0) return false;
    const auto found = m_entries->byKey.find(key);
    if (found == m_entries->byKey.end()) return false;
    const std::vector<uint8_t>& data = found->second.data;
    if (data.size() != static_cast<std::size_t>(size)) return false;
    if (size > 0) std::memcpy(buffer, data.data(), data.size());
    found->second.unread = false;
    return true;
}

void CDataFile::DelInstData(const char* key) {
    if (key) m_entries->byKey.erase(key);
}
