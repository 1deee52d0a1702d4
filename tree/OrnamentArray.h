// The tree's growable array of ornament records, in the order they were hung or restored.
//
// Its storage comes from the ordinary heap (RecordHeap.h) and grows by doubling. A growth that
// finds no room reports it, and the array is then exactly as it was: nothing in it throws, and
// no caller's state changes half-way. Removing a record shifts the later ones down, in order.
// Records are plain bytes, moved with memmove.
#pragma once

#include <cstddef>

#include "OrnamentRecord.h"

class OrnamentArray {
public:
    OrnamentArray() = default;
    ~OrnamentArray();
    OrnamentArray(const OrnamentArray&) = delete;
    OrnamentArray& operator=(const OrnamentArray&) = delete;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_capacity; }

    OrnamentRecord& operator[](std::size_t i) { return m_records[i]; }
    const OrnamentRecord& operator[](std::size_t i) const { return m_records[i]; }
    OrnamentRecord& back() { return m_records[m_size - 1]; }
    OrnamentRecord* begin() { return m_records; }
    OrnamentRecord* end() { return m_records + m_size; }
    const OrnamentRecord* begin() const { return m_records; }
    const OrnamentRecord* end() const { return m_records + m_size; }

    // Room for `count` records in all, so that appending up to that many cannot fail; false
    // when the heap has no room (the array unchanged).
    bool Reserve(std::size_t count);
    // Room for one more record, doubling the storage when it is full; false when the heap has
    // no room (the array unchanged).
    bool MakeRoomForOne();
    // Appends a copy of `record`, making room first; false when there is none (the array
    // unchanged).
    bool push_back(const OrnamentRecord& record);
    // Removes record `i`; the later ones move down by one place.
    void erase(std::size_t i);
    // Removes every record; the storage stays for the next ones.
    void clear() { m_size = 0; }
    // Removes every record and gives the storage back.
    void Free();

private:
    OrnamentRecord* m_records = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
