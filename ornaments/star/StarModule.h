// The star module: the sample ornaments' module functions for the star's sprite. The cross
// build exports them by name with C linkage (StarExports_win32.cpp, Star.def); natively the
// stand-in's module table calls them. Its strip shows the first colour and form as stored.
#pragma once

#include "OrnamentModule.h"
#include "StarSprite.h"

namespace star {

using Module = OrnamentModule<Sprite_Star_X1>;

inline constexpr auto& GetDLLVersion = Module::GetDLLVersion;
inline constexpr auto& GetLoadInfo = Module::GetLoadInfo;
inline constexpr auto& GetFilmstrip = Module::GetFilmstrip;
inline constexpr auto& GetSprite = Module::GetSprite;

} // namespace star
