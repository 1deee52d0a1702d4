// Builds the frame benchmarks' scene (see DecoratedScene.h).
#include "DecoratedScene.h"

#include <cstring>

#include "AlpoSprite.h"
#include "DataFile.h"
#include "DataFileStore.h"
#include "LinkedToys.h"
#include "ModuleExports.h"
#include "Oberon.h"
#include "OrnamentToy.h"
#include "Scene.h"
#include "Sprite_Yulewood_X1.h"

namespace {

// The benchmarks make the linked toys by their paths, as the native programs do.
const bool kLinkedToysRegistered = (RegisterLinkedToys(), true);

SceneShape g_built{0, 0, TreePlace::kFront};
Sprite_Yulewood_X1* g_tree = nullptr;

// Plain host sprites, added one by one; each new one goes in front of the others.
void AddStillSprites(int count) {
    for (int i = 0; i < count; ++i) scene::Add(new AlpoSprite, scene::PlayArea(), XPoint{10 + i % 700, 10 + i % 500});
}

Sprite_Yulewood_X1* AddTree() {
    LoadInfo info{};
    std::strncpy(info.m_modulePath, "Yulewood.toy", sizeof info.m_modulePath - 1);
    auto* tree = static_cast<Sprite_Yulewood_X1*>(yulewood::GetSprite(info, nullptr));
    tree->m_rect = XRect{0, 0, 321, 464};
    scene::Add(tree, scene::PlayArea(), XPoint{200, 116});
    tree->InitToy(true, scene::PlayArea());
    return tree;
}

// Baubles made as the tree re-creates them, each bound to the tree at its own offset. DLLNew
// puts each in front of everything, so they end up just in front of the tree.
bool HangBaubles(Sprite_Yulewood_X1* tree, int count) {
    for (int i = 0; i < count; ++i) {
        auto* o = dynamic_cast<OrnamentToy*>(XDownload::DLLNew(kLoadRecreate, "toys/Bauble.toy", 0));
        if (o == nullptr) return false;
        g_Oberon.MoveAlpoToHost(o, scene::PlayArea(), -1);
        o->InitToy(true, scene::PlayArea());
        OrnamentRecord record;
        std::memset(&record, 0, sizeof record);
        record.offsetX = -(60 + i % 200);
        record.offsetY = -(100 + i % 300);
        std::strcpy(record.modulePath, "toys/Bauble.toy");
        record.sprite = o;
        record.instanceId = o->m_instanceId;
        tree->m_ornaments.push_back(record);
    }
    return true;
}

bool StillIntact(const SceneShape& shape) {
    return g_tree != nullptr && g_built == shape && scene::Contains(g_tree) && scene::SpriteCount() == shape.live &&
           g_tree->m_ornaments.size() == static_cast<size_t>(shape.ornaments);
}

} // namespace

Sprite_Yulewood_X1* DecoratedScene(const SceneShape& shape) {
    if (StillIntact(shape)) return g_tree;
    EndDecoratedScene();
    const int others = shape.live - shape.ornaments - 1;
    if (others < 0) return nullptr;
    const int behind = shape.place == TreePlace::kFront ? others : shape.place == TreePlace::kMiddle ? others / 2 : 0;
    AddStillSprites(behind);
    Sprite_Yulewood_X1* tree = AddTree();
    if (!HangBaubles(tree, shape.ornaments)) return nullptr;
    AddStillSprites(others - behind);
    tree->SetMoved(true);
    tree->FixRects(false); // places, z-fixes and starts every ornament once
    g_tree = tree;
    g_built = shape;
    return StillIntact(shape) ? tree : nullptr;
}

void EndDecoratedScene() {
    scene::Close();
    ClearDataFile(g_DataFile);
    g_tree = nullptr;
}

const char* TreePlaceName(TreePlace place) {
    switch (place) {
    case TreePlace::kFront: return "front";
    case TreePlace::kMiddle: return "middle";
    case TreePlace::kBack: return "back";
    }
    return "?";
}
