// The scene file: the list of sprites a saved scene re-creates and the instance data they keep
// for themselves, as plain text, in one file, so that a save replaces both in one step.
//
//   yulewood-scene 2
//   shown Play
//   sprite 1 Play 40 20 0 0x00000000 yes yes yes no 2=63,6=3 fir dist/Yulewood.toy
//   data 40
//   595744460100000001000000...
//   end 1 9f3a0c12
//
// Line 1 names the format and its version. "shown" names the area shown when the scene was
// saved ("-": none). Each "sprite" line holds, in order: instance id, area, draw point x and y,
// load index, flags word (hex), physical, saveable, grabable, shelved (yes/no), the adjective
// values that are not 0 ("INDEX=VALUE" joined by commas, "-" for none), the script label ("-"
// for none) and the module path, which runs to the end of the line and may hold blanks. "data N" is followed by the N bytes of the instance-data store as a data file holds
// them (DataFileStore.h), in lower-case hex, 32 bytes a line. The last line counts the sprite
// lines and carries the CRC-32 (as in zip) of every byte before it, so a file cut short or
// altered is refused rather than half loaded. Lines end in LF; no line holds a control byte.
//
// Names must read back as they were written: area names and labels are one word of printable
// ASCII other than "-", a module path has no control bytes and does not begin with a blank.
// The writer refuses anything else.
//
// Version 1 had no adjective values and no "data" block: its instance data is in a data file of
// its own beside it, PATH.data. Such files are still read; they are never written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "HostTypes.h"

struct SavedSprite {
    int instanceId = 0;
    std::string area;
    XPoint drawPoint{0, 0};
    int loadIndex = 0;
    uint32_t flags = 0;
    bool physical = false;
    bool saveable = false;
    bool grabable = false;
    bool shelved = false;
    // Adjective index and value, for those that are not 0, by index; a file of version 1 has
    // none, and its sprites keep the values they are made with.
    std::vector<std::pair<int, int32_t>> adjectives;
    std::string label; // empty when the script gave it none
    std::string modulePath;
};

struct SavedScene {
    std::string shownArea;
    std::vector<SavedSprite> sprites;
    // The instance-data store as a data file holds it. A version 1 file has none here.
    bool hasInstanceData = false;
    std::vector<uint8_t> instanceData;
};

// The biggest scene file the reader takes in.
constexpr std::size_t kMaxSceneFileBytes = 64u * 1024u * 1024u;

// Where a scene file is damaged: line, what was expected there, what was found.
struct SceneFileError {
    int line = 0;
    std::string expected;
    std::string found;
};

uint32_t Crc32(const std::string& bytes);

// "" when every name of `scene` can be written so that it reads back, else which one cannot.
std::string SceneNameProblem(const SavedScene& scene);
// The file's text; only for a scene whose names pass SceneNameProblem.
std::string FormatSceneFile(const SavedScene& scene);
// False, with `error` set, when `text` is not a whole, undamaged scene file.
bool ParseSceneFile(const std::string& text, SavedScene& scene, SceneFileError& error);

// Writes `scene` in place of `path` in one step (FileReplace.h): an old file at `path` stays
// untouched when anything fails. "" or the reason.
std::string WriteSceneFile(const std::string& path, const SavedScene& scene);
// Reads the scene at `path`. False, with `error` set (line 0: the file could not be read).
bool ReadSceneFile(const std::string& path, SavedScene& scene, SceneFileError& error);
