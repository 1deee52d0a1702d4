// Making an ornament's pictures (layout in OrnamentPictures.h).
#include "OrnamentPictures.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "FolderNames.h"
#include "PictureTransparency.h"
#include "TextSource.h"

namespace {

// Floor division, so that a left lean rounds the same way as a right one.
int FloorDiv(int n, int d) { return n >= 0 ? n / d : -((d - n - 1) / d); }

// Works backwards from each target pixel to its source, so no target is missed or written twice.
// For height 5 a lean of 2 shifts the rows by 0, 0, 1, 1, 2 and a lean of -2 by 0, -1, -1, -2, -2,
// the floor making both step the same way.
IndexedPicture Lean(const IndexedPicture& rest, int lean) {
    IndexedPicture frame = rest;
    // Starting from all transparent means that pixels whose source lies outside the picture need
    // no further step.
    frame.pixels.assign(rest.pixels.size(), kTransparentIndex);
    // A picture one row high would otherwise divide by zero; its only row has y = 0 and so does
    // not move.
    const int lastRow = rest.height > 1 ? rest.height - 1 : 1;
    for (int y = 0; y < rest.height; ++y) {
        const int shift = FloorDiv(lean * y, lastRow);
        for (int x = 0; x < rest.width; ++x) {
            const int from = x - shift;
            if (from >= 0 && from < rest.width)
                frame.pixels[static_cast<size_t>(y) * rest.width + x] =
                    rest.pixels[static_cast<size_t>(y) * rest.width + from];
        }
    }
    return frame;
}

// Moves palette indices, not colours, so the mirrored picture needs no new slots. In a row of
// width 4, pixel 0 takes pixel 3 and pixel 1 takes pixel 2. Reading from the source and not from
// the copy keeps the second half of a row from picking up pixels already swapped.
IndexedPicture Mirror(const IndexedPicture& picture) {
    IndexedPicture out = picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            out.pixels[static_cast<size_t>(y) * picture.width + x] =
                picture.pixels[static_cast<size_t>(y) * picture.width + (picture.width - 1 - x)];
    return out;
}

// Loads pictures for BuildOrnamentPictures through a single PaletteMapper, so a slot number means
// the same colour in all of them. The order of Picture calls matters twice: the first picture sets
// the size the rest must have, and each new picture's colours take the next free slots.
class Builder {
public:
    Builder(const OrnamentManifest& m, const std::string& folder) : m_m(m), m_folder(folder) {}

    // The picture in file `name`, which manifest line `line` names, read and mapped once.
    bool Picture(const std::string& name, int line, IndexedPicture& out, std::string& error) {
        // A picture may be named by several lines, as hung picture, swing frame and variant
        // choice. Answering from the map avoids a second read and a second copy of its warning.
        const auto found = m_read.find(name);
        if (found != m_read.end()) {
            out = found->second;
            return true;
        }
        const std::string path = m_folder + "/" + name;
        std::error_code failed;
        // The error_code overload does not throw; a path that cannot be examined is reported as
        // missing too.
        if (!std::filesystem::exists(path, failed)) {
            const std::string other = NameInOtherCase(m_folder, name);
            error = SourceError(m_m.path, line, "the picture " + name + " in " + m_folder + "/",
                                other.empty() ? "no such file"
                                              : "only " + other +
                                                    ", whose name differs in case: name the file and "
                                                    "the line alike");
            return false;
        }
        RgbaPicture rgba;
        // Map comes last because it adds colours to the shared palette: a picture of the wrong
        // size or without the needed transparency is refused before it can take slots.
        if (!ReadPngPicture(path, rgba, error) || !SameSize(rgba, error) || !CheckSomeTransparency(rgba, error) ||
            !m_mapper.Map(rgba, out, error))
            return false;
        const std::string warning = PartlyTransparentWarning(rgba);
        if (!warning.empty()) m_warnings.push_back(warning);
        m_read.emplace(name, out);
        return true;
    }

    PaletteMapper& Mapper() { return m_mapper; }
    const std::vector<std::string>& Warnings() const { return m_warnings; }

private:
    // A width of 0 means that no picture has been accepted yet. The message names the hung picture
    // as the model, which holds only because BuildOrnamentPictures asks for that one first.
    bool SameSize(const RgbaPicture& rgba, std::string& error) {
        if (m_width == 0) {
            m_width = rgba.width;
            m_height = rgba.height;
            return true;
        }
        if (rgba.width == m_width && rgba.height == m_height) return true;
        error = rgba.path + ": expected " + std::to_string(m_width) + " x " + std::to_string(m_height) +
                " pixels, as " + m_m.hungPicture + " has, found " + std::to_string(rgba.width) + " x " +
                std::to_string(rgba.height);
        return false;
    }

    // Held by reference, so the manifest must outlive the builder.
    const OrnamentManifest& m_m;
    std::string m_folder;
    PaletteMapper m_mapper;
    std::map<std::string, IndexedPicture> m_read;
    std::vector<std::string> m_warnings;
    int m_width = 0;
    int m_height = 0;
};

// The result points into m, so it lives no longer than the manifest, and callers can compare it
// with &m.variantA to learn which variant it is. Null means that neither variant picks this way.
const VariantSpec* Picking(const OrnamentManifest& m, VariantPick pick) {
    for (const VariantSpec* spec : {&m.variantA, &m.variantB})
        if (spec->pick == pick) return spec;
    return nullptr;
}

// The ramps of the colour variant, in the order it names them.
std::vector<std::vector<uint32_t>> RampsOf(const OrnamentManifest& m, const VariantSpec* colours) {
    std::vector<std::vector<uint32_t>> ramps;
    if (colours == nullptr) return ramps;
    // The variant's names drive the outer loop, so value v matches ramp v of the result. For
    // "colours red gold blue" gold is ramp 1, wherever its own line stands in the manifest.
    for (const std::string& name : colours->items)
        for (const ColourRamp& ramp : m.ramps)
            if (ramp.name == name) ramps.push_back(ramp.shades);
    return ramps;
}

// Relies on AddRamps having put ramp 0 in slots 0 to shades - 1. The transparent index is not
// mistaken for a shade even when the ramps fill all 253 slots, since 253 < 253 is false.
bool UsesFirstRamp(const IndexedPicture& picture, int shades) {
    for (uint8_t c : picture.pixels)
        if (c < shades) return true;
    return false;
}

uint32_t SlotColour(const std::vector<uint8_t>& rgb, uint8_t slot) {
    return uint32_t(rgb[slot * 3u]) << 16 | uint32_t(rgb[slot * 3u + 1]) << 8 | rgb[slot * 3u + 2];
}

// The largest difference in one channel, from 0 to 255. #6E0A14 and #AA141E differ by 60, 10 and
// 10, so their distance is 60.
int ChannelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        most = std::max(most, d < 0 ? -d : d);
    }
    return most;
}

// Why a picture that should carry the colour ramp's shades has none: the opaque pixel whose
// colour comes nearest one of them, which is what smoothing makes of a shade.
std::string NearestToRamp(const IndexedPicture& picture, const std::vector<uint8_t>& rgb,
                          const std::vector<uint32_t>& ramp) {
    // One more than the largest possible distance, so it doubles as the mark that no opaque pixel
    // was met.
    int best = 256;
    size_t bestAt = 0;
    uint32_t bestColour = 0, bestShade = 0;
    for (size_t at = 0; at < picture.pixels.size(); ++at) {
        if (picture.pixels[at] == kTransparentIndex) continue;
        const uint32_t colour = SlotColour(rgb, picture.pixels[at]);
        for (uint32_t shade : ramp) {
            const int distance = ChannelDistance(colour, shade);
            // The strict comparison keeps the first of several equally near pixels, in row order
            // from the top.
            if (distance < best) best = distance, bestAt = at, bestColour = colour, bestShade = shade;
        }
    }
    if (best == 256) return "found no opaque pixel at all";
    return "found none: the nearest is pixel (" + std::to_string(bestAt % picture.width) + ", " +
           std::to_string(bestAt / picture.width) + "), " + ColourText(bestColour) + ", near " + ColourText(bestShade) +
           " but not it. Paint with the ramp's exact shades (a picture scaled or painted " +
           "with smoothing blends them into others)";
}

std::string ShadesText(const std::vector<uint32_t>& ramp) {
    std::string text;
    for (uint32_t shade : ramp) text += (text.empty() ? "" : " ") + ColourText(shade);
    return text;
}

} // namespace

// Fills a local result and moves it to out only at the end, so a failure leaves out as it was.
bool BuildOrnamentPictures(const OrnamentManifest& m, const std::string& folder, OrnamentPictures& out,
                           std::string& error) {
    Builder builder(m, folder);
    const VariantSpec* colours = Picking(m, VariantPick::kColour);
    const VariantSpec* pictures = Picking(m, VariantPick::kPicture);
    const std::vector<std::vector<uint32_t>> ramps = RampsOf(m, colours);
    // Has to run before the first picture is read, or picture colours would take the low slots
    // that the ramps need. Without a colour variant ramps is empty and AddRamps cannot fail, so
    // colours is not null inside this branch.
    if (!builder.Mapper().AddRamps(ramps, error)) {
        error = SourceError(m.path, colours->line, "at most 253 shades in all", error);
        return false;
    }
    OrnamentPictures made;
    made.colourCount = static_cast<int>(ramps.size());
    made.shadeCount = ramps.empty() ? 0 : static_cast<int>(ramps[0].size());
    made.mirrored = m.mirrorOnCoin;

    // Without a picture variant the hung picture is the only choice, which makes pictureLooks 1.
    std::vector<std::string> restFiles = pictures ? pictures->items : std::vector<std::string>{m.hungPicture};
    made.pictureLooks = static_cast<int>(restFiles.size());
    std::vector<IndexedPicture> drawnSwing;
    IndexedPicture hung;
    // Read ahead of everything else so that it sets the size for all others.
    if (!builder.Picture(m.hungPicture, m.hungLine, hung, error)) return false;
    for (const std::string& file : m.swingPictures) {
        IndexedPicture frame;
        if (!builder.Picture(file, m.swingLine, frame, error)) return false;
        drawnSwing.push_back(frame);
    }
    made.width = hung.width;
    made.height = hung.height;
    // Drawn swing frames take precedence over leans. Eight leans give 9 frames a look, counting
    // the resting one.
    made.framesPerLook = 1 + static_cast<int>(drawnSwing.empty() ? m.swingLeans.size() : drawnSwing.size());

    std::vector<IndexedPicture> looks;
    for (const std::string& file : restFiles) {
        IndexedPicture rest;
        if (!builder.Picture(file, pictures ? pictures->line : m.hungLine, rest, error)) return false;
        // Checks each resting picture, since every choice of a picture variant has to show the
        // colour variant too. Drawn swing frames are not checked.
        if (made.colourCount > 0 && !UsesFirstRamp(rest, made.shadeCount)) {
            const char* variant = colours == &m.variantA ? "A" : "B";
            error = folder + "/" + file + ": expected pixels in the shades of ramp \"" + colours->items[0] + "\" (" +
                    ShadesText(ramps[0]) + "), the ramp variant " + variant + "'s value 0 picks: they are the " +
                    "pixels its other values recolour, and without them the variant changes nothing; " +
                    NearestToRamp(rest, builder.Mapper().Rgb(), ramps[0]);
            return false;
        }
        // Plain look first, then the mirrored one, which gives the order p x M + m. With 9 frames
        // a look and M = 2, picture 1 mirrored is look 3 and starts at 9 + 3 x 9 = 36.
        for (int m2 = 0; m2 < (made.mirrored ? 2 : 1); ++m2) {
            const IndexedPicture base = m2 ? Mirror(rest) : rest;
            looks.push_back(base);
            if (drawnSwing.empty()) {
                // The lean is applied after mirroring, so a mirrored look still swings to the same
                // side first; drawn frames are mirrored whole, swing direction included.
                for (int lean : m.swingLeans) looks.push_back(Lean(base, lean));
            } else {
                for (const IndexedPicture& frame : drawnSwing) looks.push_back(m2 ? Mirror(frame) : frame);
            }
        }
    }
    // looks holds at least one full look, as restFiles is not empty here, so the range is valid.
    // Two pictures with mirroring and 9 frames make 9 + 4 x 9 = 45 pictures.
    made.pictures.assign(looks.begin(), looks.begin() + made.framesPerLook); // shown: look 0
    made.pictures.insert(made.pictures.end(), looks.begin(), looks.end());
    // Taken after the last Picture call, since any of them may have added colours.
    made.rgb = builder.Mapper().Rgb();
    made.warnings = builder.Warnings();
    out = std::move(made);
    return true;
}
