// Stand-in host: XDownload::DLLNew, making an object of another toy module by its path.
//
//   DLLNew(type, path, loadIndex) opens the module at `path` (once; it then stays open for
//   the life of the program, since its objects point at its library list), asks it for the
//   load-info record of `loadIndex`, its strip (GetFilmstrip) and the object (GetSprite),
//   gives a sprite its strip and puts it into the scene's list of live sprites, in no area,
//   at its draw point, with a new instance id. The caller moves it into an area.
//   It answers null when the module cannot be opened, lacks one of the four exports, or
//   makes nothing; LastModuleLoadError() then says why. A module that failed to open is
//   tried again on the next call, so a module mended on disk is found later.
//
// Cross build: `path` is a file path given to LoadLibrary. Native build: `path` is looked up
// among the modules the program registered with RegisterNativeModule (ModuleLibrary.h): the
// toys it links (standin/app/LinkedToys.h) and whatever a test adds.
#pragma once

#include <string>

class ToyModule;

// The open module at `path`, opening it if need be; null, with `error` set, when it cannot.
ToyModule* LoadedToyModule(const std::string& path, std::string& error);
// Why the last DLLNew answered null; empty after a DLLNew that made an object.
const std::string& LastModuleLoadError();
