// The resource tree (offsets relative to the start of the resource directory):
//   directory  16 bytes: ..., u16 named entry count (at 12), u16 numbered entry count (at 14),
//              then 8-byte entries: u32 name (high bit: offset of a u16 length + UTF-16 name,
//              else a number), u32 target (high bit: offset of a subdirectory, else of a leaf)
//   leaf       u32 data rva, u32 size, u32 code page, u32 reserved
// Levels: type, name, language. A tree deeper than that, or one that loops, is refused.
// Every directory and every leaf is read once, no two resources may share data bytes, and no
// more entries are read in all than the resource data could hold side by side: a crafted tree
// could otherwise make one stored leaf count thousands of times, or lay directories over one
// another so that the same bytes are read as entries of each (work growing with the square of
// the file's size). The problems of
// one directory's entries are listed up to a limit, the rest counted.
#include "ResourceTree.h"

#include <map>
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
// Problems listed for the entries of one directory; the rest are counted in one line.
constexpr int kMaxProblemsPerDirectory = 16;

// The problems of one directory's entries (their names, leaves and subdirectories).
class DirectoryProblems {
public:
    DirectoryProblems(Report& report, std::string where) : m_report(report), m_where(std::move(where)) {}
    ~DirectoryProblems() {
        if (m_unlisted > 0)
            m_report.Problem(m_where, kNoOffset, "and " + std::to_string(m_unlisted) + " more problems in its entries");
    }
    DirectoryProblems(const DirectoryProblems&) = delete;
    DirectoryProblems& operator=(const DirectoryProblems&) = delete;

    void Problem(const std::string& where, const std::string& expected, const std::string& found) {
        if (m_listed++ < kMaxProblemsPerDirectory)
            m_report.Problem(where, kNoOffset, expected, found);
        else
            ++m_unlisted;
    }

private:
    Report& m_report;
    std::string m_where;
    int m_listed = 0;
    long m_unlisted = 0;
};

class TreeReader {
public:
    TreeReader(const pe::Image& image, Report& report) : m_image(image), m_report(report) {}

    void Read(std::vector<Resource>& out) {
        m_base = m_image.directories[pe::kResources].rva;
        m_size = m_image.directories[pe::kResources].size;
        m_entriesLeft = m_size / kEntryBytes;
        DirectoryProblems top(m_report, "resource directory");
        Directory(0, 0, Resource{}, out, top);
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

    // `parent` takes the problems of the directory itself (it is one of the parent's entries).
    void Directory(uint32_t offset, int level, Resource path, std::vector<Resource>& out, DirectoryProblems& parent) {
        if (!m_seen.insert(offset).second) {
            parent.Problem(Here(offset), "each directory once", "a directory reached twice (a loop)");
            return;
        }
        const uint8_t* d =
            offset + uint64_t(kDirectoryBytes) <= m_size ? m_image.At(m_base + offset, kDirectoryBytes) : nullptr;
        if (!d) {
            parent.Problem(Here(offset), "a directory within the resource data", "it runs past the end");
            return;
        }
        const uint32_t count = GetU16(d + 12) + GetU16(d + 14);
        const uint8_t* entries = m_image.At(m_base + offset + kDirectoryBytes, count * kEntryBytes);
        if (!entries || offset + kDirectoryBytes + uint64_t(count) * kEntryBytes > m_size) {
            parent.Problem(Here(offset), std::to_string(count) + " directory entries within the resource data",
                           "they run past the end");
            return;
        }
        if (count > m_entriesLeft) {
            parent.Problem(Here(offset),
                           "at most " + std::to_string(m_size / kEntryBytes) +
                               " directory entries in all, as many as the resource data holds",
                           "more (directories that overlap)");
            m_entriesLeft = 0;
            return;
        }
        m_entriesLeft -= count;
        DirectoryProblems problems(m_report, Here(offset));
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = entries + kEntryBytes * i;
            const uint32_t entryOffset = offset + kDirectoryBytes + kEntryBytes * i;
            ResourceId id;
            const uint32_t nameField = GetU32(e), target = GetU32(e + 4);
            if (nameField & kHighBit) {
                id.named = true;
                if (!Name(nameField & ~kHighBit, id.name)) {
                    problems.Problem(Here(entryOffset), "a name within the resource data",
                                     "one at offset " + std::to_string(nameField & ~kHighBit) + " that is not");
                    continue;
                }
            } else {
                id.id = nameField;
            }
            Resource next = path;
            if (level == 0)
                next.type = id;
            else if (level == 1)
                next.name = id;
            else
                next.language = id.id;
            const bool isDirectory = (target & kHighBit) != 0;
            if (isDirectory != (level < 2)) {
                problems.Problem(Here(entryOffset + 4),
                                 level < 2 ? "a subdirectory (type, then name, then language)" : "a data leaf",
                                 isDirectory ? "a fourth level" : "data too early");
                continue;
            }
            if (isDirectory)
                Directory(target & ~kHighBit, level + 1, next, out, problems);
            else
                Leaf(target, next, out, problems);
        }
    }

    void Leaf(uint32_t offset, Resource item, std::vector<Resource>& out, DirectoryProblems& problems) {
        const uint8_t* leaf =
            offset + uint64_t(kLeafBytes) <= m_size ? m_image.At(m_base + offset, kLeafBytes) : nullptr;
        if (!leaf) {
            problems.Problem(Here(offset), "a data entry within the resource data", "it runs past the end");
            return;
        }
        if (!m_leaves.insert(offset).second) {
            problems.Problem(Here(offset), "a data entry of " + item.Label() + " of its own",
                             "one that another entry already named");
            return;
        }
        const uint32_t rva = GetU32(leaf), size = GetU32(leaf + 4);
        item.codePage = GetU32(leaf + 8);
        const uint8_t* data = m_image.At(rva, size);
        if (!data) {
            problems.Problem(item.Label(), "its " + std::to_string(size) + " bytes within the file",
                             "data at rva " + Hex(rva) + " that runs past the end of its section or the file");
            return;
        }
        if (out.size() >= kMaxResources) {
            if (!m_tooMany)
                m_report.Problem("resource directory", kNoOffset,
                                 "at most " + std::to_string(kMaxResources) + " resources", "more");
            m_tooMany = true;
            return;
        }
        const std::string* sharer = ClaimBytes(data - m_image.File(), size, item.Label());
        if (sharer != nullptr) {
            problems.Problem(item.Label(),
                             "data bytes of its own (rva " + Hex(rva) + ", " + std::to_string(size) + " bytes)",
                             "bytes of " + *sharer);
            return;
        }
        item.data.assign(data, data + size);
        out.push_back(std::move(item));
    }

    // Takes file bytes [start, start + size) for the resource `label`; when some of them are
    // taken already, answers the label of a resource holding them.
    const std::string* ClaimBytes(int64_t start, uint32_t size, const std::string& label) {
        if (size == 0) return nullptr;
        const int64_t end = start + size;
        auto next = m_claimed.lower_bound(start);
        if (next != m_claimed.end() && next->first < end) return &next->second.label;
        if (next != m_claimed.begin()) {
            auto before = std::prev(next);
            if (before->second.end > start) return &before->second.label;
        }
        m_claimed.emplace(start, Claim{end, label});
        return nullptr;
    }

    const pe::Image& m_image;
    Report& m_report;
    uint32_t m_base = 0;
    uint32_t m_size = 0;
    uint32_t m_entriesLeft = 0;
    struct Claim {
        int64_t end;
        std::string label;
    };
    std::set<uint32_t> m_seen;          // directories read
    std::set<uint32_t> m_leaves;        // leaves read
    std::map<int64_t, Claim> m_claimed; // file bytes of the resources read, by first byte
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

std::vector<Resource> ReadResources(const pe::Image& image, Report& report) {
    std::vector<Resource> out;
    const pe::Directory& resources = image.directories[pe::kResources];
    if (resources.rva == 0 || resources.size == 0) return out;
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

NamedResources::NamedResources(const std::vector<Resource>& all) {
    for (const Resource& r : all)
        if (r.type.named) m_byName.emplace(std::make_pair(r.type.name, r.name.Text()), &r);
}

const Resource* NamedResources::Find(const std::string& type, const std::string& name) const {
    const auto found = m_byName.find(std::make_pair(type, name));
    return found == m_byName.end() ? nullptr : found->second;
}

} // namespace toyinspect
