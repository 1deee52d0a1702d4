// The toy box: every object of every toy module the window was given, as the shelf band
// offers them to be dragged out into the scene.
//
// An object is listed with its display name and an icon: its put-away picture when the toy
// has one ("<base>_AWAY"), else the first picture of its own strip, the one the module's
// GetFilmstrip gives the host. Its size is that of its own first picture, so that a sprite
// made from it can be put under the cursor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SceneRenderer.h"

class Filmstrip;

struct ToyBoxEntry {
    std::string modulePath;
    int loadIndex = 0;
    std::string name;                // the module's display name for the object
    std::shared_ptr<Filmstrip> icon; // null when the toy has no picture at all
    int width = 0;                   // of the object's own first picture
    int height = 0;
    XRect slot{0, 0, 0, 0}; // where the band shows it (LayOutToyBox)
};

// Lists the objects of each module path in turn. A module that cannot be opened adds a line to
// `problems` and nothing to the box.
std::vector<ToyBoxEntry> ReadToyBox(const std::vector<std::string>& modulePaths, std::vector<std::string>& problems);

// Gives each entry a square slot in the band (top `bandTop`, height `bandHeight`), right to
// left from the band's right edge, so the shelf's own sprites keep the left.
void LayOutToyBox(std::vector<ToyBoxEntry>& box, int bandTop, int bandHeight, int bandWidth);

// The strip at the bottom of a slot where the window writes the entry's name.
constexpr int kToyBoxLabelHeight = 14;

// Draws every entry's icon into its slot above the name strip, scaled down to fit and centred,
// and darkens the name strip so that white text reads on it.
void DrawToyBox(Canvas& canvas, const std::vector<ToyBoxEntry>& box);

// The entry whose slot holds `point`, or null.
const ToyBoxEntry* ToyBoxEntryAt(const std::vector<ToyBoxEntry>& box, XPoint point);
