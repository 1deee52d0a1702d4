// The palette resource: the bitmap of formats/PaletteFormat.h carrying the palette source's
// 256 colours.
#include "Generators.h"

#include "FileBytes.h"
#include "TextSource.h"
#include "formats/PaletteFormat.h"

bool WritePaletteBitmap(const std::string& palettePath, const std::string& outPath, std::string& error) {
    Palette palette;
    if (!ReadPaletteSource(palettePath, palette, error)) return false;
    std::vector<uint8_t> rgb;
    for (const Rgb& colour : palette) rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
    return WriteFileBytes(outPath, EncodePaletteBitmap(rgb), error);
}
