// The fixture of the tests that hang ornaments on a tree in the stand-in's scene.
//
// On top of StandinTest: the cursor at (0, 0) with the button up, and helpers that put a tree
// standing on the scene's floor (so that it does not fall) and sample ornaments made the way
// the tree re-creates them, through XDownload::DLLNew from their modules by path.
#pragma once

#include <string>
#include <vector>

#include "OrnamentToy.h"
#include "StandinTest.h"
#include "Sprite_Yulewood_X1.h"

class Filmstrip;

// The paths under which the native build knows the sample ornament modules.
constexpr const char* kBaublePath = "toys/Bauble.toy";
constexpr const char* kStarPath = "toys/Star.toy";

class OrnamentSceneTest : public StandinTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Between the rows of a table: closes the scene (trees save their records), forgets what
    // they saved, shows "Play" again and puts the cursor and the hand back.
    static void ResetScene();

    // A tree at natural size (321 x 464) whose stand rests on the scene's floor, initialised
    // as the host does it (InitToy(true, area)).
    static constexpr XPoint kTreeAt{200, 116};
    static Sprite_Yulewood_X1* PlaceTree(XPoint at = kTreeAt, Host* area = nullptr, int16_t id = 0);

    // A sample ornament from the module at `path`, initialised in `area` (null: "Play") with
    // its draw point at `at` and its rectangle sized by its strip.
    static OrnamentToy* MakeOrnament(const char* path, XPoint at, Host* area = nullptr);

    // The scene point of reference column `column` and row `row` of a tree at natural size.
    static XPoint TreePoint(const Sprite_Yulewood_X1* tree, int column, int row);
    // A point on the branches: the middle of reference row `row`.
    static XPoint BranchPoint(const Sprite_Yulewood_X1* tree, int row);

    // Puts `ornament`'s draw point at `at`, the cursor on `cursor`, and offers it to the tree.
    static bool DropOn(Sprite_Yulewood_X1* tree, AlpoSprite* ornament, XPoint at, XPoint cursor);
    // The same with the cursor in the middle of the ornament.
    static bool DropOn(Sprite_Yulewood_X1* tree, AlpoSprite* ornament, XPoint at);

    // Group names pushed onto `strip` since it was made, in order.
    static std::vector<std::string> PushedGroups(const Filmstrip* strip);
};
