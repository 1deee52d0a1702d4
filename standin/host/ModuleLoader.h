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
// in the table of modules linked into the program (ModuleLoader_native.cpp: "Bauble.toy" and
// "Star.toy"), to which tests add their own with RegisterNativeModule (ModuleLibrary.h).
#pragma once

#include <string>

class ToyModule;

// The open module at `path`, opening it if need be; null, with `error` set, when it cannot.
ToyModule* LoadedToyModule(const std::string& path, std::string& error);
// Why the last DLLNew answered null; empty after a DLLNew that made an object.
const std::string& LastModuleLoadError();

// The modules built into this program (nothing on Windows, where modules are files); made
// known to the module library the first time a module is looked up.
void RegisterBuiltInToyModules();
