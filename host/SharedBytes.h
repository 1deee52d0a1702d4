// SharedBytes: a run of bytes that copies share until one of them writes.
//
// The host loads a toy's strip once and gives every sprite of the toy a strip of its own whose
// pictures and palette share those bytes: twenty thousand baubles hold one set of pictures.
// A sprite that changes what it shows (a colour, a mirrored form) writes into its own
// pictures, and the first write gives that sprite a copy of just the bytes it writes.
//
//   reading   data(), size(), [], begin(), end(): never copies, never calls the host
//   writing   WritableData(): the bytes' own copy first if another holds them too; the
//             pointer is good until the object is next assigned or copied from
//   copying   a copy or an assignment shares; nothing is copied until a write
//
// The bytes are the host's: every copy, write and release is a host call, so whatever a toy
// makes to be shared, the host allocates and frees. One thread uses a set of shared copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "HostApi.h"

class HOST_API SharedBytes {
public:
    using value_type = uint8_t;
    using const_iterator = const uint8_t*;
    using iterator = const uint8_t*; // reading only: writes go through WritableData()

    SharedBytes() = default;
    explicit SharedBytes(std::size_t count); // zeros
    SharedBytes(std::initializer_list<uint8_t> bytes);
    SharedBytes(const std::vector<uint8_t>& bytes);
    SharedBytes(const uint8_t* bytes, std::size_t count);
    SharedBytes(const SharedBytes& other);
    SharedBytes& operator=(const SharedBytes& other);
    SharedBytes(SharedBytes&& other) noexcept;
    SharedBytes& operator=(SharedBytes&& other) noexcept;
    ~SharedBytes();

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const uint8_t* data() const { return m_bytes; }
    const uint8_t& operator[](std::size_t i) const { return m_bytes[i]; }
    const uint8_t& back() const { return m_bytes[m_size - 1]; }
    const_iterator begin() const { return m_bytes; }
    const_iterator end() const { return m_bytes + m_size; }

    // The bytes to write into: this object's alone from now on (null when empty).
    uint8_t* WritableData();
    // True when both hold the very same bytes (not merely equal ones).
    bool SharesWith(const SharedBytes& other) const { return m_bytes != nullptr && m_bytes == other.m_bytes; }
    // How many objects hold these bytes, this one included; 0 when empty.
    std::size_t Holders() const;

private:
    void Release();

    uint8_t* m_bytes = nullptr; // after a count of holders, in one block
    std::size_t m_size = 0;
};

HOST_API bool operator==(const SharedBytes& a, const SharedBytes& b);
inline bool operator!=(const SharedBytes& a, const SharedBytes& b) { return !(a == b); }
