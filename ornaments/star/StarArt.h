// The star's look: a pointed star on a string, in one of six colours and three shapes, tilted
// a little to one side or, mirrored, to the other.
#pragma once

#include <cstdint>

#include "OrnamentArt.h"

enum StarForm : int {
    kStarFivePoints = 0,
    kStarSixPoints = 1,
    kStarEightPoints = 2,
};
constexpr int kStarFormCount = 3;

struct StarLook {
    int colour;    // 0..5, see ColourOfVariant
    int form;      // a StarForm
    bool mirrored; // tilted to the left instead of the right
};

// Maps any variant value onto one of the three forms.
int FormOfVariant(int32_t value);

extern const OrnamentShape kStarShape;
