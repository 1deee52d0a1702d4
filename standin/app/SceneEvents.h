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
//   added      sprites that appeared hanging on nothing (made, taken out, opened);
//   restored   ornaments that appeared already hanging on a tree;
//   clips      which sprite played which clip, and its pan.
#pragma once

#include <string>
#include <vector>

#include "SceneDriver.h"

struct SceneLook {
    std::vector<SpriteFacts> sprites;
    std::string shownArea;
};

// `dropped` is the instance id of the sprite let go of in between, 0 when none.
std::vector<std::string> DescribeChanges(const SceneLook& before, const SceneLook& after, int dropped,
                                         const std::vector<ClipFact>& clipsPlayed);

// "Bauble #3", "Yulewood #1": the module's file name without its folder and extension, and the id.
std::string SpriteTitle(const SpriteFacts& sprite);
