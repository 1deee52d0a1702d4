// The palette resource is a complete bitmap file of one pixel (index 0) whose colour table is
// the palette: 14 + 40 + 1024 + 4 = 1082 bytes. The layout is IndexedBitmap.h's.
#include "Generators.h"

#include "FileBytes.h"
#include "IndexedBitmap.h"
#include "TextSource.h"

bool WritePaletteBitmap(const std::string& palettePath, const std::string& outPath, std::string& error) {
    Palette palette;
    if (!ReadPaletteSource(palettePath, palette, error)) return false;
    IndexedPicture dot;
    dot.width = 1;
    dot.height = 1;
    dot.pixels = {0};
    return WriteFileBytes(outPath, EncodeIndexedBmp(dot, palette), error);
}
