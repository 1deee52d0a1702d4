/*
 * Builds a 32-bit PE image in memory from a ToySpec, with one section for exports and one for
 * resources. BuildToyImage makes both sections first, because the headers need their sizes, then
 * fills one 0x200-byte header block and appends the padded sections. Inside a section, tables are
 * reserved as zeros and patched once the position of what they point to is known. SmallToy
 * supplies a small but complete spec that tests can alter before building.
 */
#include "ToyImageBuilder.h"

#include <algorithm>
#include <map>

#include "formats/LoadInfoFormat.h"
#include "formats/PaletteFormat.h"
#include "formats/StripFormat.h"

namespace testtoy {

Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

namespace {

constexpr uint32_t kSectionAlign = 0x1000;
constexpr uint32_t kFileAlign = 0x200;
constexpr uint32_t kExportRva = 0x1000;
constexpr uint32_t kResourceRva = kResourceSectionRva;

// Rounds up to a multiple of a: 0x201 with 0x200 gives 0x400, while 0 and exact multiples stay as
// they are.
uint32_t Align(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

Bytes ExportSection(const std::vector<std::string>& names) {
    std::vector<std::string> sorted = names;
    // The PE format wants export names in ascending order, since loaders look them up by binary
    // search.
    std::sort(sorted.begin(), sorted.end());
    const uint32_t n = uint32_t(sorted.size());
    // After the 40-byte export directory come the three tables, then the strings. With two names
    // the functions start at 40, the name pointers at 48, the ordinals at 56 and the strings at
    // 60.
    const uint32_t functions = 40, nameTable = functions + 4 * n, ordinals = nameTable + 4 * n;
    uint32_t strings = ordinals + 2 * n;
    Bytes b(strings, 0);
    const std::string module = "Toy.toy";
    SetU32(b, 12, kExportRva + strings);
    b.insert(b.end(), module.begin(), module.end());
    b.push_back(0);
    SetU32(b, 16, 1); // ordinal base
    SetU32(b, 20, n); // functions
    SetU32(b, 24, n); // names
    SetU32(b, 28, kExportRva + functions);
    SetU32(b, 32, kExportRva + nameTable);
    SetU32(b, 36, kExportRva + ordinals);
    for (uint32_t i = 0; i < n; ++i) {
        SetU32(b, functions + 4 * i, kExportRva); // any address inside the image will do
        // The current size is where the name lands when it is appended below, so the pointer has
        // to be set before the insert.
        SetU32(b, nameTable + 4 * i, kExportRva + uint32_t(b.size()));
        // Only the low byte of the 16-bit ordinal is written, which covers up to 256 names.
        b[ordinals + 2 * i] = uint8_t(i);
        b.insert(b.end(), sorted[i].begin(), sorted[i].end());
        b.push_back(0);
    }
    return b;
}

// Entries of a directory level: named ones first (by name), then numbered ones (by number).
struct Key {
    bool named;
    uint32_t id;
    std::string name;
    bool operator<(const Key& o) const {
        if (named != o.named) return named;
        return named ? name < o.name : id < o.id;
    }
};

// "#10" becomes the number 10 and "TXT" stays a name. A "#" must be followed by digits, or
// std::stoul throws.
Key MakeKey(const std::string& s) {
    if (!s.empty() && s[0] == '#') return Key{false, uint32_t(std::stoul(s.substr(1))), ""};
    return Key{true, 0, s};
}

Bytes ResourceSection(const std::vector<ResourceSpec>& resources) {
    std::map<Key, std::map<Key, std::map<uint32_t, const ResourceSpec*>>> tree;
    // Two resources with the same type, name and language share one slot, and the later one wins.
    // The tree holds pointers into the caller's vector.
    for (const ResourceSpec& r : resources) tree[MakeKey(r.type)][MakeKey(r.name)][r.language] = &r;

    // Lay out: all directories first, then the leaves, then the names, then the data.
    struct PendingEntry {
        size_t at; // where the entry's 8 bytes are
        Key key;
        // Offset of the child directory from the section start; 0 for a language entry, whose leaf
        // is filled in later.
        uint32_t target;
        bool directory;
    };
    Bytes b;
    std::vector<PendingEntry> entries;
    // Appends a 16-byte directory header and 8 zero bytes per entry, and returns its offset in the
    // section. Each count is written as one byte, so a level holds at most 255 named and 255
    // numbered entries.
    auto directory = [&](size_t named, size_t numbered) {
        const size_t at = b.size();
        b.resize(b.size() + 16, 0);
        b[at + 12] = uint8_t(named);
        b[at + 14] = uint8_t(numbered);
        b.resize(b.size() + 8 * (named + numbered), 0);
        return at;
    };
    std::vector<std::pair<size_t, const ResourceSpec*>> leaves; // entry position, resource
    auto countNamed = [](const auto& m) {
        size_t n = 0;
        for (const auto& kv : m) n += kv.first.named;
        return n;
    };
    size_t root = directory(countNamed(tree), tree.size() - countNamed(tree));
    size_t ti = 0;
    for (const auto& [type, names] : tree) {
        const size_t typeDir = directory(countNamed(names), names.size() - countNamed(names));
        // Entries follow the 16-byte header in map order, so the root's second type has its entry
        // at 0 + 16 + 8 = 24.
        entries.push_back({root + 16 + 8 * ti++, type, uint32_t(typeDir), true});
        size_t ni = 0;
        for (const auto& [name, langs] : names) {
            const size_t nameDir = directory(0, langs.size());
            entries.push_back({typeDir + 16 + 8 * ni++, name, uint32_t(nameDir), true});
            size_t li = 0;
            for (const auto& [lang, spec] : langs) {
                leaves.push_back({nameDir + 16 + 8 * li, spec});
                entries.push_back({nameDir + 16 + 8 * li++, Key{false, lang, ""}, 0, false});
            }
        }
    }
    std::map<const ResourceSpec*, size_t> leafAt;
    for (const auto& [entryAt, spec] : leaves) {
        leafAt[spec] = b.size();
        b.resize(b.size() + 16, 0);
    }
    for (PendingEntry& e : entries) {
        uint32_t nameField = e.key.id;
        if (e.key.named) {
            // The high bit marks an offset to a name instead of a number. The name is stored as a
            // 16-bit length and 16-bit characters with no terminator, so "TOY" takes 8 bytes.
            nameField = 0x80000000u | uint32_t(b.size());
            PutU16(b, uint32_t(e.key.name.size()));
            for (char c : e.key.name) PutU16(b, uint8_t(c));
        }
        SetU32(b, e.at, nameField);
        // Here the high bit says that the target is another directory; language entries leave it
        // clear and point at a leaf.
        if (e.directory) SetU32(b, e.at + 4, 0x80000000u | e.target);
    }
    for (const auto& [entryAt, spec] : leaves) {
        const size_t leaf = leafAt[spec];
        SetU32(b, entryAt + 4, uint32_t(leaf));
        while (b.size() % 4) b.push_back(0);
        // Unlike the offsets in the directories, a leaf holds an address relative to the image, so
        // these bytes are right only when the section is mapped at kResourceRva.
        SetU32(b, leaf, kResourceRva + uint32_t(b.size()));
        SetU32(b, leaf + 4, uint32_t(spec->bytes.size()));
        SetU32(b, leaf + 8, spec->codePage);
        b.insert(b.end(), spec->bytes.begin(), spec->bytes.end());
    }
    return b;
}

} // namespace

Bytes BuildToyImage(const ToySpec& spec) {
    const Bytes exports = ExportSection(spec.exports);
    // A raw resource section, when given, replaces the generated one entirely, and spec.resources
    // is then ignored.
    const Bytes resources = spec.rawResourceSection.empty() ? ResourceSection(spec.resources) : spec.rawResourceSection;
    // One file unit is enough for the headers: 64 + 4 + 20 + 224 bytes and two section headers of
    // 40 make 392 of 512.
    const uint32_t headers = kFileAlign;
    const uint32_t exportRaw = headers, exportRawSize = Align(uint32_t(exports.size()), kFileAlign);
    const uint32_t resourceRaw = exportRaw + exportRawSize,
                   resourceRawSize = Align(uint32_t(resources.size()), kFileAlign);

    Bytes b(headers, 0);
    b[0] = 'M';
    b[1] = 'Z';
    // The DOS header's field at 60 tells where the PE signature starts.
    SetU32(b, 60, 64);
    const size_t pe = 64;
    b[pe] = 'P';
    b[pe + 1] = 'E';
    const size_t coff = pe + 4;
    b[coff] = uint8_t(spec.machine);
    b[coff + 1] = uint8_t(spec.machine >> 8);
    b[coff + 2] = 2;    // sections
    // 96 bytes of fixed fields plus 16 data directories of 8 bytes.
    b[coff + 16] = 224; // optional header size
    const uint16_t characteristics = 0x0102 | (spec.dll ? 0x2000 : 0);
    b[coff + 18] = uint8_t(characteristics);
    b[coff + 19] = uint8_t(characteristics >> 8);
    const size_t opt = coff + 20;
    b[opt] = 0x0B;
    b[opt + 1] = 0x01;               // PE32
    SetU32(b, opt + 28, 0x10000000); // image base
    SetU32(b, opt + 32, kSectionAlign);
    SetU32(b, opt + 36, kFileAlign);
    // The image ends after the resource section, rounded up to whole 0x1000 pages as it is mapped,
    // not as it is stored.
    SetU32(b, opt + 56, kResourceRva + Align(uint32_t(resources.size()), kSectionAlign)); // image size
    SetU32(b, opt + 60, headers);
    SetU32(b, opt + 92, 16); // data directories
    SetU32(b, opt + 96, kExportRva);
    SetU32(b, opt + 100, uint32_t(exports.size()));
    // Data directories take 8 bytes each from offset 96; resources are number 2, hence 96 + 16 =
    // 112.
    SetU32(b, opt + 112, kResourceRva);
    SetU32(b, opt + 116, uint32_t(resources.size()));
    const size_t sections = opt + 224;
    // Writes one 40-byte section header. The virtual size is the unpadded length and the raw size
    // the padded one; a name may have at most 8 characters.
    auto section = [&](size_t at, const char* name, uint32_t va, uint32_t vsize, uint32_t raw, uint32_t rawSize) {
        for (int i = 0; name[i]; ++i) b[at + i] = uint8_t(name[i]);
        SetU32(b, at + 8, vsize);
        SetU32(b, at + 12, va);
        SetU32(b, at + 16, rawSize);
        SetU32(b, at + 20, raw);
        SetU32(b, at + 36, 0x40000040);
    };
    section(sections, ".edata", kExportRva, uint32_t(exports.size()), exportRaw, exportRawSize);
    section(sections + 40, ".rsrc", kResourceRva, uint32_t(resources.size()), resourceRaw, resourceRawSize);
    Bytes e = exports, r = resources;
    // Padding to the raw size keeps the resources at the file offset their section header states.
    e.resize(exportRawSize, 0);
    r.resize(resourceRawSize, 0);
    b.insert(b.end(), e.begin(), e.end());
    b.insert(b.end(), r.begin(), r.end());
    return b;
}

ToySpec SmallToy() {
    ToySpec spec;
    Bytes loadInfo;
    std::string error;
    EncodeLoadInfo({{"Sprite_Toy", "Toy", 10091, 3, 4}}, loadInfo, error);
    spec.resources.push_back({"#10", "#1003", 1033, 0, loadInfo});

    Bytes strings;
    // A string table block holds 16 strings, and an empty one still takes its length word. Block
    // 63 starts at id (63 - 1) * 16 = 992, so the two texts have ids 1000 and 1002.
    for (int i = 0; i < 16; ++i) {
        const std::string text = i == 8 ? "Toy" : i == 10 ? "Toy" : "";
        PutU16(strings, uint32_t(text.size()));
        for (char c : text) PutU16(strings, uint8_t(c));
    }
    spec.resources.push_back({"#6", "#63", 1033, 0, strings});
    spec.resources.push_back(
        {"TXT", "BEVENT_TOY", 1033, 0, Ascii("A toy\tX\t0\t0\t0\t0\t-1\t-1\t-1\t-1\t-1\t-1\t0\t1\t70\t0\r\n\r\n\r\n")});
    spec.resources.push_back(
        {"TXT", "SOUNDS_TOY", 1033, 0, Ascii("Sounds root path=Art\\Toy\\Sounds\r\nding.wav\r\n\r\n\r\n")});

    Bytes flh;
    EncodeStripHeader(3, 2,
                      {StripEntryAtOrigin("GrabbedA", 6, 0, 0, 3, 2), StripEntryAtOrigin("RestingA", 6, 0, 0, 3, 2)},
                      flh, error);
    spec.resources.push_back({"FLH", "TOY", 1033, 0, flh});
    // Two rows of three pixels, each padded to four bytes with 253.
    spec.resources.push_back({"FLM", "TOY", 1033, 0, Bytes{10, 11, 12, 253, 13, 253, 14, 253}});

    // Grey ramp, magenta at the transparent index.
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 256; ++i) {
        const bool magenta = i == 253;
        rgb.insert(rgb.end(), {uint8_t(magenta ? 255 : i), uint8_t(magenta ? 0 : i), uint8_t(magenta ? 255 : i)});
    }
    spec.resources.push_back({"BMP", "PALETTE", 1033, 0, EncodePaletteBitmap(rgb)});

    Bytes wav = Ascii("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 for the format and chunk headers plus 8
    // of samples, in a file of 52 bytes.
    PutU32(wav, 36 + 8);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(wav, 16);
    PutU16(wav, 1);
    PutU16(wav, 1);
    PutU32(wav, 22050);
    // Bytes per second: 22050 mono samples of 2 bytes each.
    PutU32(wav, 44100);
    PutU16(wav, 2);
    PutU16(wav, 16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    PutU32(wav, 8);
    // Eight bytes make four 16-bit samples; the last value, 7 * 37 = 259, wraps to 3.
    for (int i = 0; i < 8; ++i) wav.push_back(uint8_t(i * 37));
    spec.resources.push_back({"WAV", "DING", 1033, 0, wav});
    return spec;
}

} // namespace testtoy
