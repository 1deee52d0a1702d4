/*
 * Puts trees and ornaments into the scene and offers the one to the other, on top of the base
 * fixture's reset state. PlaceTree and MakeOrnament attach a sprite to an area before initialising
 * it there. DropOn then sets the draw point and the cursor and calls the tree directly, without a
 * simulated mouse drag.
 */
#include "OrnamentScene.h"

#include "DataFile.h"
#include "DataFileStore.h"
#include "Filmstrip.h"
#include "Oberon.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "TestHooks.h"
#include "TreeOutline.h"
#include "UserHand.h"
#include "UserInput.h"

void OrnamentSceneTest::SetUp() {
    StandinTest::SetUp();
    scene::EndClickPass();
    scene::MoveCursor(XPoint{0, 0});
}

void OrnamentSceneTest::TearDown() {
    scene::EndClickPass();
    StandinTest::TearDown();
}

void OrnamentSceneTest::ResetScene() {
    // Closing comes before clearing the data file, because trees save records as they close and
    // those would otherwise reach the next table row.
    scene::Close();
    ClearDataFile(g_DataFile);
    scene::ShowArea(scene::PlayArea());
    scene::EndClickPass();
    scene::MoveCursor(XPoint{0, 0});
    RestoreDefaultGlobals();
    SetUserGrab(nullptr);
    AlpoSprite::SetUserStop(nullptr);
}

Sprite_Yulewood_X1* OrnamentSceneTest::PlaceTree(XPoint at, Host* area, int16_t id) {
    Host* where = area ? area : scene::PlayArea();
    Sprite_Yulewood_X1* tree = AddTree(at, id, where);
    tree->InitToy(true, where);
    return tree;
}

OrnamentToy* OrnamentSceneTest::MakeOrnament(const char* path, XPoint at, Host* area) {
    XDownload* object = XDownload::DLLNew(kLoadFromScene, path, 0);
    // The cast gives null both for a failed load and for an object that is no OrnamentToy; the
    // test is marked failed and the caller gets null.
    auto* ornament = dynamic_cast<OrnamentToy*>(object);
    EXPECT_NE(ornament, nullptr) << path;
    if (ornament == nullptr) return nullptr;
    Host* where = area ? area : scene::PlayArea();
    g_Oberon.MoveAlpoToHost(ornament, where, -1);
    ornament->InitToy(true, where);
    ornament->SetDrawPoint(at);
    ornament->FixRects(false);
    return ornament;
}

XPoint OrnamentSceneTest::TreePoint(const Sprite_Yulewood_X1* tree, int column, int row) {
    return XPoint{tree->m_rect.left + column, tree->m_rect.top + row};
}

XPoint OrnamentSceneTest::BranchPoint(const Sprite_Yulewood_X1* tree, int row) {
    // The row indexes the outline directly, so it must be a valid one. A row reaching from 100 to
    // 221 gives column 160, as the half is dropped.
    const OutlineRow& extent = g_TreeOutline[row];
    return TreePoint(tree, (extent.left + extent.right) / 2, row);
}

bool OrnamentSceneTest::DropOn(Sprite_Yulewood_X1* tree, AlpoSprite* ornament, XPoint at, XPoint cursor) {
    ornament->SetDrawPoint(at);
    g_ShlGlobals->m_cursorPos = cursor;
    return tree->AcceptDroppedSprite(ornament);
}

bool OrnamentSceneTest::DropOn(Sprite_Yulewood_X1* tree, AlpoSprite* ornament, XPoint at) {
    const XRect& r = ornament->m_rect;
    // An ornament 16 by 16 placed at (100, 50) gets the cursor at (108, 58).
    const XPoint middle{at.x + r.Width() / 2, at.y + r.Height() / 2};
    return DropOn(tree, ornament, at, middle);
}

std::vector<std::string> OrnamentSceneTest::PushedGroups(const Filmstrip* strip) {
    std::vector<std::string> names;
    if (strip == nullptr) return names;
    // The push log holds entry indices, which are turned into names here; repeated pushes stay
    // repeated.
    for (int32_t index : strip->m_pushLog) names.emplace_back(strip->m_entries[static_cast<size_t>(index)].m_name);
    return names;
}
