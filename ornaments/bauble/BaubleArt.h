// The bauble's look: a glass ball under a gold cap, in one of six colours.
#pragma once

#include <cstdint>

#include "OrnamentArt.h"

struct BaubleLook {
    int colour; // 0..5, see ColourOfVariant
};

extern const OrnamentShape kBaubleShape;
