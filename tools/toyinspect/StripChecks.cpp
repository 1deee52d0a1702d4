// Strips and palette.
//   FLH  u32 101, u16 entry count, u16 width, u16 height, u16 0, then 40-byte entries:
//        i16 left, top, right, bottom (the picture's size apart); u32 first picture; u16 256,
//        u16 256; char[16] name, NUL-filled; u32 per-entry value; u32 picture count (0: one)
//   FLM  one or more pictures of the header's size, each bottom row first, rows padded to a
//        multiple of 4 bytes with the transparent index 253
//   BMP PALETTE  a 1082-byte bitmap of one pixel whose 256-entry colour table is the palette
#include "Checks.h"

#include <set>

#include "ByteIo.h"

namespace toyinspect {

namespace {

constexpr uint32_t kStripMagic = 101;
constexpr size_t kHeaderBytes = 12;
constexpr size_t kEntryBytes = 40;
constexpr size_t kNameBytes = 16;
constexpr size_t kPaletteBytes = 1082;

void CheckEntryName(const Resource& flh, size_t at, Report& report, std::string& name) {
    const uint8_t* n = flh.data.data() + at;
    size_t length = 0;
    while (length < kNameBytes && n[length] != 0) ++length;
    name.assign(reinterpret_cast<const char*>(n), length);
    if (length == 0 || length == kNameBytes) {
        report.Problem(flh.Label(), int64_t(at), "an entry name of 1 to 15 characters, NUL-filled",
                       length == 0 ? "an empty name" : "16 characters and no NUL");
        return;
    }
    for (size_t i = 0; i < length; ++i) {
        if (n[i] < 0x20 || n[i] > 0x7E) {
            report.Problem(flh.Label(), int64_t(at + i), "a printable character in the entry name", "byte " + std::to_string(n[i]));
            return;
        }
    }
    for (size_t i = length; i < kNameBytes; ++i) {
        if (n[i] != 0) {
            report.Problem(flh.Label(), int64_t(at + i), "NUL bytes after the entry name \"" + name + "\"", "byte " + std::to_string(n[i]));
            return;
        }
    }
}

// Checks one pair; false when the strip cannot be shown.
bool CheckPair(const Resource& flh, const Resource& flm, Report& report, Strip& strip) {
    const std::string label = flh.Label();
    const Bytes& h = flh.data;
    if (h.size() < kHeaderBytes) {
        report.Problem(label, kNoOffset, "a 12-byte header at least", std::to_string(h.size()) + " bytes");
        return false;
    }
    bool ok = true;
    if (GetU32(h.data()) != kStripMagic) {
        report.Problem(label, 0, "101", std::to_string(GetU32(h.data())));
        ok = false;
    }
    const uint32_t count = GetU16(h.data() + 4), width = GetU16(h.data() + 6), height = GetU16(h.data() + 8);
    if (count == 0) {
        report.Problem(label, 4, "at least one entry", "0");
        ok = false;
    }
    if (width == 0 || height == 0) {
        report.Problem(label, width == 0 ? 6 : 8, "a picture size of at least 1 x 1",
                       std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    if (GetU16(h.data() + 10) != 0) report.Problem(label, 10, "0", std::to_string(GetU16(h.data() + 10)));
    if (h.size() != kHeaderBytes + kEntryBytes * count) {
        report.Problem(label, kNoOffset, std::to_string(kHeaderBytes + kEntryBytes * count) + " bytes for " +
                                             std::to_string(count) + " entries (12 + 40 each)",
                       std::to_string(h.size()) + " bytes");
        return false;
    }
    const size_t stride = (width + 3) & ~3u;
    const size_t pictureBytes = stride * height;
    const Bytes& m = flm.data;
    size_t pictures = m.size() / pictureBytes;
    if (m.empty() || m.size() % pictureBytes != 0) {
        report.Problem(flm.Label(), kNoOffset,
                       "a whole number of " + std::to_string(width) + " x " + std::to_string(height) + " pictures (" +
                           std::to_string(pictureBytes) + " bytes each: rows of " + std::to_string(stride) + " bytes)",
                       std::to_string(m.size()) + " bytes");
        ok = false;
        pictures = 0;
    }
    std::string names;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = kHeaderBytes + kEntryBytes * i;
        const uint8_t* e = h.data() + at;
        const int32_t left = GetI16(e), top = GetI16(e + 2), right = GetI16(e + 4), bottom = GetI16(e + 6);
        if (right - left != int32_t(width) || bottom - top != int32_t(height))
            report.Problem(label, int64_t(at), "entry " + std::to_string(i) + " a " + std::to_string(width) + " x " +
                                                   std::to_string(height) + " rectangle",
                           std::to_string(left) + ", " + std::to_string(top) + ", " + std::to_string(right) + ", " +
                               std::to_string(bottom));
        for (size_t off : {size_t(12), size_t(14)}) {
            if (GetU16(e + off) != 256) report.Problem(label, int64_t(at + off), "256", std::to_string(GetU16(e + off)));
        }
        std::string name;
        CheckEntryName(flh, at + 16, report, name);
        names += " \"" + name + "\"";
        const uint64_t first = GetU32(e + 8), shown = GetU32(e + 36) == 0 ? 1 : GetU32(e + 36);
        if (pictures > 0 && first + shown > pictures) {
            report.Problem(label, int64_t(at + 8), "entry " + std::to_string(i) + " pictures within the " + std::to_string(pictures) + " the FLM holds",
                           "pictures " + std::to_string(first) + " to " + std::to_string(first + shown - 1));
            ok = false;
        }
    }
    // Fill bytes: report the first wrong one and how many there are.
    size_t wrongFill = 0, firstWrong = 0;
    std::set<uint8_t> used;
    for (size_t row = 0; row < pictures * height; ++row) {
        const uint8_t* r = m.data() + row * stride;
        for (size_t x = 0; x < width; ++x) used.insert(r[x]);
        for (size_t x = width; x < stride; ++x) {
            if (r[x] != kTransparentIndex && wrongFill++ == 0) firstWrong = row * stride + x;
        }
    }
    if (wrongFill > 0)
        report.Problem(flm.Label(), int64_t(firstWrong), "fill bytes of 253 (" + std::to_string(wrongFill) + " are not)",
                       std::to_string(m[firstWrong]));
    report.Line("Strip " + flh.name.Text() + ": " + std::to_string(width) + " x " + std::to_string(height) + ", " +
                std::to_string(pictures) + (pictures == 1 ? " picture, " : " pictures, ") + std::to_string(count) +
                (count == 1 ? " entry" : " entries") + names + ", " + std::to_string(used.size()) + " indices used");
    if (!ok) return false;
    strip.name = flh.name.Text();
    for (size_t p = 0; p < pictures; ++p) {
        StripPicture picture{int(width), int(height), std::vector<uint8_t>(size_t(width) * height)};
        for (size_t y = 0; y < height; ++y) {
            const uint8_t* stored = m.data() + p * pictureBytes + (height - 1 - y) * stride;
            std::copy(stored, stored + width, picture.pixels.begin() + y * width);
        }
        strip.pictures.push_back(std::move(picture));
    }
    return true;
}

} // namespace

std::vector<Strip> CheckStrips(const std::vector<Resource>& resources, const std::vector<std::string>& classNames,
                               Report& report) {
    std::vector<Strip> strips;
    for (const Resource& r : resources) {
        const bool isHeader = r.type.Is("FLH");
        if (!isHeader && !r.type.Is("FLM")) continue;
        const Resource* partner = FindNamed(resources, isHeader ? "FLM" : "FLH", r.name.Text());
        if (!partner) {
            report.Problem(r.Label(), kNoOffset, std::string("its ") + (isHeader ? "pixels FLM " : "header FLH ") + r.name.Text(), "none");
            continue;
        }
        if (!isHeader) continue;
        Strip strip;
        if (CheckPair(r, *partner, report, strip)) strips.push_back(std::move(strip));
    }
    for (const std::string& cls : classNames) {
        const std::string base = ResourceBase(cls);
        if (!FindNamed(resources, "FLH", base))
            report.Problem("FLH " + base, kNoOffset, "the strip of class \"" + cls + "\"", "none");
    }
    return strips;
}

PaletteColours CheckPalette(const std::vector<Resource>& resources, bool needed, Report& report) {
    const Resource* r = FindNamed(resources, "BMP", "PALETTE");
    if (!r) {
        if (needed) report.Problem("BMP PALETTE", kNoOffset, "the palette of the toy's strips", "none");
        return {};
    }
    const std::string label = r->Label();
    const Bytes& b = r->data;
    if (b.size() != kPaletteBytes) {
        report.Problem(label, kNoOffset, "1082 bytes (a 1 x 1 bitmap with 256 colours)", std::to_string(b.size()) + " bytes");
        if (b.size() < 54 + 1024) return {};
    }
    struct Field {
        size_t offset;
        int width;
        uint32_t value;
        const char* name;
    };
    const Field fields[] = {
        {2, 4, 1082, "file size"},   {6, 2, 0, "reserved"},        {8, 2, 0, "reserved"},
        {10, 4, 1078, "pixel offset"}, {14, 4, 40, "info header size"}, {18, 4, 1, "width"},
        {22, 4, 1, "height"},        {26, 2, 1, "planes"},          {28, 2, 8, "bits per pixel"},
        {30, 4, 0, "compression"},   {34, 4, 4, "image size"},      {46, 4, 256, "colours used"},
        {50, 4, 256, "important colours"},
    };
    bool usable = b[0] == 'B' && b[1] == 'M';
    if (!usable) report.Problem(label, 0, "\"BM\"", Hex(GetU16(b.data())));
    for (const Field& f : fields) {
        const uint32_t v = f.width == 2 ? GetU16(b.data() + f.offset) : GetU32(b.data() + f.offset);
        if (v != f.value) {
            report.Problem(label, int64_t(f.offset), std::string(f.name) + " " + std::to_string(f.value), std::to_string(v));
            if (f.offset == 28 || f.offset == 14) usable = false;
        }
    }
    PaletteColours colours(256 * 3);
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = b.data() + 54 + 4 * i;
        colours[3 * i] = e[2];
        colours[3 * i + 1] = e[1];
        colours[3 * i + 2] = e[0];
        if (e[3] != 0) report.Problem(label, int64_t(54 + 4 * i + 3), "0 as the fourth byte of colour " + std::to_string(i), std::to_string(e[3]));
    }
    const uint8_t* t = colours.data() + 3 * kTransparentIndex;
    if (t[0] != 255 || t[1] != 0 || t[2] != 255)
        report.Problem(label, 54 + 4 * kTransparentIndex, "colour 253, the transparent index, magenta (255, 0, 255)",
                       std::to_string(t[0]) + ", " + std::to_string(t[1]) + ", " + std::to_string(t[2]));
    report.Line("Palette: 256 colours" + std::string(usable ? "" : " (not usable)"));
    return usable ? colours : PaletteColours{};
}

} // namespace toyinspect
