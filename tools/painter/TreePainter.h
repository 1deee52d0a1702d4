// Paints the tree's two pictures from its silhouette. Deterministic: the same silhouette gives
// the same pixels on every machine (integer-seeded generator, no floating point in choices
// beyond exactly representable steps).
#pragma once

#include "IndexedBitmap.h"
#include "Silhouette.h"

constexpr uint8_t kTransparentIndex = 253;

// Texture inside the silhouette's spans, transparent (253) everywhere else.
IndexedPicture PaintMainPicture(const Silhouette& silhouette);

// The put-away miniature: `main` shrunk into x 0..31, y 1..46 of a 33 x 47 picture, with the
// colours kept to indices 10 to 148.
IndexedPicture PaintAwayPicture(const IndexedPicture& main);
