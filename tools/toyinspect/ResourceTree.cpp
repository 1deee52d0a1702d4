// The resource tree (offsets relative to the start of the resource directory):
//   directory  16 bytes: ..., u16 named entry count (at 12), u16 numbered entry count (at 14),
//              then 8-byte entries: u32 name (high bit: offset of a u16 length + UTF-16 name,
//              else a number), u32 target (high bit: offset of a subdirectory, else of a leaf)
//   leaf       u32 data rva, u32 size, u32 code page, u32 reserved
// Levels: type, name, language. A tree deeper than that, or one that loops, is refused.
#include "ResourceTree.h"

#include <set>

#include "formats/ByteIo.h"

namespace toyinspect {

namespace {

constexpr uint32_t kHighBit = 0x80000000u;
constexpr uint32_t kDirectoryBytes = 16;
constexpr uint32_t kEntryBytes = 8;
constexpr uint32_t kLeafBytes = 16;
constexpr uint32_t kMaxNameLength = 256;
// No toy has anywhere near this many; a tree claiming more is damaged.
constexpr size_t kMaxResources = 4096;

class TreeReader {
public:
    TreeReader(const PeImage& image, Report& report) : m_image(image), m_report(report) {}

    void Read(std::vector<Resource>& out) {
        m_base = m_image.resources.rva;
        m_size = m_image.resources.size;
        Directory(0, 0, Resource{}, out);
    }

private:
    std::string Here(uint32_t offset) const { return "resource directory, byte " + std::to_string(offset); }

    bool Name(uint32_t offset, std::string& out) {
        const uint8_t* length = m_image.At(m_base + offset, 2);
        if (!length || GetU16(length) > kMaxNameLength) return false;
        const uint8_t* chars = m_image.At(m_base + offset + 2, 2 * GetU16(length));
        if (!chars) return false;
        out.clear();
        for (uint32_t i = 0; i < GetU16(length); ++i) {
            const uint32_t c = GetU16(chars + 2 * i);
            out += c < 0x80 ? static_cast<char>(c) : '?';
        }
        return true;
    }

    void Directory(uint32_t offset, int level, Resource path, std::vector<Resource>& out) {
        if (!m_seen.insert(offset).second) {
            m_report.Problem(Here(offset), kNoOffset, "each directory once", "a directory reached twice (a loop)");
            return;
        }
        const uint8_t* d = offset + uint64_t(kDirectoryBytes) <= m_size ? m_image.At(m_base + offset, kDirectoryBytes) : nullptr;
        if (!d) {
            m_report.Problem(Here(offset), kNoOffset, "a directory within the resource data", "it runs past the end");
            return;
        }
        const uint32_t count = GetU16(d + 12) + GetU16(d + 14);
        const uint8_t* entries = m_image.At(m_base + offset + kDirectoryBytes, count * kEntryBytes);
        if (!entries || offset + kDirectoryBytes + uint64_t(count) * kEntryBytes > m_size) {
            m_report.Problem(Here(offset), kNoOffset, std::to_string(count) + " directory entries within the resource data",
                             "they run past the end");
            return;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = entries + kEntryBytes * i;
            const uint32_t entryOffset = offset + kDirectoryBytes + kEntryBytes * i;
            ResourceId id;
            const uint32_t nameField = GetU32(e), target = GetU32(e + 4);
            if (nameField & kHighBit) {
                id.named = true;
                if (!Name(nameField & ~kHighBit, id.name)) {
                    m_report.Problem(Here(entryOffset), kNoOffset, "a name within the resource data",
                                     "one at offset " + std::to_string(nameField & ~kHighBit) + " that is not");
                    continue;
                }
            } else {
                id.id = nameField;
            }
            Resource next = path;
            if (level == 0) next.type = id;
            else if (level == 1) next.name = id;
            else next.language = id.id;
            const bool isDirectory = (target & kHighBit) != 0;
            if (isDirectory != (level < 2)) {
                m_report.Problem(Here(entryOffset + 4), kNoOffset,
                                 level < 2 ? "a subdirectory (type, then name, then language)" : "a data leaf",
                                 isDirectory ? "a fourth level" : "data too early");
                continue;
            }
            if (isDirectory) Directory(target & ~kHighBit, level + 1, next, out);
            else Leaf(target, next, out);
        }
    }

    void Leaf(uint32_t offset, Resource item, std::vector<Resource>& out) {
        const uint8_t* leaf = offset + uint64_t(kLeafBytes) <= m_size ? m_image.At(m_base + offset, kLeafBytes) : nullptr;
        if (!leaf) {
            m_report.Problem(Here(offset), kNoOffset, "a data entry within the resource data", "it runs past the end");
            return;
        }
        const uint32_t rva = GetU32(leaf), size = GetU32(leaf + 4);
        item.codePage = GetU32(leaf + 8);
        const uint8_t* data = m_image.At(rva, size);
        if (!data) {
            m_report.Problem(item.Label(), kNoOffset,
                             "its " + std::to_string(size) + " bytes within the file",
                             "data at rva " + Hex(rva) + " that runs past the end of its section or the file");
            return;
        }
        if (out.size() >= kMaxResources) {
            if (!m_tooMany) m_report.Problem("resource directory", kNoOffset, "at most " + std::to_string(kMaxResources) + " resources", "more");
            m_tooMany = true;
            return;
        }
        item.data.assign(data, data + size);
        out.push_back(std::move(item));
    }

    const PeImage& m_image;
    Report& m_report;
    uint32_t m_base = 0;
    uint32_t m_size = 0;
    std::set<uint32_t> m_seen;
    bool m_tooMany = false;
};

} // namespace

std::string ResourceId::Text() const { return named ? name : std::to_string(id); }

std::string TypeText(const ResourceId& type) {
    if (type.named) return type.name;
    switch (type.id) {
    case 6: return "STRING";
    case 10: return "RCDATA";
    case 16: return "VERSION";
    case 24: return "MANIFEST";
    default: return "type " + std::to_string(type.id);
    }
}

std::string Resource::Label() const {
    if (type.Is(6)) return "string table block " + name.Text();
    return TypeText(type) + " " + name.Text();
}

std::vector<Resource> ReadResources(const PeImage& image, Report& report) {
    std::vector<Resource> out;
    if (image.resources.rva == 0 || image.resources.size == 0) return out;
    TreeReader(image, report).Read(out);
    return out;
}

const Resource* FindResource(const std::vector<Resource>& all, const ResourceId& type, const std::string& name) {
    for (const Resource& r : all) {
        if (r.type.named == type.named && r.type.id == type.id && r.type.name == type.name && r.name.Text() == name)
            return &r;
    }
    return nullptr;
}

const Resource* FindNamed(const std::vector<Resource>& all, const char* type, const std::string& name) {
    ResourceId t;
    t.named = true;
    t.name = type;
    return FindResource(all, t, name);
}

} // namespace toyinspect
