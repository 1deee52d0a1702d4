// The status line's words for what changed; see SceneEvents.h.
#include "SceneEvents.h"

#include <map>

#include "OrnamentToy.h"
#include "Scene.h"

namespace {

constexpr double kBounceSpeed = 20.0; // gravity alone gives 1 a frame; a bounce starts at 30 or 50

// The pointer leads into `sprites` and is good only while that vector is unchanged. Callers also
// compare such pointers for identity, which works only when both come from the same vector.
const SpriteFacts* Find(const std::vector<SpriteFacts>& sprites, int id) {
    for (const SpriteFacts& s : sprites)
        if (s.instanceId == id) return &s;
    return nullptr;
}

// The tree an ornament hangs on: the sprite it is z-fixed in front of, or null. (The partner's
// kind code is not asked: a tree made again from a saved scene has not set it.)
const SpriteFacts* TreeOf(const SpriteFacts& sprite, const std::vector<SpriteFacts>& all) {
    if (!sprite.ornament || sprite.zFixPartner < 0 || sprite.zFixMode != kZFixInFront) return nullptr;
    return Find(all, sprite.zFixPartner);
}

// Only anchoring makes a tree not physical, and the host never changes it; whether the tree is
// grabbable also follows the cursor and the area shown (a tree out of sight makes itself
// grabbable), so it says nothing of anchoring.
bool Anchored(const SpriteFacts& tree) { return !tree.physical; }

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

std::string VariantWords(const SpriteFacts& o) {
    // A star is the one kind whose second variant value is told.
    if (o.kindCode == kKindStar)
        return SpriteTitle(o) + ": variant values " + std::to_string(o.variantA) + " " + std::to_string(o.variantB);
    return SpriteTitle(o) + ": variant value " + std::to_string(o.variantA);
}

// "Bauble #3", "Bauble #3 and Star #4", "Bauble #3, Star #4 and Star #5".
std::string Listed(const std::vector<std::string>& titles) {
    std::string text;
    for (std::size_t i = 0; i < titles.size(); ++i)
        text += (i == 0 ? "" : i + 1 == titles.size() ? " and " : ", ") + titles[i];
    return text;
}

std::string PanWords(int pan) {
    if (pan < 0) return "panned left (" + std::to_string(pan) + ")";
    if (pan > 0) return "panned right (" + std::to_string(pan) + ")";
    return "in the middle";
}

} // namespace

// Builds the name from the module path and the instance id: "dist/Yulewood.toy" with id 1 gives
// "Yulewood #1". Either kind of slash ends the folder part.
std::string SpriteTitle(const SpriteFacts& sprite) {
    std::string name = sprite.modulePath;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // A dot in first place is kept, as cutting there would leave no name.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    if (name.empty()) name = "sprite";
    return name + " #" + std::to_string(sprite.instanceId);
}

// Compares two looks at the scene, matching sprites by instance id, and returns one phrase per
// event. `dropped` is the id of the sprite just let go; it separates a drop from other changes.
// `replaced` suppresses the area change and the deletions, since the earlier sprites then belong
// to another scene. Events of single sprites come first, then deletions, the summed counts and the
// clips.
std::vector<std::string> DescribeChanges(const SceneLook& before, const SceneLook& after, int dropped,
                                         const std::vector<ClipFact>& clipsPlayed, bool replaced) {
    std::vector<std::string> events;
    std::map<int, int> restored; // tree id -> ornaments that came back on it
    int parked = 0, back = 0;
    std::vector<std::string> added;
    const bool sameView = before.shownArea == after.shownArea;
    if (!sameView && !replaced && !after.shownArea.empty()) events.push_back("showing " + after.shownArea);
    for (const SpriteFacts& now : after.sprites) {
        const SpriteFacts* was = Find(before.sprites, now.instanceId);
        // A new sprite hanging on a tree is left out here and counted under `restored` below.
        if (!was && !TreeOf(now, after.sprites)) added.push_back(SpriteTitle(now));
        if (was && !was->shelved && now.shelved) {
            int taken = 0; // a shelved tree's hung ornaments go, their records stay
            // `was` points into before.sprites, so the tree must be looked up in that same list
            // for the comparison to hold.
            for (const SpriteFacts& o : before.sprites)
                if (TreeOf(o, before.sprites) == was && !Find(after.sprites, o.instanceId)) ++taken;
            events.push_back("put " + SpriteTitle(now) + " on the shelf" +
                             (taken ? " (its " + Plural(taken, "ornament", "ornaments") + " with it)" : ""));
        }
        if (was && was->shelved && !now.shelved) events.push_back("took " + SpriteTitle(now) + " off the shelf");
        if (!now.ornament) {
            // Anchoring is compared only while the same area stays shown and the sprite stays in
            // it; a change that comes with a change of view is not reported. The steps after this
            // block are for ornaments alone.
            if (was && sameView && now.area == after.shownArea && was->area == now.area &&
                Anchored(*was) != Anchored(now))
                events.push_back((Anchored(now) ? "anchored " : "freed ") + SpriteTitle(now));
            continue;
        }
        const SpriteFacts* treeNow = TreeOf(now, after.sprites);
        if (!was) {
            if (treeNow) ++restored[treeNow->instanceId];
            continue;
        }
        if (was->variantA != now.variantA || was->variantB != now.variantB) events.push_back(VariantWords(now));
        if (was->area != "Limbo" && now.area == "Limbo") ++parked;
        // An empty area name means the ornament is in no area, which does not count as coming
        // back.
        if (was->area == "Limbo" && now.area != "Limbo" && !now.area.empty()) ++back;
        const SpriteFacts* treeWas = TreeOf(*was, before.sprites);
        const bool letGo = now.instanceId == dropped;
        // The order of these cases matters, as the first that fits is the only one told. An
        // ornament that stays hung without having been let go gives no event.
        if (!treeWas && treeNow) {
            events.push_back("hung " + SpriteTitle(now) + " on " + SpriteTitle(*treeNow));
        } else if (treeWas && treeNow && letGo) {
            // The two trees are not compared, so a drop from one tree straight onto another also
            // reads as re-dropped, with the new tree named.
            events.push_back("re-dropped " + SpriteTitle(now) + " on " + SpriteTitle(*treeNow));
        } else if (!treeNow && letGo && now.speed >= kBounceSpeed) {
            // Must come before the plain release: an ornament taken from a tree and let go at
            // speed 30 has also left its tree, and would otherwise be told as dropped off the
            // branches. A loose ornament let go at speed 5 fits no case and gives no event.
            events.push_back((treeWas ? "released and bounced " : "bounced ") + SpriteTitle(now) +
                             " off a hung ornament");
        } else if (treeWas && !treeNow) {
            events.push_back("released " + SpriteTitle(now) +
                             (letGo ? ": dropped off the branches" : ": pulled off the branches"));
        }
    }
    if (!replaced) {
        // Gone: a tree's hung ornaments go with it, and with it onto the shelf (said above).
        for (const SpriteFacts& was : before.sprites) {
            if (Find(after.sprites, was.instanceId)) continue;
            // Hung ornaments are left to the count below or to the next loop, so that deleting a
            // tree with three ornaments gives one event, not four.
            const SpriteFacts* tree = TreeOf(was, before.sprites);
            if (tree) continue;
            int with = 0;
            for (const SpriteFacts& o : before.sprites)
                if (TreeOf(o, before.sprites) == &was && !Find(after.sprites, o.instanceId)) ++with;
            events.push_back("deleted " + SpriteTitle(was) +
                             (with ? " and its " + Plural(with, "ornament", "ornaments") : ""));
        }
        for (const SpriteFacts& was : before.sprites) {
            const SpriteFacts* tree = TreeOf(was, before.sprites);
            // Leaves the hung ornaments that are gone while their tree is still there; those whose
            // tree went too were counted with it above.
            if (Find(after.sprites, was.instanceId) || !tree || !Find(after.sprites, tree->instanceId)) continue;
            const SpriteFacts* treeNow = Find(after.sprites, tree->instanceId);
            // A tree that was off the shelf before and is on it now took its ornaments along,
            // which the shelf event has told. In the other cases, a tree off the shelf now or
            // already on it before, the ornament was deleted by itself.
            if (!treeNow->shelved || tree->shelved) events.push_back("deleted " + SpriteTitle(was));
        }
    }
    if (added.size() == 1) events.push_back("added " + added[0]);
    // Several new sprites are summed up, as in "added 3 sprites", to keep the status line short.
    if (added.size() > 1) events.push_back("added " + Plural(static_cast<int>(added.size()), "sprite", "sprites"));
    for (const auto& tree : restored) {
        // Never null: the ids in `restored` were taken from trees found in after.sprites.
        const SpriteFacts* t = Find(after.sprites, tree.first);
        events.push_back("restored " + Plural(tree.second, "ornament", "ornaments") + " on " + SpriteTitle(*t));
    }
    if (parked > 0) events.push_back("parked " + Plural(parked, "ornament", "ornaments") + " in Limbo");
    if (back > 0) events.push_back("brought " + Plural(back, "ornament", "ornaments") + " back from Limbo");
    for (const ClipFact& clip : clipsPlayed) {
        // The sprite may be gone by the time of the later look, and then only its id is left to
        // name it.
        const SpriteFacts* who = Find(after.sprites, clip.spriteId);
        const std::string title = who ? SpriteTitle(*who) : "sprite #" + std::to_string(clip.spriteId);
        events.push_back(title + " played " + (clip.clip.empty() ? std::string("a clip it does not have") : clip.clip) +
                         ", " + PanWords(clip.pan));
    }
    return events;
}

// Names the sprites a save would leave out, or returns "" when there are none. One loose ornament
// gives "not saved: the released Bauble #3 on the floor is not saveable".
std::string DescribeUnsaved(const std::vector<SpriteFacts>& sprites) {
    std::vector<std::string> lost;
    for (const SpriteFacts& s : sprites) {
        // A hung ornament is not listed even though it is not saveable, because its tree brings it
        // back.
        if (s.saveable || TreeOf(s, sprites)) continue;
        // The floor is only mentioned for a sprite in the Play area and off the shelf whose lower
        // edge has reached the floor line.
        const bool onFloor = s.area == "Play" && !s.shelved && s.rect.bottom >= scene::kSceneFloorY;
        lost.push_back((s.ornament ? "the released " : "") + SpriteTitle(s) + (onFloor ? " on the floor" : ""));
    }
    if (lost.empty()) return "";
    return "not saved: " + Listed(lost) + (lost.size() == 1 ? " is" : " are") + " not saveable";
}
