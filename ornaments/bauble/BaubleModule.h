// The bauble module: the sample ornaments' module functions for the bauble's sprite. The cross
// build exports them by name with C linkage (BaubleExports_win32.cpp, Bauble.def); natively
// the stand-in's module table calls them. Its strip shows the first colour as stored.
#pragma once

#include "BaubleSprite.h"
#include "OrnamentModule.h"

namespace bauble {

using Module = OrnamentModule<Sprite_Bauble_X1>;

inline constexpr auto& GetDLLVersion = Module::GetDLLVersion;
inline constexpr auto& GetLoadInfo = Module::GetLoadInfo;
inline constexpr auto& GetFilmstrip = Module::GetFilmstrip;
inline constexpr auto& GetSprite = Module::GetSprite;

} // namespace bauble
