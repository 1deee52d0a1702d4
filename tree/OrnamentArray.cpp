#include "OrnamentArray.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "RecordHeap.h"

namespace {
// The first growth makes room for this many: a tree seldom carries fewer ornaments.
constexpr std::size_t kFirstCapacity = 4;
// More than this many records would not fit in the address space at all.
constexpr std::size_t kMostRecords = SIZE_MAX / sizeof(OrnamentRecord);
static_assert(std::is_trivially_copyable<OrnamentRecord>::value, "records are moved as bytes");
} // namespace

OrnamentArray::~OrnamentArray() { Free(); }

bool OrnamentArray::Reserve(std::size_t count) {
    if (count <= m_capacity) return true;
    if (count > kMostRecords) return false;
    void* grown = RecordHeapResize(m_records, count * sizeof(OrnamentRecord));
    if (grown == nullptr) return false;
    m_records = static_cast<OrnamentRecord*>(grown);
    m_capacity = count;
    return true;
}

bool OrnamentArray::MakeRoomForOne() {
    if (m_size < m_capacity) return true;
    if (m_capacity >= kMostRecords) return false;
    const std::size_t wanted = m_capacity == 0                  ? kFirstCapacity
                               : m_capacity <= kMostRecords / 2 ? m_capacity * 2
                                                                : kMostRecords;
    return Reserve(wanted);
}

bool OrnamentArray::push_back(const OrnamentRecord& record) {
    // `record` may lie in the array itself, which the growth can move.
    const OrnamentRecord copy = record;
    if (!MakeRoomForOne()) return false;
    m_records[m_size++] = copy;
    return true;
}

void OrnamentArray::erase(std::size_t i) {
    std::memmove(m_records + i, m_records + i + 1, (m_size - i - 1) * sizeof(OrnamentRecord));
    --m_size;
}

void OrnamentArray::Free() {
    RecordHeapFree(m_records);
    m_records = nullptr;
    m_size = 0;
    m_capacity = 0;
}
