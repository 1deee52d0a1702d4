// SharedBytes (SharedBytes.h): one block per run of bytes, a count of its holders in front of
// the bytes. The last holder to let go frees it; a writer that is not the only holder copies
// the bytes into a block of its own first.
#include "SharedBytes.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {

// Aligned as any object, so that the bytes after it are too.
struct alignas(std::max_align_t) BlockHead {
    std::size_t holders;
};

BlockHead* HeadOf(uint8_t* bytes) { return reinterpret_cast<BlockHead*>(bytes - sizeof(BlockHead)); }

// A block of `count` bytes held once, copied from `from` (zeros when null). Null for none.
uint8_t* NewBlock(const uint8_t* from, std::size_t count) {
    if (count == 0) return nullptr;
    void* block = ::operator new(sizeof(BlockHead) + count);
    auto* head = static_cast<BlockHead*>(block);
    head->holders = 1;
    uint8_t* bytes = static_cast<uint8_t*>(block) + sizeof(BlockHead);
    if (from)
        std::memcpy(bytes, from, count);
    else
        std::memset(bytes, 0, count);
    return bytes;
}

} // namespace

SharedBytes::SharedBytes(std::size_t count) : m_bytes(NewBlock(nullptr, count)), m_size(count) {}

SharedBytes::SharedBytes(std::initializer_list<uint8_t> bytes)
    : m_bytes(NewBlock(bytes.begin(), bytes.size())),
      m_size(bytes.size()) {}

SharedBytes::SharedBytes(const std::vector<uint8_t>& bytes)
    : m_bytes(NewBlock(bytes.data(), bytes.size())),
      m_size(bytes.size()) {}

SharedBytes::SharedBytes(const uint8_t* bytes, std::size_t count) : m_bytes(NewBlock(bytes, count)), m_size(count) {}

SharedBytes::SharedBytes(const SharedBytes& other) : m_bytes(other.m_bytes), m_size(other.m_size) {
    if (m_bytes) ++HeadOf(m_bytes)->holders;
}

SharedBytes& SharedBytes::operator=(const SharedBytes& other) {
    // Held once more before this one lets go, so that a = a keeps the bytes.
    uint8_t* const bytes = other.m_bytes;
    const std::size_t size = other.m_size;
    if (bytes) ++HeadOf(bytes)->holders;
    Release();
    m_bytes = bytes;
    m_size = size;
    return *this;
}

SharedBytes::SharedBytes(SharedBytes&& other) noexcept : m_bytes(other.m_bytes), m_size(other.m_size) {
    other.m_bytes = nullptr;
    other.m_size = 0;
}

SharedBytes& SharedBytes::operator=(SharedBytes&& other) noexcept {
    if (this == &other) return *this;
    Release();
    m_bytes = other.m_bytes;
    m_size = other.m_size;
    other.m_bytes = nullptr;
    other.m_size = 0;
    return *this;
}

SharedBytes::~SharedBytes() { Release(); }

void SharedBytes::Release() {
    if (m_bytes && --HeadOf(m_bytes)->holders == 0) ::operator delete(HeadOf(m_bytes));
    m_bytes = nullptr;
    m_size = 0;
}

uint8_t* SharedBytes::WritableData() {
    if (m_bytes && HeadOf(m_bytes)->holders > 1) {
        uint8_t* own = NewBlock(m_bytes, m_size);
        --HeadOf(m_bytes)->holders;
        m_bytes = own;
    }
    return m_bytes;
}

std::size_t SharedBytes::Holders() const { return m_bytes ? HeadOf(m_bytes)->holders : 0; }

bool operator==(const SharedBytes& a, const SharedBytes& b) {
    return a.size() == b.size() && (a.SharesWith(b) || a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}
