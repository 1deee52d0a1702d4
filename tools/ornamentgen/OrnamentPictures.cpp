// Making an ornament's pictures (layout in OrnamentPictures.h).
#include "OrnamentPictures.h"

#include <map>

#include "TextSource.h"

namespace {

// Floor division, so that a left lean rounds the same way as a right one.
int FloorDiv(int n, int d)
{
    return n >= 0 ? n / d : -((d - n - 1) / d);
}

IndexedPicture Lean(const IndexedPicture& rest, int lean)
{
    IndexedPicture frame = rest;
    frame.pixels.assign(rest.pixels.size(), kTransparentIndex);
    const int lastRow = rest.height > 1 ? rest.height - 1 : 1;
    for (int y = 0; y < rest.height; ++y) {
        const int shift = FloorDiv(lean * y, lastRow);
        for (int x = 0; x < rest.width; ++x) {
            const int from = x - shift;
            if (from >= 0 && from < rest.width)
                frame.pixels[static_cast<size_t>(y) * rest.width + x] = rest.pixels[static_cast<size_t>(y) * rest.width + from];
        }
    }
    return frame;
}

IndexedPicture Mirror(const IndexedPicture& picture)
{
    IndexedPicture out = picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            out.pixels[static_cast<size_t>(y) * picture.width + x] =
                picture.pixels[static_cast<size_t>(y) * picture.width + (picture.width - 1 - x)];
    return out;
}

class Builder {
public:
    Builder(const OrnamentManifest& m, const std::string& folder) : m_m(m), m_folder(folder) {}

    // The picture in file `name`, read and mapped once.
    bool Picture(const std::string& name, IndexedPicture& out, std::string& error)
    {
        const auto found = m_read.find(name);
        if (found != m_read.end()) {
            out = found->second;
            return true;
        }
        RgbaPicture rgba;
        if (!ReadPngPicture(m_folder + "/" + name, rgba, error) || !SameSize(rgba, error) ||
            !m_mapper.Map(rgba, out, error))
            return false;
        m_read.emplace(name, out);
        return true;
    }

    PaletteMapper& Mapper() { return m_mapper; }

private:
    bool SameSize(const RgbaPicture& rgba, std::string& error)
    {
        if (m_width == 0) {
            m_width = rgba.width;
            m_height = rgba.height;
            return true;
        }
        if (rgba.width == m_width && rgba.height == m_height)
            return true;
        error = rgba.path + ": expected " + std::to_string(m_width) + " x " + std::to_string(m_height) +
                " pixels, as " + m_m.hungPicture + " has, found " + std::to_string(rgba.width) + " x " +
                std::to_string(rgba.height);
        return false;
    }

    const OrnamentManifest& m_m;
    std::string m_folder;
    PaletteMapper m_mapper;
    std::map<std::string, IndexedPicture> m_read;
    int m_width = 0;
    int m_height = 0;
};

const VariantSpec* Picking(const OrnamentManifest& m, VariantPick pick)
{
    for (const VariantSpec* spec : {&m.variantA, &m.variantB})
        if (spec->pick == pick)
            return spec;
    return nullptr;
}

// The ramps of the colour variant, in the order it names them.
std::vector<std::vector<uint32_t>> RampsOf(const OrnamentManifest& m, const VariantSpec* colours)
{
    std::vector<std::vector<uint32_t>> ramps;
    if (colours == nullptr)
        return ramps;
    for (const std::string& name : colours->items)
        for (const ColourRamp& ramp : m.ramps)
            if (ramp.name == name)
                ramps.push_back(ramp.shades);
    return ramps;
}

bool UsesFirstRamp(const IndexedPicture& picture, int shades)
{
    for (uint8_t c : picture.pixels)
        if (c < shades)
            return true;
    return false;
}

} // namespace

bool BuildOrnamentPictures(const OrnamentManifest& m, const std::string& folder, OrnamentPictures& out,
                           std::string& error)
{
    Builder builder(m, folder);
    const VariantSpec* colours = Picking(m, VariantPick::kColour);
    const VariantSpec* pictures = Picking(m, VariantPick::kPicture);
    const std::vector<std::vector<uint32_t>> ramps = RampsOf(m, colours);
    if (!builder.Mapper().AddRamps(ramps, error)) {
        error = SourceError(m.path, colours->line, "at most 253 shades in all", error);
        return false;
    }
    OrnamentPictures made;
    made.colourCount = static_cast<int>(ramps.size());
    made.shadeCount = ramps.empty() ? 0 : static_cast<int>(ramps[0].size());
    made.mirrored = m.mirrorOnCoin;

    std::vector<std::string> restFiles = pictures ? pictures->items : std::vector<std::string>{m.hungPicture};
    made.pictureLooks = static_cast<int>(restFiles.size());
    std::vector<IndexedPicture> drawnSwing;
    IndexedPicture hung;
    if (!builder.Picture(m.hungPicture, hung, error))
        return false;
    for (const std::string& file : m.swingPictures) {
        IndexedPicture frame;
        if (!builder.Picture(file, frame, error))
            return false;
        drawnSwing.push_back(frame);
    }
    made.width = hung.width;
    made.height = hung.height;
    made.framesPerLook = 1 + static_cast<int>(drawnSwing.empty() ? m.swingLeans.size() : drawnSwing.size());

    std::vector<IndexedPicture> looks;
    for (const std::string& file : restFiles) {
        IndexedPicture rest;
        if (!builder.Picture(file, rest, error))
            return false;
        if (made.colourCount > 0 && !UsesFirstRamp(rest, made.shadeCount)) {
            error = folder + "/" + file + ": expected pixels in the shades of ramp \"" + colours->items[0] +
                    "\", which the variant's colours replace, found none (the variant would change nothing)";
            return false;
        }
        for (int m2 = 0; m2 < (made.mirrored ? 2 : 1); ++m2) {
            const IndexedPicture base = m2 ? Mirror(rest) : rest;
            looks.push_back(base);
            if (drawnSwing.empty()) {
                for (int lean : m.swingLeans)
                    looks.push_back(Lean(base, lean));
            } else {
                for (const IndexedPicture& frame : drawnSwing)
                    looks.push_back(m2 ? Mirror(frame) : frame);
            }
        }
    }
    made.pictures.assign(looks.begin(), looks.begin() + made.framesPerLook); // shown: look 0
    made.pictures.insert(made.pictures.end(), looks.begin(), looks.end());
    made.rgb = builder.Mapper().Rgb();
    out = std::move(made);
    return true;
}
