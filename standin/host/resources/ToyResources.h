// Stand-in host: reading a toy's resources.
//
// The host's own readers (XDownload::GetDefaultLoadInfoFromDLL, XDownload::GetFilmstripFromDLL,
// BannerAble::GetBannerDataFromFile) and the stand-in's extra ones below all go through
// FindToyResource, which is the one platform piece: on Windows it asks the module handle that
// the library list carries (or opens the module at its path as data), natively it looks in the
// in-memory table of ToyResourcesNative.h. The bytes are the same either way.
//
// Resource names follow one rule: the class name less a leading "Sprite_", upper-cased, is the
// base of the toy's strip and text names ("Sprite_Yulewood_X1" -> "YULEWOOD_X1",
// "BEVENT_YULEWOOD_X1", "SOUNDS_YULEWOOD_X1"); the palette is always "PALETTE".
//
// Strips: FLH and FLM of the same name, in the layout of shared/formats/StripFormat.h. An entry
// plays the run of pictures its header entry gives, so a toy whose entries all show one
// picture stores 0 and 0 for the run. The load-info record and the palette are those of
// shared/formats/ too; the text records are read here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "HostTypes.h"

class Filmstrip;

// Copies resource `name` of type `type` out of the module the list names. Numeric types and
// names are written "#10", "#1003". False when the module or the resource is missing.
bool FindToyResource(const XLibraryList* libraries, const char* type, const char* name, std::vector<uint8_t>& out);

// The base of a toy's resource names: "Sprite_Yulewood_X1" -> "YULEWOOD_X1".
std::string ToyResourceBaseName(const char* className);

// Builds a strip from the FLH/FLM pair `stripName` and the module's PALETTE (no palette leaves
// m_palette empty). Null when either part is missing or malformed. The caller owns the strip.
Filmstrip* BuildFilmstripFromDLL(const std::string& stripName, const XLibraryList* libraries);

// The put-away picture: the strip named after the class with "_AWAY" added, or null. A host
// gives it to the sprite as AlpoSprite::m_awayFilmstrip.
Filmstrip* GetAwayFilmstripFromDLL(const char* className, const XLibraryList* libraries);

// The sounds list "SOUNDS_<base>": the folder the clips live in and the clip file names, in
// list order (the order the toy's sound indices count).
struct SoundsList {
    std::string rootPath;
    std::vector<std::string> clips;
};
bool GetSoundsListFromDLL(const char* className, const XLibraryList* libraries, SoundsList& out);
