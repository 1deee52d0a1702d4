// The tree's ornament records: which are still alive, and their stored form in the host's
// instance-data store.
//
// Entries, per tree (id = the tree's m_instanceId, as a signed decimal):
//   "Yulewood <id>"                12 bytes: TreeHeader {version 1, count, anchored}
//   "Yulewood <id> Ornament <i>"  288 bytes: the stored part of record i, i from 0
// A header whose count lies outside 0 to 1000 is not read back, so at most the first 1000
// records are ever saved: a longer array would otherwise lose every record at the next load.
#include <algorithm>
#include <cstring>

#include "DataFile.h"
#include "KeyText.h"
#include "LiveListScan.h"
#include "Oberon.h"
#include "OrnamentHandling.h"
#include "OrnamentToy.h"
#include "Sprite_Yulewood_X1.h"

namespace {
constexpr int32_t kTreeHeaderVersion = 1;
constexpr int32_t kStoreKind = 3; // what the host's store is told about every entry

KeyText HeaderKey(int16_t treeId) {
    KeyText key;
    key.Append("Yulewood ").AppendDecimal(treeId);
    return key;
}

KeyText RecordKey(int16_t treeId, int32_t position) {
    KeyText key;
    key.Append("Yulewood ").AppendDecimal(treeId).Append(" Ornament ").AppendDecimal(position);
    return key;
}

// The liveness rule without its first test (the caller has seen a sprite).
bool IsSpriteAlive(const OrnamentRecord& record) {
    if (!IsInLiveList(g_Oberon.GetFastList(), record.sprite)) return false;
    // Only now is the pointer known to point at a live sprite.
    if (record.sprite->m_instanceId != record.instanceId) return false;
    return !record.sprite->GetShouldIBeDeleted();
}
} // namespace

bool Sprite_Yulewood_X1::IsOrnamentAlive(const OrnamentRecord& record) const {
    return record.sprite != nullptr && IsSpriteAlive(record);
}

void Sprite_Yulewood_X1::RefreshOrnamentRecords() {
    for (std::size_t i = 0; i < m_ornaments.size();) {
        OrnamentRecord& record = m_ornaments[i];
        if (!record.sprite) {
            ++i;
        } else if (IsSpriteAlive(record)) {
            OrnamentToy* ornament = AsOrnament(record.sprite);
            record.variantA = ornament->GetVariantA();
            if (record.hasVariantB) record.variantB = ornament->GetVariantB();
            ++i;
        } else if (ShellTearingDown()) {
            record.sprite = nullptr; // kept, so that the scene's save still has it
            ++i;
        } else {
            m_ornaments.erase(i);
        }
    }
}

int32_t Sprite_Yulewood_X1::ReadTreeHeader(TreeHeader& header) {
    const KeyText key = HeaderKey(m_instanceId);
    std::memset(&header, 0, sizeof header);
    const bool found = g_DataFile.GetInstData(key.text, &header, kTreeHeaderStoredSize, kStoreKind, false);
    if (found && header.version == kTreeHeaderVersion && header.count >= 0 && header.count <= kMaxSavedOrnaments)
        return header.count;
    std::memset(&header, 0, sizeof header);
    return 0;
}

void Sprite_Yulewood_X1::DeleteSavedOrnaments() {
    TreeHeader header;
    const int32_t count = ReadTreeHeader(header);
    for (int32_t i = 0; i < count; ++i) g_DataFile.DelInstData(RecordKey(m_instanceId, i).text);
    g_DataFile.DelInstData(HeaderKey(m_instanceId).text);
}

void Sprite_Yulewood_X1::SaveOrnamentRecords() {
    DeleteSavedOrnaments();
    const int32_t count = static_cast<int32_t>(std::min<std::size_t>(m_ornaments.size(), kMaxSavedOrnaments));
    for (int32_t i = 0; i < count; ++i)
        g_DataFile.SetInstData(RecordKey(m_instanceId, i).text, &m_ornaments[i], kOrnamentRecordStoredSize, kStoreKind);
    const TreeHeader header{kTreeHeaderVersion, count, m_anchored ? 1 : 0};
    g_DataFile.SetInstData(HeaderKey(m_instanceId).text, &header, kTreeHeaderStoredSize, kStoreKind);
}

void Sprite_Yulewood_X1::DiscardOrnaments() {
    for (const OrnamentRecord& record : m_ornaments)
        if (IsOrnamentAlive(record)) record.sprite->SetShouldIBeDeleted(true);
    DeleteSavedOrnaments();
}

// A record the array has no room for is left out like one that cannot be read: the tree keeps
// every record it could hold, in order. Room for all of them is asked for at once first.
void Sprite_Yulewood_X1::RestoreOrnamentRecords(TreeHeader& header) {
    const int32_t count = ReadTreeHeader(header);
    m_ornaments.clear();
    m_ornaments.Reserve(static_cast<std::size_t>(count)); // if not, each record asks on its own
    for (int32_t i = 0; i < count; ++i) {
        OrnamentRecord record;
        std::memset(&record, 0, sizeof record);
        if (!g_DataFile.GetInstData(RecordKey(m_instanceId, i).text, &record, kOrnamentRecordStoredSize, kStoreKind,
                                    false))
            continue; // a missing entry: the records after it close the gap
        record.modulePath[kModulePathBytes - 1] = '\0';
        if (!m_ornaments.push_back(record)) continue; // no room for it: the tree goes on with what it holds
    }
}
