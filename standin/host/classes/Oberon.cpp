// Oberon: the scene's areas, the one shown and the list of live sprites.
#include "Oberon.h"

#include <algorithm>
#include <cstring>

#include "AlpoSprite.h"
#include "SceneState.h"
#include "ZFixOrder.h"

Oberon g_Oberon;

namespace {
const char* const kStandardAreas[] = {
    "Play",  // shown at start
    "Shelf", // where put-away sprites wait
    "Limbo", // where a tree parks its ornaments while it is not shown
};
} // namespace

Oberon::Oberon() : m_curHost(nullptr), m_scene(new OberonScene) {
    for (const char* name : kStandardAreas) m_scene->areas.push_back(std::make_unique<SceneAreaHost>(name));
    m_curHost = m_scene->areas.front().get();
}

Oberon::~Oberon() {
    // Whatever is still live at exit is not destroyed here: its destructors may reach other
    // globals that are already gone. A scene is closed explicitly (scene::Close).
    m_curHost = nullptr;
    delete m_scene;
}

pfvector<AlpoSprite*>& Oberon::GetFastList() { return m_fastList; }

// Slot -1 keeps the sprite where it is in the front-to-back order; 0 or more puts it there.
void Oberon::MoveAlpoToHost(AlpoSprite* sprite, Host* area, int32_t slot) {
    if (!sprite) return;
    sprite->m_host = area;
    if (slot < 0) return;
    auto at = std::find(m_fastList.begin(), m_fastList.end(), sprite);
    if (at == m_fastList.end()) return;
    m_fastList.erase(at);
    const std::size_t index = std::min<std::size_t>(slot, m_fastList.size());
    m_fastList.insert(m_fastList.begin() + static_cast<std::ptrdiff_t>(index), sprite);
    LiveOrderChanged();
}

Host* Oberon::GetArea(const char* name) {
    if (!name || !m_scene) return nullptr;
    for (const auto& area : m_scene->areas)
        if (area->Name() == name) return area.get();
    return nullptr;
}
