// The scene of the frame benchmarks: one tree with `ornaments` baubles hung on it, among
// `live` live sprites in all, the tree and its ornaments at the front, in the middle or at
// the back of the host's front-to-back list. The other sprites are plain host sprites that
// stand still; the ornaments sit just in front of the tree, where z-fixing keeps them.
#pragma once

#include <cstddef>

class Sprite_Yulewood_X1;

enum class TreePlace { kFront, kMiddle, kBack };

struct SceneShape {
    int ornaments;
    int live;
    TreePlace place;

    bool operator==(const SceneShape& other) const {
        return ornaments == other.ornaments && live == other.live && place == other.place;
    }
};

// Builds the scene, or keeps the one built last when it has this shape and is still intact
// (building one of 10,000 sprites takes a while). Null when the shape cannot be built: fewer
// live sprites than the tree and its ornaments, or ornaments that did not stay on the tree.
Sprite_Yulewood_X1* DecoratedScene(const SceneShape& shape);

// Closes the scene and forgets what its tree saved.
void EndDecoratedScene();

const char* TreePlaceName(TreePlace place);
