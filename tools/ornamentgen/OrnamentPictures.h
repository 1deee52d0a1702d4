// Every picture an ornament module carries, made from its manifest and PNG files.
//
// The strip holds F = 1 + (frames of "HangingA") pictures that the host plays, then the same
// F pictures once for every look the variants can choose, look by look:
//   pictures 0 .. F-1         shown: "HungA" is picture 0, "HangingA" pictures 1 .. F-1;
//                             the sprite copies its current look here (first: look 0)
//   look k at F + k x F       its hung picture, then its "HangingA" frames
// Look k = picture p x M + m, for the picture p a picture variant picks (0 when none) and
// m = 1 for the mirrored look when the coin flip mirrors (M = 2), else m = 0 (M = 1). Colour
// variants are not looks: the sprite recolours while copying, taking palette slot s of ramp 0
// (the ramp the colour variant's value 0 picks: the first its line names) to slot
// s + ramp x shades.
//
// A swing frame made from a hung picture leans it sideways, the top row kept in place: row y
// of frame moves by floor(lean x y / (height - 1)) pixels, what moves out is cut off and what
// opens up is transparent.
#pragma once

#include <string>
#include <vector>

#include "OrnamentManifest.h"
#include "PaletteMapper.h"

struct OrnamentPictures {
    int width = 0;
    int height = 0;
    int framesPerLook = 0;
    int pictureLooks = 1;  // pictures a picture variant chooses among
    bool mirrored = false; // every picture look also mirrored
    int colourCount = 0;   // ramps a colour variant chooses among (0: none)
    int shadeCount = 0;
    std::vector<IndexedPicture> pictures; // as above
    std::vector<uint8_t> rgb;             // the palette, 256 x (red, green, blue)
    std::vector<std::string> warnings;    // "FILE: warning: ..." for what is made, but not as drawn
};

// Reads the manifest's pictures from `folder` and makes every picture. False, with the
// message in `error` ("FILE: ..." or "FILE:LINE: ..."), on the first fault; a picture that is
// missing is named with the manifest line that asks for it.
bool BuildOrnamentPictures(const OrnamentManifest& manifest, const std::string& folder, OrnamentPictures& out,
                           std::string& error);
