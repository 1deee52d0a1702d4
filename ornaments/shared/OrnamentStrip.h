// The picture strip of a sample ornament as a host Filmstrip (layout in OrnamentArt.h).
#pragma once

#include "OrnamentArt.h"

class Filmstrip;

// A new strip (ordinary heap, as the host deletes it) with both groups and the palette.
Filmstrip* BuildOrnamentStrip(const OrnamentShape& shape, const void* context);
// Paints every picture of `strip` again, for instance after a variant changed. Pictures beyond
// the strip's layout are left alone.
void RepaintOrnamentStrip(Filmstrip& strip, const OrnamentShape& shape, const void* context);
