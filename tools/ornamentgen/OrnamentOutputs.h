// The files ornamentgen writes for one ornament NAME into its output folder:
//   BASE.flh, BASE.flm     the strip (layout in OrnamentPictures.h, formats in
//                          shared/formats/StripFormat.h); entries "HungA" (value 7, picture 0)
//                          and "HangingA" (value 6, pictures 1 .. F-1)
//   PALETTE.bmp            the palette (shared/formats/PaletteFormat.h)
//   loadinfo.bin           RCDATA 1003: the one object, Sprite_BASE, with the display name
//   BEVENT_BASE.txt        the banner line: text, then "X 0 0 0 0 -1 -1 -1 -1 -1 -1 0 1 70 0"
//                          TAB-separated, CR LF, and two empty lines
//   SOUNDS_BASE.txt        "Sounds root path=Art\Sprites\Toyz\BASE\Sounds", no clips
//   NAME.rc                the resource script naming the files above and the string table
//   NAME.def               the module's name "NAME.toy" and its four exports by ordinal
//   NAME_design.cpp        the module's OrnamentDesign and its export table kNAMEExports,
//                          which the one generic ornament sprite (ornaments/common) reads
// BASE is the manifest's base name in upper case.
#pragma once

#include <string>

#include "OrnamentManifest.h"
#include "OrnamentPictures.h"

bool WriteOrnamentOutputs(const std::string& toyName, const OrnamentManifest& manifest,
                          const OrnamentPictures& pictures, const std::string& outDir, std::string& error);
