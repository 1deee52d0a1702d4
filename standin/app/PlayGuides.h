// The play window's guides, drawn over a picture of the scene: every sprite's rectangle in the
// shown area, and each tree's branch area, where a dropped ornament hangs: within 6 pixels of
// the tree's drawn outline, above its row 420 (the trunk and stand below do not count). The
// area is worked out from the tree's current picture, the one its outline table is made from.
#pragma once

#include "SceneRenderer.h"

void DrawGuides(Canvas& canvas);
