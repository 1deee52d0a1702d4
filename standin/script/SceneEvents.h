// What just happened in the scene, in words, for the play window's status line and its log.
//
// Two looks at the scene (its live sprites, before and after one command or frame) and the
// clips played in between are compared:
//   hung       an ornament that hung on nothing now hangs on a tree;
//   re-dropped a hung ornament was let go of and hangs on the tree again (at its new place);
//   bounced    a dropped ornament hangs on nothing and was sent off at speed (30 or 50);
//   released   a hung ornament hangs on nothing any more;
//   anchored, freed   a sprite of the shown area that is no ornament (a tree) became
//              anchored (neither physical nor grabbable) or free, while the same area stayed
//              shown;
//   parked in Limbo, back   ornaments that moved into "Limbo", or out of it;
//   added      sprites that appeared hanging on nothing (made, opened);
//   restored   ornaments that appeared already hanging on a tree;
//   variant values   an ornament's values changed;
//   put on the shelf, took off the shelf   a sprite went onto the shelf or came off it (a
//              tree shelved takes its ornament sprites with it);
//   deleted    a sprite that went away (a tree takes its ornaments with it), unless the
//              scene as a whole was replaced (closed, saved, opened);
//   showing    the area shown changed;
//   clips      which sprite played which clip, and its pan.
#pragma once

#include <string>
#include <vector>

#include "SceneDriver.h"

struct SceneLook {
    std::vector<SpriteFacts> sprites;
    std::string shownArea;
};

// `dropped` is the instance id of the sprite let go of in between, 0 when none; `replaced`: the
// scene was closed or another opened in between, so sprites that went away were not deleted.
std::vector<std::string> DescribeChanges(const SceneLook& before, const SceneLook& after, int dropped,
                                         const std::vector<ClipFact>& clipsPlayed, bool replaced = false);

// What a save leaves behind, in words: "not saved: the released Bauble #3 on the floor is not
// saveable"; "" when every sprite is saved or brought back by its tree.
std::string DescribeUnsaved(const std::vector<SpriteFacts>& sprites);

// "Bauble #3", "Yulewood #1": the module's file name without its folder and extension, and the id.
std::string SpriteTitle(const SpriteFacts& sprite);
