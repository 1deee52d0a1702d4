// The status line's words: each row is a before and after look at a small scene (a tree #1,
// ornaments #2 and #3) and the sentence the change must give.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SceneEvents.h"

namespace {

// A free tree: physical and grabable are both set. Its id 1 is the one Hung() points to, so the
// two must change together.
SpriteFacts Tree() {
    SpriteFacts t;
    t.instanceId = 1;
    t.modulePath = "toys/Yulewood.toy";
    t.kindCode = 63;
    t.area = "Play";
    t.physical = true;
    t.grabable = true;
    return t;
}

// A loose ornament that hangs on nothing. Fields not set here, such as speed and saveable, keep
// their defaults, and the cases below change them one at a time.
SpriteFacts Ornament(int id, const char* path = "toys/Bauble.toy") {
    SpriteFacts o;
    o.instanceId = id;
    o.modulePath = path;
    o.kindCode = 62;
    o.ornament = true;
    o.area = "Play";
    o.physical = true;
    return o;
}

// Takes its argument by value, so the caller's ornament stays loose. Hanging shows in three facts
// together: the tree as partner, the in-front mode and physical switched off.
SpriteFacts Hung(SpriteFacts o) {
    o.zFixPartner = 1;
    o.zFixMode = kZFixInFront;
    o.physical = false;
    return o;
}

struct EventCase {
    const char* name;
    std::vector<SpriteFacts> before;
    std::vector<SpriteFacts> after;
    // Id of the sprite just let go, or 0 for none. It alone separates "re-dropped" from "hung and
    // not let go", whose two looks are the same.
    int dropped;
    std::vector<ClipFact> clips;
    // The sentences in the order they must come; an empty list means the change is no news.
    std::vector<std::string> events;
    // The look before is taken with "Play" shown, so another name here makes the case a change of
    // area.
    std::string shownAfter = "Play";
    // Set when the scene was closed; sprites that vanish then are not reported as deleted.
    bool replaced = false;
};

std::vector<EventCase> Cases() {
    SpriteFacts anchored = Tree();
    // Anchoring news goes by physical: the "anchored" and "freed" cases switch it while the area
    // stays the same.
    anchored.physical = anchored.grabable = false;
    SpriteFacts bounced = Ornament(2);
    // Compare "re-dropped onto another" with "released by a drop": the speed of 50 is their one
    // difference, and it turns a plain release into a bounce. A dropped ornament at speed 3 counts
    // as falling.
    bounced.speed = 50.0;
    SpriteFacts falling = Ornament(2);
    falling.speed = 3.0;
    SpriteFacts parked = Hung(Ornament(2));
    // It keeps its tie to the tree and changes area only, so it is reported as parked and not as
    // released.
    parked.area = "Limbo";
    SpriteFacts treeInPlay = Tree();
    // Back from another area, the anchored tree is still grabbable until its next click pass.
    SpriteFacts anchoredOutOfSight = anchored;
    // Grabable differs from the look after while physical does not, so no sentence may come of it.
    anchoredOutOfSight.grabable = true;
    SpriteFacts star = Ornament(2, "toys/Star.toy");
    star.kindCode = 64;
    SpriteFacts starChanged = star;
    // For the star both values are spoken, "2 1"; for the bauble below a single one is.
    starChanged.variantA = 2;
    starChanged.variantB = 1;
    SpriteFacts baubleChanged = Ornament(2);
    baubleChanged.variantA = 3;
    SpriteFacts shelved = Ornament(2);
    shelved.shelved = true;
    shelved.area = "Shelf";
    SpriteFacts shelvedTree = Tree();
    shelvedTree.shelved = true;
    shelvedTree.area = "Shelf";
    // Counting rules to keep when adding rows: a new ornament that hangs is "restored", a new free
    // sprite is "added", and a look can give both. One added sprite is named, several are counted.
    // Ornaments that vanish with their shelved or deleted tree are counted in the tree's sentence
    // and get none of their own. A change of area is told first. A clip with pan -90 is left, 90
    // right and 0 the middle; id 7 is in neither look, so its title falls back to "sprite #7".
    return {
        {"hung", {Tree(), Ornament(2)}, {Tree(), Hung(Ornament(2))}, 2, {}, {"hung Bauble #2 on Yulewood #1"}},
        {"re-dropped",
         {Tree(), Hung(Ornament(2))},
         {Tree(), Hung(Ornament(2))},
         2,
         {},
         {"re-dropped Bauble #2 on Yulewood #1"}},
        {"hung and not let go: nothing new", {Tree(), Hung(Ornament(2))}, {Tree(), Hung(Ornament(2))}, 0, {}, {}},
        {"bounced",
         {Tree(), Hung(Ornament(3)), Ornament(2)},
         {Tree(), Hung(Ornament(3)), bounced},
         2,
         {},
         {"bounced Bauble #2 off a hung ornament"}},
        {"dropped and falling is no bounce", {Tree(), Ornament(2)}, {Tree(), falling}, 2, {}, {}},
        {"re-dropped onto another",
         {Tree(), Hung(Ornament(2))},
         {Tree(), bounced},
         2,
         {},
         {"released and bounced Bauble #2 off a hung ornament"}},
        {"released by a drop",
         {Tree(), Hung(Ornament(2))},
         {Tree(), Ornament(2)},
         2,
         {},
         {"released Bauble #2: dropped off the branches"}},
        {"released by a pull",
         {Tree(), Hung(Ornament(2, "toys/Star.toy"))},
         {Tree(), Ornament(2, "toys/Star.toy")},
         0,
         {},
         {"released Star #2: pulled off the branches"}},
        {"anchored", {Tree()}, {anchored}, 0, {}, {"anchored Yulewood #1"}},
        {"freed", {anchored}, {Tree()}, 0, {}, {"freed Yulewood #1"}},
        {"another area shown: no anchoring news", {anchored}, {treeInPlay}, 0, {}, {"showing Limbo"}, "Limbo"},
        {"an anchored tree grabbable again while out of sight: no anchoring news",
         {anchoredOutOfSight},
         {anchored},
         0,
         {},
         {}},
        {"parked",
         {Tree(), Hung(Ornament(2))},
         {Tree(), parked},
         0,
         {},
         {"showing Limbo", "parked 1 ornament in Limbo"},
         "Limbo"},
        {"back",
         {Tree(), parked},
         {Tree(), Hung(Ornament(2))},
         0,
         {},
         {"showing Limbo", "brought 1 ornament back from Limbo"},
         "Limbo"},
        {"a star's variant values", {Tree(), star}, {Tree(), starChanged}, 0, {}, {"Star #2: variant values 2 1"}},
        {"a bauble's variant value",
         {Tree(), Ornament(2)},
         {Tree(), baubleChanged},
         0,
         {},
         {"Bauble #2: variant value 3"}},
        {"shelved", {Ornament(2)}, {shelved}, 0, {}, {"put Bauble #2 on the shelf"}},
        {"a shelved tree takes its ornament sprites",
         {Tree(), Hung(Ornament(2)), Hung(Ornament(3))},
         {shelvedTree},
         0,
         {},
         {"put Yulewood #1 on the shelf (its 2 ornaments with it)"}},
        {"taken out", {shelved}, {Ornament(2)}, 0, {}, {"took Bauble #2 off the shelf"}},
        {"deleted", {Tree(), Ornament(2)}, {Tree()}, 0, {}, {"deleted Bauble #2"}},
        {"a hung ornament deleted", {Tree(), Hung(Ornament(2))}, {Tree()}, 0, {}, {"deleted Bauble #2"}},
        {"a tree deleted with its ornaments",
         {Tree(), Hung(Ornament(2)), Hung(Ornament(3))},
         {},
         0,
         {},
         {"deleted Yulewood #1 and its 2 ornaments"}},
        {"a scene closed deletes nothing", {Tree(), Ornament(2)}, {}, 0, {}, {}, "Play", true},
        {"restored",
         {Tree()},
         {Tree(), Hung(Ornament(2)), Hung(Ornament(3))},
         0,
         {},
         {"restored 2 ornaments on Yulewood #1"}},
        {"new and free is added, not restored", {Tree()}, {Tree(), Ornament(2)}, 0, {}, {"added Bauble #2"}},
        {"several added",
         {},
         {Tree(), Ornament(2), Hung(Ornament(3))},
         0,
         {},
         {"added 2 sprites", "restored 1 ornament on Yulewood #1"}},
        {"clips with their pan",
         {Tree()},
         {Tree()},
         0,
         {{1, "XMAS3", -90}, {1, "XMAS5", 90}, {7, "", 0}},
         {"Yulewood #1 played XMAS3, panned left (-90)", "Yulewood #1 played XMAS5, panned right (90)",
          "sprite #7 played a clip it does not have, in the middle"}},
    };
}

TEST(SceneEvents, SaysWhatChangedInWords) {
    for (const EventCase& c : Cases()) {
        const SceneLook before{c.before, "Play"};
        const SceneLook after{c.after, c.shownAfter};
        // Compares the whole list, so a surplus sentence or a different order fails as well.
        EXPECT_EQ(DescribeChanges(before, after, c.dropped, c.clips, c.replaced), c.events) << c.name;
    }
}

TEST(SceneEvents, SaysWhatASaveLeavesOut) {
    SpriteFacts released = Ornament(2, "toys/Cane.toy");
    // The bottom edge at 580 puts it on the floor. The falling one below ends at 331 and is named
    // without a place.
    released.rect = XRect{100, 549, 125, 580};
    SpriteFacts falling = Ornament(3);
    falling.rect = XRect{100, 300, 125, 331};
    SpriteFacts saved = Ornament(4);
    saved.saveable = true;
    SpriteFacts tree = Tree();
    tree.saveable = true;
    // Empty words mean there is nothing to warn about. A hung ornament is not marked saveable
    // either, yet it is left out of the sentence, since its tree brings it back. With two names
    // the verb changes from "is" to "are".
    const struct {
        const char* name;
        std::vector<SpriteFacts> sprites;
        std::string words;
    } rows[] = {
        {"everything saved", {tree, saved}, ""},
        {"a hung ornament comes back with its tree", {tree, Hung(Ornament(5))}, ""},
        {"released, on the floor", {tree, released}, "not saved: the released Cane #2 on the floor is not saveable"},
        {"two",
         {tree, released, falling},
         "not saved: the released Cane #2 on the floor and the released Bauble #3 are not saveable"},
    };
    for (const auto& row : rows) EXPECT_EQ(DescribeUnsaved(row.sprites), row.words) << row.name;
}

TEST(SceneEvents, TitlesComeFromTheModuleFileName) {
    SpriteFacts s;
    s.instanceId = 12;
    // The title is the last part of the path without its extension, with either slash as
    // separator. An empty path gives "sprite", and the id follows in each case.
    for (const auto& row : std::vector<std::pair<const char*, const char*>>{{"toys/Bauble.toy", "Bauble #12"},
                                                                            {"C:\\toys\\Star.toy", "Star #12"},
                                                                            {"plain", "plain #12"},
                                                                            {"", "sprite #12"}}) {
        s.modulePath = row.first;
        EXPECT_EQ(SpriteTitle(s), row.second) << row.first;
    }
}

} // namespace
