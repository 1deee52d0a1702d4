// Pictures for toy makers to look at: each strip picture as a PNG in the palette's colours with
// the transparent index see-through, and the palette as a 16 x 16 swatch.
#pragma once

#include <string>
#include <vector>

#include "Checks.h"

namespace toyinspect {

// Writes into `dir` (which must exist) NAME.png per strip of one picture, NAME-<n>.png per
// picture otherwise, and PALETTE.png; returns the files written, and reports the ones that
// could not be. NAME is the strip's name made safe (PreviewStem), so every file lands in
// `dir`; a name taken already gets "~2", "~3", ... added.
std::vector<std::string> WritePreviews(const std::vector<Strip>& strips, const PaletteColours& palette,
                                       const std::string& dir, Report& report);

// A strip name as a file name: letters, digits, '_' and '-' are kept, any other character
// becomes '_' (so "../X" gives "___X"), at most 64 characters; an empty name gives "_".
std::string PreviewStem(const std::string& stripName);

// RGBA pixels of one picture: colour from the palette, alpha 0 for index 253.
std::vector<uint8_t> PictureRgba(const StripPicture& picture, const PaletteColours& palette);

} // namespace toyinspect
