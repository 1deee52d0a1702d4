// What an ornament made from pictures shows for its variant values: the design that
// ornamentgen writes for each ornament folder (NAME_design.cpp) and the one generic sprite,
// DataOrnament, reads.
//
// The sprite's strip holds F = framesPerLook pictures that the host plays ("HungA" is picture
// 0, "HangingA" pictures 1 .. F-1), then F pictures for every look, look k at F + k x F. Look
// k = p x M + m: p the picture a picture variant picks (0 when none), m 1 when the coin flip
// mirrors and the tree has flipped it (M = 2 when the coin flip mirrors, else 1). Showing a
// look copies its F pictures over the first F, taking each palette index s below shadeCount
// (the shades of ramp 0) to s + ramp x shadeCount when a colour variant picks a ramp.
// A value v picks ((v mod n) + n) mod n among n ramps or pictures.
#pragma once

#include <cstdint>

enum class VariantChoice : int32_t {
    kNothing, // kept and given back, but shows nothing
    kColour,  // picks a colour ramp
    kPicture, // picks a picture
};

struct OrnamentDesign {
    const char* className; // "Sprite_" + base name
    const char* storeName; // what its entries in the instance-data store begin with
    int32_t kind;          // 62 or 64
    VariantChoice variantA;
    VariantChoice variantB;
    int32_t colourCount;  // ramps a colour variant picks among
    int32_t shadeCount;   // palette slots per ramp
    int32_t pictureCount; // pictures a picture variant picks among (1 when none does)
    bool mirrorOnCoinFlip;
    int32_t framesPerLook;
};
