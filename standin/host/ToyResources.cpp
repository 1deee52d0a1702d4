// Stand-in host: the library list and the readers of a toy's resources (formats below). Every
// reader checks sizes before it reads and, on any fault, returns false or null and leaves the
// caller's list as it was.
#include "ToyResources.h"

#include <cctype>
#include <cstring>

#include "BannerAble.h"
#include "Filmstrip.h"
#include "LittleEndian.h"
#include "XDownload.h"

XLibraryList::XLibraryList(const ModuleResources* module, const char* modulePath)
    : m_module(module), m_modulePath{} {
    if (modulePath) std::strncpy(m_modulePath, modulePath, sizeof m_modulePath - 1);
}

XLibraryList::~XLibraryList() = default;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies a NUL-filled text field of `width` bytes into `out` (of `outSize`, NUL-terminated).
void CopyField(const uint8_t* field, size_t width, char* out, size_t outSize) {
    size_t n = 0;
    while (n < width && n + 1 < outSize && field[n] != 0) ++n;
    std::memcpy(out, field, n);
    std::memset(out + n, 0, outSize - n);
}

// Load-info record: u32 count, then per object 72 bytes: class name (32, NUL-filled), display
// name (32), u32 host value, u16 host word A, u16 host word B.
constexpr size_t kLoadInfoHeaderBytes = 4;
constexpr size_t kLoadInfoRecordBytes = 72;
constexpr size_t kLoadInfoNameBytes = 32;

// Strip header: u32 101, u16 entry count, u16 width, u16 height, u16 0, then 40-byte entries:
// i16 left, top, right, bottom; u32 first picture; u16 256, u16 256; char[16] name; u32 value;
// u32 picture count (0: one).
constexpr uint32_t kStripMagic = 101;
constexpr size_t kStripHeaderBytes = 12;
constexpr size_t kStripEntryBytes = 40;
constexpr size_t kStripNameBytes = 16;

// Palette: a bitmap file whose colour table (256 x blue, green, red, 0) starts at byte 54.
constexpr size_t kPaletteTableOffset = 54;
constexpr size_t kPaletteBytes = kPaletteTableOffset + 256 * 4;

// Text records: CR LF line ends. Splits into lines; a last piece without a line end is a line too.
std::vector<std::string> TextLines(const Bytes& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(line);
            line.clear();
            ++i;
        } else {
            line += static_cast<char>(bytes[i]);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

bool ReadPalette(const XLibraryList* libraries, std::vector<uint8_t>& rgb) {
    Bytes bmp;
    if (!FindToyResource(libraries, "BMP", "PALETTE", bmp) || bmp.size() < kPaletteBytes || bmp[0] != 'B' ||
        bmp[1] != 'M')
        return false;
    rgb.resize(256 * 3);
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = bmp.data() + kPaletteTableOffset + 4 * i;
        rgb[3 * i] = e[2];
        rgb[3 * i + 1] = e[1];
        rgb[3 * i + 2] = e[0];
    }
    return true;
}

} // namespace

std::string ToyResourceBaseName(const char* className) {
    std::string base = className ? className : "";
    const char* prefix = "Sprite_";
    if (base.compare(0, std::strlen(prefix), prefix) == 0) base.erase(0, std::strlen(prefix));
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return base;
}

bool XDownload::GetDefaultLoadInfoFromDLL(pfvector<LoadInfo>& list, ELoadType, const char*,
                                          XLibraryList* libraries) {
    Bytes bytes;
    if (!FindToyResource(libraries, "#10", "#1003", bytes) || bytes.size() < kLoadInfoHeaderBytes) return false;
    const uint32_t count = le::U32(bytes.data());
    if (count == 0 || (bytes.size() - kLoadInfoHeaderBytes) / kLoadInfoRecordBytes != count ||
        (bytes.size() - kLoadInfoHeaderBytes) % kLoadInfoRecordBytes != 0)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* r = bytes.data() + kLoadInfoHeaderBytes + kLoadInfoRecordBytes * i;
        LoadInfo info{};
        CopyField(r, kLoadInfoNameBytes, info.m_className, sizeof info.m_className);
        CopyField(r + 32, kLoadInfoNameBytes, info.m_displayName, sizeof info.m_displayName);
        info.m_hostValue = le::U32(r + 64);
        info.m_hostWordA = static_cast<uint16_t>(le::U16(r + 68));
        info.m_hostWordB = static_cast<uint16_t>(le::U16(r + 70));
        info.m_loadIndex = static_cast<int32_t>(i);
        CopyField(reinterpret_cast<const uint8_t*>(libraries->m_modulePath), sizeof libraries->m_modulePath,
                  info.m_modulePath, sizeof info.m_modulePath);
        list.push_back(info);
    }
    return true;
}

Filmstrip* BuildFilmstripFromDLL(const std::string& stripName, const XLibraryList* libraries) {
    Bytes flh, flm;
    if (!FindToyResource(libraries, "FLH", stripName.c_str(), flh) ||
        !FindToyResource(libraries, "FLM", stripName.c_str(), flm) || flh.size() < kStripHeaderBytes ||
        le::U32(flh.data()) != kStripMagic)
        return nullptr;
    const uint32_t count = le::U16(flh.data() + 4);
    const int width = static_cast<int>(le::U16(flh.data() + 6));
    const int height = static_cast<int>(le::U16(flh.data() + 8));
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t(3);
    const size_t pictureBytes = stride * height;
    if (count == 0 || flh.size() != kStripHeaderBytes + kStripEntryBytes * count || pictureBytes == 0 ||
        flm.empty() || flm.size() % pictureBytes != 0)
        return nullptr;
    const size_t pictureCount = flm.size() / pictureBytes;

    Filmstrip* strip = new Filmstrip();
    for (size_t p = 0; p < pictureCount; ++p) {
        FilmPicture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
        const uint8_t* stored = flm.data() + pictureBytes * p;
        for (int y = 0; y < height; ++y) {
            std::memcpy(picture.m_pixels.data() + static_cast<size_t>(y) * width, stored + stride * (height - 1 - y),
                        width);
        }
        strip->m_pictures.push_back(std::move(picture));
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = flh.data() + kStripHeaderBytes + kStripEntryBytes * i;
        FilmstripEntry entry{};
        entry.m_rect = XRect{le::I16(e), le::I16(e + 2), le::I16(e + 4), le::I16(e + 6)};
        CopyField(e + 16, kStripNameBytes, entry.m_name, sizeof entry.m_name);
        entry.m_value = le::U32(e + 32);
        const uint32_t first = le::U32(e + 8);
        const uint32_t pictures = le::U32(e + 36) == 0 ? 1 : le::U32(e + 36);
        if (first >= pictureCount || pictures > pictureCount - first) {
            delete strip;
            return nullptr;
        }
        entry.m_firstPicture = static_cast<int32_t>(first);
        entry.m_pictureCount = static_cast<int32_t>(pictures);
        strip->m_entries.push_back(entry);
    }
    if (!ReadPalette(libraries, strip->m_palette)) strip->m_palette.clear();
    return strip;
}

Filmstrip* XDownload::GetFilmstripFromDLL(const char* className, XLibraryList* libraries) {
    return BuildFilmstripFromDLL(ToyResourceBaseName(className), libraries);
}

Filmstrip* GetAwayFilmstripFromDLL(const char* className, const XLibraryList* libraries) {
    return BuildFilmstripFromDLL(ToyResourceBaseName(className) + "_AWAY", libraries);
}

// Banner record: per non-empty line sixteen TAB-separated fields, the banner's text first.
bool BannerAble::GetBannerDataFromFile(pfvector<Banner>& banners, const char* className,
                                       XLibraryList* libraries) {
    Bytes bytes;
    if (!FindToyResource(libraries, "TXT", ("BEVENT_" + ToyResourceBaseName(className)).c_str(), bytes)) return false;
    constexpr size_t kFieldCount = 16;
    pfvector<Banner> read;
    for (const std::string& line : TextLines(bytes)) {
        if (line.empty()) continue;
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() != kFieldCount || fields[0].size() >= sizeof(Banner::m_text)) return false;
        Banner banner{};
        std::memcpy(banner.m_text, fields[0].data(), fields[0].size());
        for (size_t f = 1; f < kFieldCount; ++f) {
            if (fields[f].size() >= sizeof banner.m_fields[0]) return false;
            std::memcpy(banner.m_fields[f - 1], fields[f].data(), fields[f].size());
        }
        read.push_back(banner);
    }
    if (read.empty()) return false;
    banners.insert(banners.end(), read.begin(), read.end());
    return true;
}

// Sounds list: "Sounds root path=FOLDER", then one clip file name per line up to the first
// empty line.
bool GetSoundsListFromDLL(const char* className, const XLibraryList* libraries, SoundsList& out) {
    Bytes bytes;
    if (!FindToyResource(libraries, "TXT", ("SOUNDS_" + ToyResourceBaseName(className)).c_str(), bytes)) return false;
    const std::vector<std::string> lines = TextLines(bytes);
    const std::string key = "Sounds root path=";
    if (lines.empty() || lines[0].compare(0, key.size(), key) != 0) return false;
    SoundsList list;
    list.rootPath = lines[0].substr(key.size());
    size_t i = 1;
    for (; i < lines.size() && !lines[i].empty(); ++i) list.clips.push_back(lines[i]);
    for (; i < lines.size(); ++i) {
        if (!lines[i].empty()) return false; // a clip line after the list has ended
    }
    out = std::move(list);
    return true;
}
