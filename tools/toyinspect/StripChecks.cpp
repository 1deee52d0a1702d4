// Strips and palette, in the layouts of shared/formats/StripFormat.h and PaletteFormat.h: every
// field the decoders read is judged here against what a toy must carry.
#include "Checks.h"

#include <set>

#include "formats/PaletteFormat.h"
#include "formats/StripFormat.h"

namespace toyinspect {

namespace {

// `at` is the name's offset in the FLH data, and the caller must have made sure that all its bytes
// are there. `name` is set even when it is faulty, because the caller's summary line prints it. At
// most one problem is reported for a name.
void CheckEntryName(const Resource& flh, size_t at, Report& report, std::string& name) {
    const uint8_t* n = flh.data.data() + at;
    size_t length = 0;
    while (length < kStripNameBytes && n[length] != 0) ++length;
    name.assign(reinterpret_cast<const char*>(n), length);
    if (length == 0 || length == kStripNameBytes) {
        report.Problem(flh.Label(), int64_t(at), "an entry name of 1 to 15 characters, NUL-filled",
                       length == 0 ? "an empty name" : "16 characters and no NUL");
        return;
    }
    for (size_t i = 0; i < length; ++i) {
        if (n[i] < 0x20 || n[i] > 0x7E) {
            report.Problem(flh.Label(), int64_t(at + i), "a printable character in the entry name",
                           "byte " + std::to_string(n[i]));
            return;
        }
    }
    // The bytes behind the first NUL are checked as well, since reading the name stops there and
    // would not show leftovers.
    for (size_t i = length; i < kStripNameBytes; ++i) {
        if (n[i] != 0) {
            report.Problem(flh.Label(), int64_t(at + i), "NUL bytes after the entry name \"" + name + "\"",
                           "byte " + std::to_string(n[i]));
            return;
        }
    }
}

// Checks one pair; false when the strip cannot be shown.
bool CheckPair(const Resource& flh, const Resource& flm, Report& report, Strip& strip) {
    const std::string label = flh.Label();
    StripHeader header;
    FormatFault fault;
    if (!DecodeStripHeader(flh.data, header, fault)) {
        report.Problem(label, fault);
        return false;
    }
    // Faults that leave the rest readable only clear this flag, so one run reports as much as it
    // can. Faults that leave nothing to measure by, such as a zero size or entries that cannot be
    // decoded, return at once.
    bool ok = true;
    if (header.magic != kStripMagic) {
        report.Problem(label, kStripMagicAt, std::to_string(kStripMagic), std::to_string(header.magic));
        ok = false;
    }
    if (header.entryCount == 0) {
        report.Problem(label, kStripCountAt, "at least one entry", "0");
        ok = false;
    }
    const size_t width = header.width, height = header.height;
    if (width == 0 || height == 0) {
        report.Problem(label, width == 0 ? kStripWidthAt : kStripHeightAt, "a picture size of at least 1 x 1",
                       std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    // Reported only: the strip can still be shown.
    if (header.reserved != 0) report.Problem(label, kStripReservedAt, "0", std::to_string(header.reserved));
    std::vector<StripEntry> entries;
    if (!DecodeStripEntries(flh.data, header, entries, fault)) {
        report.Problem(label, fault);
        return false;
    }
    // A stored row can be longer than the picture is wide; the bytes from `width` up to `stride`
    // are fill.
    const size_t stride = StripRowBytes(width);
    const Bytes& m = flm.data;
    const size_t pictures = StripPictureCount(m.size(), width, height);
    // With no pictures the pixel loops below do nothing, but the entries are still checked.
    if (pictures == 0) {
        report.Problem(flm.Label(), kNoOffset,
                       "a whole number of " + std::to_string(width) + " x " + std::to_string(height) + " pictures (" +
                           std::to_string(StripPictureBytes(width, height)) + " bytes each: rows of " +
                           std::to_string(stride) + " bytes)",
                       std::to_string(m.size()) + " bytes");
        ok = false;
    }
    std::string names;
    for (size_t i = 0; i < entries.size(); ++i) {
        const StripEntry& e = entries[i];
        const size_t at = StripEntryAt(i);
        // A wrong rectangle or entry word is a problem in the toy but does not stop its pictures
        // from being shown, so `ok` is left alone.
        if (e.right - e.left != int32_t(width) || e.bottom - e.top != int32_t(height))
            report.Problem(label, int64_t(at + kEntryRectAt),
                           "entry " + std::to_string(i) + " a " + std::to_string(width) + " x " +
                               std::to_string(height) + " rectangle",
                           std::to_string(e.left) + ", " + std::to_string(e.top) + ", " + std::to_string(e.right) +
                               ", " + std::to_string(e.bottom));
        for (const auto& [offset, word] : {std::pair{kEntryWordAAt, e.wordA}, std::pair{kEntryWordBAt, e.wordB}}) {
            if (word != kStripEntryWord)
                report.Problem(label, int64_t(at + offset), std::to_string(kStripEntryWord), std::to_string(word));
        }
        std::string name;
        CheckEntryName(flh, at + kEntryNameAt, report, name);
        names += " \"" + name + "\"";
        // With 0 pictures the FLM has been reported already, and testing each entry would only
        // repeat that fault. An entry that starts at picture 2 and shows 3 is reported as
        // "pictures 2 to 4"; the sum is 64-bit so that a huge first picture cannot wrap.
        if (pictures > 0 && !e.FitsPictures(pictures)) {
            report.Problem(label, int64_t(at + kEntryFirstPictureAt),
                           "entry " + std::to_string(i) + " pictures within the " + std::to_string(pictures) +
                               " the FLM holds",
                           "pictures " + std::to_string(e.firstPicture) + " to " +
                               std::to_string(uint64_t(e.firstPicture) + e.ShownPictures() - 1));
            ok = false;
        }
    }
    // Fill bytes: report the first wrong one and how many there are.
    size_t wrongFill = 0, firstWrong = 0;
    // Holds the distinct indices of the visible pixels; fill bytes are left out.
    std::set<uint8_t> used;
    // Pictures lie one after another, so their rows are numbered straight through: 2 pictures of
    // height 10 are rows 0 to 19.
    for (size_t row = 0; row < pictures * height; ++row) {
        const uint8_t* r = m.data() + row * stride;
        for (size_t x = 0; x < width; ++x) used.insert(r[x]);
        for (size_t x = width; x < stride; ++x) {
            // The count goes up only for a wrong byte, and the position is kept only for the
            // first. With a width of 5 and a stride of 8, a wrong byte just after the pixels of
            // row 2 is at 2 * 8 + 5 = 21.
            if (r[x] != kStripFillIndex && wrongFill++ == 0) firstWrong = row * stride + x;
        }
    }
    if (wrongFill > 0)
        report.Problem(flm.Label(), int64_t(firstWrong),
                       "fill bytes of 253 (" + std::to_string(wrongFill) + " are not)", std::to_string(m[firstWrong]));
    // The summary is added before `ok` is looked at, so a strip that is refused below still has
    // its line in the report.
    report.Line("Strip " + flh.name.Text() + ": " + std::to_string(width) + " x " + std::to_string(height) + ", " +
                std::to_string(pictures) + (pictures == 1 ? " picture, " : " pictures, ") +
                std::to_string(entries.size()) + (entries.size() == 1 ? " entry" : " entries") + names + ", " +
                std::to_string(used.size()) + " indices used");
    if (!ok) return false;
    strip.name = flh.name.Text();
    for (size_t p = 0; p < pictures; ++p) {
        // The buffer has one byte a pixel and no room for fill, which is the form PictureRgba
        // takes.
        StripPicture picture{int(width), int(height), std::vector<uint8_t>(width * height)};
        ReadStripPicture(m, p, width, height, picture.pixels.data());
        strip.pictures.push_back(std::move(picture));
    }
    return true;
}

} // namespace

// Returns only the strips that can be shown, in the order of their FLH resources. The others are
// known from the report alone.
std::vector<Strip> CheckStrips(const std::vector<Resource>& resources, const std::vector<std::string>& classNames,
                               Report& report) {
    std::vector<Strip> strips;
    // The index keeps pointers into `resources`, which must stay unchanged while it is in use.
    const NamedResources named(resources);
    std::set<std::string> paired; // each strip once: the catalogue reports further languages
    for (const Resource& r : resources) {
        const bool isHeader = r.type.Is("FLH");
        if (!isHeader && !r.type.Is("FLM")) continue;
        // Looked up from both sides, so that pixels without a header are reported as well as a
        // header without pixels.
        const Resource* partner = named.Find(isHeader ? "FLM" : "FLH", r.name.Text());
        if (!partner) {
            report.Problem(r.Label(), kNoOffset,
                           std::string("its ") + (isHeader ? "pixels FLM " : "header FLH ") + r.name.Text(), "none");
            continue;
        }
        // An FLM is done once its header is known to exist, because the pair is checked from the
        // FLH. In several languages the first FLH is checked against the first FLM, and later ones
        // are skipped.
        if (!isHeader || !paired.insert(r.name.Text()).second) continue;
        Strip strip;
        if (CheckPair(r, *partner, report, strip)) strips.push_back(std::move(strip));
    }
    for (const std::string& cls : classNames) {
        const std::string base = ResourceBase(cls);
        // Only a header that is absent counts here; one that is present but faulty was reported in
        // the loop above.
        if (!named.Find("FLH", base))
            report.Problem("FLH " + base, kNoOffset, "the strip of class \"" + cls + "\"", "none");
    }
    return strips;
}

// An empty result means there is no usable palette, and WritePreviews then writes nothing. A
// missing palette is a problem only when `needed` is set.
PaletteColours CheckPalette(const std::vector<Resource>& resources, bool needed, Report& report) {
    const Resource* r = FindNamed(resources, "BMP", "PALETTE");
    if (!r) {
        if (needed) report.Problem("BMP PALETTE", kNoOffset, "the palette of the toy's strips", "none");
        return {};
    }
    const std::string label = r->Label();
    const Bytes& b = r->data;
    // The size is 14 + 40 bytes of bitmap headers, 256 colours of 4 bytes and one row padded to 4
    // bytes. Another size is reported, but the checks go on as long as the data reaches the pixel
    // row, since the colour table lies before it.
    if (b.size() != kPaletteBitmapBytes) {
        report.Problem(label, kNoOffset, "1082 bytes (a 1 x 1 bitmap with 256 colours)",
                       std::to_string(b.size()) + " bytes");
        if (b.size() < kPalettePixelRowAt) return {};
    }
    bool usable = b[0] == 'B' && b[1] == 'M';
    if (!usable) report.Problem(label, 0, "\"BM\"", Hex(GetU16(b.data())));
    for (const PaletteBitmapField& f : kPaletteBitmapFields) {
        const uint32_t v = ReadPaletteBitmapField(b.data(), f);
        if (v != f.value) {
            report.Problem(label, int64_t(f.offset), std::string(f.name) + " " + std::to_string(f.value),
                           std::to_string(v));
            // Only the fields that decide where the colour table lies spoil the palette; a wrong
            // value in another is reported and the colours are still used.
            if (f.placesTable) usable = false;
        }
    }
    const PaletteColours colours = PaletteColourTable(b);
    for (size_t i = 0; i < kPaletteColours; ++i) {
        // The file stores 4 bytes a colour, and the last is the one checked: for colour 2 it is
        // byte 11 of the table.
        const size_t reservedAt = kPaletteColourTableAt + 4 * i + 3;
        if (b[reservedAt] != 0)
            report.Problem(label, int64_t(reservedAt), "0 as the fourth byte of colour " + std::to_string(i),
                           std::to_string(b[reservedAt]));
    }
    // The decoded table has 3 bytes a colour where the file has 4, hence the different factors
    // here and in the reported offset. Another colour at this index is reported but leaves the
    // palette usable.
    const uint8_t* t = colours.data() + 3 * kTransparentIndex;
    if (t[0] != 255 || t[1] != 0 || t[2] != 255)
        report.Problem(label, int64_t(kPaletteColourTableAt + 4 * kTransparentIndex),
                       "colour 253, the transparent index, magenta (255, 0, 255)",
                       std::to_string(t[0]) + ", " + std::to_string(t[1]) + ", " + std::to_string(t[2]));
    report.Line("Palette: 256 colours" + std::string(usable ? "" : " (not usable)"));
    return usable ? colours : PaletteColours{};
}

} // namespace toyinspect
