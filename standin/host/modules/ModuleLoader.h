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
// A module is known by its path (what sprites carry as m_modulePath and trees save in their
// records) and loaded from a file: the file at that path, or the one SetModuleFile named for it,
// so that a host can load a copy of the file (a version of its own, ToyReload.h) while the build
// overwrites the original, and load another copy later under the same path.
//
// Cross build: `path` is a file path given to LoadLibrary. Native build: `path` is looked up
// among the modules the program registered with RegisterNativeModule (ModuleLibrary.h): the
// toys it links (standin/app/LinkedToys.h) and whatever a test adds.
#pragma once

#include <string>

class ToyModule;

// The open module at `path`, opening it if need be; null, with `error` set, when it cannot.
ToyModule* LoadedToyModule(const std::string& path, std::string& error);
// The file the module known by `path` is loaded from, the next time it is opened ("" puts back
// `path` itself). A module open now stays as it is until CloseToyModule.
void SetModuleFile(const std::string& path, const std::string& file);
const std::string& ModuleFile(const std::string& path);
// Closes the open module known by `path` (nothing when none is open). Every object made from it
// must be gone: they point at its library list, and their code is in it.
void CloseToyModule(const std::string& path);
// The open module known by `path`, or null; opens nothing.
ToyModule* OpenToyModule(const std::string& path);
// Why the last DLLNew answered null; empty after a DLLNew that made an object.
const std::string& LastModuleLoadError();
