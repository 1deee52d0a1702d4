// The manifest of an ornament folder, ornaments/NAME/ornament.txt: what the toy is and which
// pictures make it. One statement a line, words split at blanks; a word beginning with '#'
// starts a comment, unless only hexadecimal digits follow (a colour, #RRGGBB):
//
//   base Bauble_X1                    the base name: class Sprite_Bauble_X1, resources
//                                     BAUBLE_X1, BEVENT_BAUBLE_X1, ... (letters, digits, '_',
//                                     an ASCII letter first, at most 24 characters)
//   name Bauble                       the display name (at most 31 printable ASCII
//                                     characters); also the
//                                     prefix of its entries in the host's instance-data store
//   kind 62                           62: one variant value; 64: two
//   banner A glass bauble for the tree   the banner text (printable ASCII)
//   HungA picture hung.png            the ornament at rest: group "HungA", one frame
//   HangingA swing 2 4 2 0 -2 -4 -2 0 group "HangingA": one frame per number, the hung
//                                     picture leaning that many pixels sideways at its lowest
//                                     row, the hook kept in place (the default when absent)
//   HangingA pictures s1.png s2.png   or: the frames drawn, one picture a frame (repeat a
//                                     picture to hold it longer)
//   ramp red #6E0A14 #AA141E ...      a colour ramp: its shades, darkest first; every ramp
//                                     has as many shades
//   variant A colours red gold blue   variant A picks a ramp, value v ramp v mod their count:
//                                     pixels painted in the shades of the ramp value 0 picks
//                                     (the first this line names, here red) take the same
//                                     shade of the ramp picked
//   variant B pictures a.png b.png    variant B picks a picture instead of the hung one
//                                     (the first must be the hung picture), v mod the count
//   coin mirror                       kind 64: the tree's coin flip (m_coinFlip -1) mirrors it
//
// Only one variant may pick colours; kind 62 has variant A only. Picture files are PNG files
// in the folder itself: a plain file name, no folders. The file is ASCII text (a UTF-8
// byte-order mark at its start, as some editors write, is skipped).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class VariantPick { kNothing, kColour, kPicture };

struct ColourRamp {
    std::string name;
    std::vector<uint32_t> shades; // 0xRRGGBB, darkest first
    int line;
};

struct VariantSpec {
    VariantPick pick = VariantPick::kNothing;
    std::vector<std::string> items; // ramp names or picture files
    int line = 0;
};

struct OrnamentManifest {
    std::string path; // of the manifest, for messages
    std::string base;
    std::string name;
    int kind = 0;
    std::string banner;
    std::string hungPicture;
    int hungLine = 0;
    std::vector<int> swingLeans;            // HangingA made from the hung picture
    std::vector<std::string> swingPictures; // or HangingA drawn
    int swingLine = 0;
    std::vector<ColourRamp> ramps;
    VariantSpec variantA;
    VariantSpec variantB;
    bool mirrorOnCoin = false;
};

// The frames of "HangingA" when the manifest names none: a short swing, leaning right, back,
// left and back.
const std::vector<int>& DefaultSwingLeans();

// Reads and checks the manifest at `path`. False, with `error` as "FILE:LINE: expected ...,
// found ...", on the first fault.
bool ReadOrnamentManifest(const std::string& path, OrnamentManifest& manifest, std::string& error);
// Whether `name` is a valid folder and toy name: an ASCII letter, then ASCII letters and
// digits, at most 16 characters.
bool IsValidToyName(const std::string& name);
