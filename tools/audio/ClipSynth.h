// Renders a clip recipe (ClipRecipe.h) to 16-bit samples at 22050 per second.
//
// Every voice starts with a short attack and dies away exponentially; the whole clip fades to
// silence over its last 60 ms and is scaled so that its loudest sample sits at the recipe's
// peak. The result depends only on the recipe: no clock, no global random state.
#pragma once

#include <cstdint>
#include <vector>

#include "ClipRecipe.h"

namespace synth {

std::vector<int16_t> Render(const Recipe& recipe);

} // namespace synth
