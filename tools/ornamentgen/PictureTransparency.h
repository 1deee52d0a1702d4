// What a picture's alpha channel becomes in a toy, whose pixels are either opaque or
// transparent (alpha below 128), and what in it the toy maker should hear about.
#pragma once

#include <string>

#include "PngPicture.h"

// False, with "FILE: ..." in `error`, when no pixel is transparent: a picture exported
// without its alpha channel, or over a background, would hang as an opaque box.
bool CheckSomeTransparency(const RgbaPicture& picture, std::string& error);
// "FILE: warning: ..." when pixels are partly transparent (alpha 1 to 254), as anti-aliased
// edges are: their count, one of them, and what becomes of them; "" when there are none.
std::string PartlyTransparentWarning(const RgbaPicture& picture);
