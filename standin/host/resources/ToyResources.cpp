// Stand-in host: the library list and the readers of a toy's resources (the binary formats are
// those of shared/formats/, the text records below). Every reader checks sizes before it reads
// and, on any fault, returns false or null and leaves the caller's list as it was.
#include "ToyResources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

#include "BannerAble.h"
#include "Filmstrip.h"
#include "XDownload.h"
#include "formats/LoadInfoFormat.h"
#include "formats/PaletteFormat.h"
#include "formats/StripFormat.h"

// Turns raw resource bytes into host objects. Each reader builds a resource name, usually from
// ToyResourceBaseName, fetches the bytes with FindToyResource and decodes them into locals, so the
// caller's data is touched only once everything has been accepted. Strips need the FLH header
// decoded first, because its entries and the picture count of FLM depend on it. The text records
// share TextLines, and fixed-size name fields are filled through CopyText.
XLibraryList::XLibraryList(const ModuleResources* module, const char* modulePath) : m_module(module), m_modulePath{} {
    // Copies at most one byte less than the array holds; the zero-initialised member supplies the
    // terminator. A longer path is cut, and a null one leaves the path empty.
    if (modulePath) std::strncpy(m_modulePath, modulePath, sizeof m_modulePath - 1);
}

namespace {

// Copies `text` into `out` (of `outSize`, NUL-terminated), cut short where it does not fit.
void CopyText(const std::string& text, char* out, size_t outSize) {
    // `outSize` must be at least 1, or the subtraction wraps around. With a size of 4, "abcde"
    // becomes "abc" and a terminator.
    const size_t n = std::min(text.size(), outSize - 1);
    std::memcpy(out, text.data(), n);
    std::memset(out + n, 0, outSize - n);
}

// Text records: CR LF line ends. Splits into lines; a last piece without a line end is a line too.
std::vector<std::string> TextLines(const Bytes& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only the pair ends a line; a lone CR or LF stays in the text. "a", CR LF, CR LF, "b"
        // gives "a", "" and "b", so empty lines survive for the callers that treat them specially.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(line);
            line.clear();
            ++i;
        } else {
            line += static_cast<char>(bytes[i]);
        }
    }
    // Text that ends in CR LF leaves nothing over here and so gains no extra empty line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    // Starting with one field makes n tabs yield n + 1 fields, including empty ones at either end.
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

bool ReadPalette(const XLibraryList* libraries, std::vector<uint8_t>& rgb) {
    Bytes bmp;
    return FindToyResource(libraries, "BMP", "PALETTE", bmp) && DecodePaletteColours(bmp, rgb);
}

} // namespace

std::string ToyResourceBaseName(const char* className) {
    std::string base = className ? className : "";
    const char* prefix = "Sprite_";
    if (base.compare(0, std::strlen(prefix), prefix) == 0) base.erase(0, std::strlen(prefix));
    // The cast to unsigned char matters: toupper is undefined for negative values other than EOF,
    // which a plain char can hold.
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return base;
}

bool XDownload::GetDefaultLoadInfoFromDLL(pfvector<LoadInfo>& list, ELoadType, const char*, XLibraryList* libraries) {
    Bytes bytes;
    std::vector<LoadInfoRecord> records;
    FormatFault fault;
    // FindToyResource refuses a null `libraries`, so the use of its m_modulePath below relies on
    // this test coming first.
    if (!FindToyResource(libraries, "#10", "#1003", bytes) || !DecodeLoadInfo(bytes, records, fault) || records.empty())
        return false;
    for (size_t i = 0; i < records.size(); ++i) {
        LoadInfo info{};
        CopyText(records[i].className, info.m_className, sizeof info.m_className);
        CopyText(records[i].displayName, info.m_displayName, sizeof info.m_displayName);
        info.m_hostValue = records[i].hostValue;
        info.m_hostWordA = records[i].hostWordA;
        info.m_hostWordB = records[i].hostWordB;
        // The load index is the record's position, counted from 0, not something stored in the
        // record.
        info.m_loadIndex = static_cast<int32_t>(i);
        CopyText(libraries->m_modulePath, info.m_modulePath, sizeof info.m_modulePath);
        list.push_back(info);
    }
    return true;
}

namespace {

// A strip as read from a module's resources: what every strip made of it starts as. A strip
// that is not there, or is malformed, is remembered too (no pictures), so that a module is
// not searched again for it.
struct LoadedStrip {
    const ModuleResources* module;
    std::string name;
    bool read;
    std::vector<FilmPicture> pictures;
    std::vector<FilmstripEntry> entries;
    SharedBytes palette;
};

bool ReadStrip(const std::string& stripName, const XLibraryList* libraries, LoadedStrip& out) {
    Bytes flh, flm;
    StripHeader header;
    std::vector<StripEntry> entries;
    FormatFault fault;
    if (!FindToyResource(libraries, "FLH", stripName.c_str(), flh) ||
        !FindToyResource(libraries, "FLM", stripName.c_str(), flm) || !DecodeStripHeader(flh, header, fault) ||
        header.magic != kStripMagic || header.entryCount == 0 || !DecodeStripEntries(flh, header, entries, fault))
        return false;
    const size_t pictureCount = StripPictureCount(flm.size(), header.width, header.height);
    if (pictureCount == 0) return false;
    for (const StripEntry& e : entries) {
        if (!e.FitsPictures(pictureCount)) return false;
    }
    for (size_t p = 0; p < pictureCount; ++p) {
        FilmPicture picture{header.width, header.height,
                            SharedBytes(static_cast<size_t>(header.width) * header.height)};
        ReadStripPicture(flm, p, header.width, header.height, picture.m_pixels.WritableData());
        out.pictures.push_back(std::move(picture));
    }
    for (const StripEntry& e : entries) {
        FilmstripEntry entry{};
        entry.m_rect = XRect{e.left, e.top, e.right, e.bottom};
        CopyText(e.name, entry.m_name, sizeof entry.m_name);
        entry.m_value = e.value;
        entry.m_firstPicture = static_cast<int32_t>(e.firstPicture);
        entry.m_pictureCount = static_cast<int32_t>(e.ShownPictures());
        out.entries.push_back(entry);
    }
    std::vector<uint8_t> palette;
    if (ReadPalette(libraries, palette)) out.palette = SharedBytes(palette);
    return true;
}

// The strips read through each library list, for as long as the list lives (its destructor
// forgets them): a module's resources do not change while a list names it, and a list made
// later at the same address starts with none. Never destroyed, as lists may outlive statics.
std::unordered_map<const XLibraryList*, std::vector<LoadedStrip>>& LoadedStrips() {
    static auto* strips = new std::unordered_map<const XLibraryList*, std::vector<LoadedStrip>>();
    return *strips;
}

const LoadedStrip& StripOf(const std::string& stripName, const XLibraryList* libraries) {
    std::vector<LoadedStrip>& read = LoadedStrips()[libraries];
    for (const LoadedStrip& strip : read)
        if (strip.module == libraries->m_module && strip.name == stripName) return strip;
    LoadedStrip strip{libraries->m_module, stripName, false, {}, {}, {}};
    strip.read = ReadStrip(stripName, libraries, strip); // false before it keeps any picture
    read.push_back(std::move(strip));
    return read.back();
}

} // namespace

XLibraryList::~XLibraryList() { LoadedStrips().erase(this); }

Filmstrip* BuildFilmstripFromDLL(const std::string& stripName, const XLibraryList* libraries) {
    if (!libraries) return nullptr;
    const LoadedStrip& loaded = StripOf(stripName, libraries);
    if (!loaded.read) return nullptr;
    // The pictures are shared with the loaded strip until the sprite writes its own (a look).
    Filmstrip* strip = new Filmstrip();
    strip->m_pictures = loaded.pictures;
    strip->m_entries = loaded.entries;
    strip->m_palette = loaded.palette;
    return strip;
}

Filmstrip* XDownload::GetFilmstripFromDLL(const char* className, XLibraryList* libraries) {
    return BuildFilmstripFromDLL(ToyResourceBaseName(className), libraries);
}

Filmstrip* GetAwayFilmstripFromDLL(const char* className, const XLibraryList* libraries) {
    // "Sprite_Yulewood_X1" asks for "YULEWOOD_X1_AWAY"; the suffix is added after the
    // upper-casing, so it is written in capitals here.
    return BuildFilmstripFromDLL(ToyResourceBaseName(className) + "_AWAY", libraries);
}

// Banner record: per non-empty line sixteen TAB-separated fields, the banner's text first.
bool BannerAble::GetBannerDataFromFile(pfvector<Banner>& banners, const char* className, XLibraryList* libraries) {
    Bytes bytes;
    if (!FindToyResource(libraries, "TXT", ("BEVENT_" + ToyResourceBaseName(className)).c_str(), bytes)) return false;
    constexpr size_t kFieldCount = 16;
    // Rows collect here first, so a bad line late in the record adds none of the earlier ones to
    // `banners`.
    pfvector<Banner> read;
    for (const std::string& line : TextLines(bytes)) {
        if (line.empty()) continue;
        const std::vector<std::string> fields = SplitTabs(line);
        // Sixteen fields mean exactly fifteen tabs. A text as long as its array is refused, not
        // cut, since the zeroed Banner must keep one byte as terminator.
        if (fields.size() != kFieldCount || fields[0].size() >= sizeof(Banner::m_text)) return false;
        Banner banner{};
        std::memcpy(banner.m_text, fields[0].data(), fields[0].size());
        for (size_t f = 1; f < kFieldCount; ++f) {
            if (fields[f].size() >= sizeof banner.m_fields[0]) return false;
            // Fields 1 to 15 land in m_fields[0] to m_fields[14], as field 0 went to m_text.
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
    // The key must open the very first line, in this exact case; the folder after it may be empty.
    if (lines.empty() || lines[0].compare(0, key.size(), key) != 0) return false;
    SoundsList list;
    list.rootPath = lines[0].substr(key.size());
    size_t i = 1;
    for (; i < lines.size() && !lines[i].empty(); ++i) list.clips.push_back(lines[i]);
    // Continues from the empty line that ended the list. Further empty lines pass, but "a.wav",
    // "", "b.wav" fails the whole record.
    for (; i < lines.size(); ++i) {
        if (!lines[i].empty()) return false; // a clip line after the list has ended
    }
    out = std::move(list);
    return true;
}
