// The scene file: the list of sprites a saved scene re-creates, as plain text.
//
//   yulewood-scene 1
//   shown Play
//   sprite 1 Play 40 20 0 0x00000000 yes yes yes no fir dist/Yulewood.toy
//   end 1 9f3a0c12
//
// Line 1 names the format and its version. "shown" names the area shown when the scene was
// saved. Each "sprite" line holds, in order: instance id, area, draw point x and y, load index,
// flags word (hex), physical, saveable, grabable, shelved (yes/no), the script label ("-" for
// none) and the module path, which runs to the end of the line and may hold blanks. The last
// line counts the sprite lines and carries the CRC-32 (as in zip) of every byte before it, so a
// file cut short or altered is refused rather than half loaded. Lines end in LF.
//
// The instance data the sprites keep for themselves is not here: it lives in the host's
// instance-data store, saved in its own file beside this one.
#pragma once

#include <cstdint>
#include <string>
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
    std::string label; // empty when the script gave it none
    std::string modulePath;
};

struct SavedScene {
    std::string shownArea;
    std::vector<SavedSprite> sprites;
};

// Where a scene file is damaged: line, what was expected there, what was found.
struct SceneFileError {
    int line = 0;
    std::string expected;
    std::string found;
};

uint32_t Crc32(const std::string& bytes);

std::string FormatSceneFile(const SavedScene& scene);
// False, with `error` set, when `text` is not a whole, undamaged scene file.
bool ParseSceneFile(const std::string& text, SavedScene& scene, SceneFileError& error);

// Writes `scene` to a temporary file beside `path`, then puts it in place of `path` in one
// step; an old file at `path` stays untouched when anything fails. "" or the reason.
std::string WriteSceneFile(const std::string& path, const SavedScene& scene);
// Reads the scene at `path`. False, with `error` set (line 0: the file could not be read).
bool ReadSceneFile(const std::string& path, SavedScene& scene, SceneFileError& error);
