// The scene a test or a script drives. What is and is not modelled: see Scene.h.
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AlpoSprite.h"
#include "Filmstrip.h"
#include "Oberon.h"
#include "SceneState.h"
#include "ShellGlobals.h"
#include "UserHand.h"
#include "UserInput.h"
#include "ZFixOrder.h"

namespace scene {
namespace {

pfvector<AlpoSprite*>& Live() { return g_Oberon.GetFastList(); }

bool IsLive(const AlpoSprite* sprite) {
    const auto& live = Live();
    return std::find(live.begin(), live.end(), sprite) != live.end();
}

AlpoSprite*& IdSlot(int16_t id) { return g_Oberon.m_scene->byId[static_cast<uint16_t>(id)]; }

void ClearReferencesTo(AlpoSprite* holder, const AlpoSprite* dying) {
    if (holder->m_zFixSprite == dying) {
        holder->m_zFixSprite = nullptr;
        holder->m_zFixMode = kZFixNone;
    }
    if (holder->m_grabbedBy == dying) holder->m_grabbedBy = nullptr;
}

// The next id that no live sprite has, from the scene's counter on; ids stay positive.
int16_t NextFreeId() {
    int16_t& next = g_Oberon.m_scene->nextInstanceId;
    for (int tries = 0; tries < 0x7FFF; ++tries) {
        const int16_t id = next;
        next = next == 0x7FFF ? 1 : static_cast<int16_t>(next + 1);
        if (!FindById(id)) return id;
    }
    return 0; // every positive id is taken
}

// A snapshot, so that a sprite's operation may add, remove or reorder sprites safely; a
// sprite removed meanwhile is skipped. The snapshot's storage is kept for the next stage (a
// frame allocates nothing), and the live list is searched only once something changed it.
template <class Action>
void ForEachLive(Action action) {
    std::vector<AlpoSprite*>& kept = g_Oberon.m_scene->stageSnapshot;
    // A stage run from inside another (the kept snapshot is in use: it is empty only when the
    // outer stage has no sprite to run anything in) takes its own.
    std::vector<AlpoSprite*> nested;
    std::vector<AlpoSprite*>& snapshot = kept.empty() ? kept : nested;
    snapshot.assign(Live().begin(), Live().end());
    const uint64_t unchanged = LiveOrderState();
    for (AlpoSprite* sprite : snapshot)
        if (LiveOrderState() == unchanged || IsLive(sprite)) action(sprite);
    snapshot.clear();
}

bool IsHeld(const AlpoSprite* sprite) {
    return sprite->GetGrabbing() != nullptr || AlpoSprite::GetUserGrab() == sprite;
}

void Move(AlpoSprite* sprite) {
    if (!sprite->GetPhysical() || IsHeld(sprite) || sprite->m_shelved) return;
    if (!g_Oberon.m_curHost || sprite->m_host != g_Oberon.m_curHost) return;
    double vx = 0.0, vy = 0.0;
    sprite->GetVelocity(vx, vy);
    vy += kSceneGravity;
    XPoint point = sprite->GetDrawPoint();
    point.x += static_cast<int>(std::lround(vx));
    point.y += static_cast<int>(std::lround(vy));
    const int height = sprite->GetDrawRect().Height();
    if (point.y + height >= kSceneFloorY) {
        point.y = kSceneFloorY - height;
        vx = 0.0;
        vy = 0.0;
    }
    if (point != sprite->GetDrawPoint()) {
        sprite->SetDrawPoint(point);
        sprite->SetMoved(true);
    }
    sprite->SetVelocity(vx, vy);
}

void Destroy(AlpoSprite* sprite) {
    auto& live = Live();
    // A sprite is on the list once; the close takes them from the front.
    const auto at = std::find(live.begin(), live.end(), sprite);
    if (at != live.end()) live.erase(at);
    LiveOrderChanged();
    g_Oberon.m_scene->leaving = sprite; // its destructor need not look for it again
    delete sprite;
    g_Oberon.m_scene->leaving = nullptr;
}

} // namespace

Host* Area(const char* name) { return g_Oberon.GetArea(name); }
Host* PlayArea() { return Area("Play"); }
Host* ShelfArea() { return Area("Shelf"); }
Host* LimboArea() { return Area("Limbo"); }

Host* AddArea(const char* name) {
    if (!name) return nullptr;
    if (Host* existing = Area(name)) return existing;
    g_Oberon.m_scene->areas.push_back(std::make_unique<SceneAreaHost>(name));
    return g_Oberon.m_scene->areas.back().get();
}

std::string AreaName(const Host* area) {
    for (const auto& known : g_Oberon.m_scene->areas)
        if (known.get() == area) return known->Name();
    return "";
}

void ShowArea(Host* area) { g_Oberon.m_curHost = area; }

bool Add(AlpoSprite* sprite, Host* area, XPoint at, int16_t instanceId) {
    if (!sprite || IdSlot(sprite->m_instanceId) == sprite) return false; // already live
    if (instanceId != 0 && FindById(instanceId)) return false;
    const int16_t id = instanceId != 0 ? instanceId : NextFreeId();
    if (id == 0) return false;
    sprite->m_instanceId = id;
    IdSlot(id) = sprite;
    if (ClosingReferences* closing = g_Oberon.m_scene->closing) closing->gone.erase(sprite); // its storage anew
    sprite->m_host = area;
    sprite->SetDrawPoint(at);
    Live().insert(Live().begin(), sprite); // newest in front
    LiveOrderChanged();
    return true;
}

bool Contains(const AlpoSprite* sprite) { return sprite && IsLive(sprite); }

AlpoSprite* FindById(int16_t instanceId) {
    if (instanceId == 0) return nullptr;
    AlpoSprite* sprite = IdSlot(instanceId);
    return sprite && sprite->m_instanceId == instanceId ? sprite : nullptr;
}

int SpriteCount() { return static_cast<int>(Live().size()); }

AlpoSprite* SpriteAt(Host* area, XPoint point, const AlpoSprite* except) {
    for (AlpoSprite* sprite : Live())
        if (sprite != except && sprite->m_host == area && !sprite->GetShouldIBeDeleted() &&
            sprite->GetDrawRect().Contains(point.x, point.y))
            return sprite;
    return nullptr;
}

void StepFrame() {
    ForEachLive([](AlpoSprite* sprite) { sprite->FixRects(false); });
    ForEachLive([](AlpoSprite* sprite) { sprite->RunClicks(); });
    EndClickPass(); // a press that picked nothing up is over
    ForEachLive([](AlpoSprite* sprite) {
        sprite->SetMoved(false);
        Move(sprite);
    });
    ForEachLive([](AlpoSprite* sprite) {
        if (sprite->m_filmstrip) sprite->m_filmstrip->Step();
    });
    RemoveDeleted();
    AdvanceSceneClockOneFrame();
}

void AbandonFrame() { g_Oberon.m_scene->stageSnapshot.clear(); }

void StepFrames(int count) {
    for (int i = 0; i < count; ++i) StepFrame();
}

// A destructor may mark further sprites (a tree its ornaments), so look again after each.
void RemoveDeleted() {
    for (;;) {
        auto& live = Live();
        auto doomed = std::find_if(live.begin(), live.end(), [](AlpoSprite* s) { return s->GetShouldIBeDeleted(); });
        if (doomed == live.end()) return;
        Destroy(*doomed);
    }
}

bool Drop(AlpoSprite* dropped, XPoint at) {
    if (!Contains(dropped)) return false;
    dropped->m_grabbedBy = nullptr;
    if (AlpoSprite::GetUserGrab() == dropped) SetUserGrab(nullptr);
    // Every sprite under the drop point, front to back, is asked in turn until one takes it: a
    // hung ornament refuses, so the tree behind it gets the drop. Listed first, since taking
    // may change the list; one removed meanwhile is not asked.
    std::vector<AlpoSprite*> under;
    for (AlpoSprite* sprite : Live())
        if (sprite != dropped && g_Oberon.m_curHost && sprite->m_host == g_Oberon.m_curHost &&
            !sprite->GetShouldIBeDeleted() && sprite->GetDrawRect().Contains(at.x, at.y))
            under.push_back(sprite);
    bool taken = false;
    for (AlpoSprite* target : under) {
        if (!Contains(target) || !Contains(dropped)) continue;
        taken = target->AcceptDroppedSprite(dropped);
        if (taken) break;
    }
    if (Contains(dropped)) dropped->RunClicksDropped(nullptr, nullptr);
    return taken;
}

void Shelve(AlpoSprite* sprite) {
    if (!Contains(sprite)) return;
    sprite->PutStuffInShelf();
    sprite->m_shelved = 1;
    g_Oberon.MoveAlpoToHost(sprite, ShelfArea(), -1);
}

void TakeOut(AlpoSprite* sprite, XPoint at) {
    if (!Contains(sprite)) return;
    sprite->RunClicksGrabbed(nullptr);
    sprite->m_shelved = 0;
    g_Oberon.MoveAlpoToHost(sprite, g_Oberon.m_curHost, -1);
    sprite->SetDrawPoint(at);
}

void Delete(AlpoSprite* sprite) {
    if (Contains(sprite)) Destroy(sprite);
}

void Close() {
    ShlGlobals* shell = g_ShlGlobals;
    const uint8_t wasTearingDown = shell ? shell->m_tearingDown : 0;
    if (shell) shell->m_tearingDown = 1;
    ClosingReferences closing;
    for (AlpoSprite* sprite : Live()) {
        if (sprite->m_zFixSprite) closing.holdersOf[sprite->m_zFixSprite].push_back(sprite);
        if (sprite->m_grabbedBy) closing.holdersOf[sprite->m_grabbedBy].push_back(sprite);
    }
    g_Oberon.m_scene->closing = &closing;
    while (!Live().empty()) Destroy(Live().front());
    g_Oberon.m_scene->closing = nullptr;
    if (shell) shell->m_tearingDown = wasTearingDown;
    g_Oberon.m_curHost = PlayArea();
    g_Oberon.m_scene->nextInstanceId = 1;
}

} // namespace scene

void ForgetDyingSprite(AlpoSprite* sprite) {
    OberonScene* state = g_Oberon.m_scene;
    auto& live = g_Oberon.GetFastList();
    if (!state || state->leaving != sprite) live.erase(std::remove(live.begin(), live.end(), sprite), live.end());
    if (!state) return;
    AlpoSprite*& slot = state->byId[static_cast<uint16_t>(sprite->m_instanceId)];
    if (slot == sprite) slot = nullptr;
    ClosingReferences* closing = state->closing;
    if (!closing) {
        for (AlpoSprite* other : live) scene::ClearReferencesTo(other, sprite);
        return;
    }
    closing->gone.insert(sprite);
    const auto holders = closing->holdersOf.find(sprite);
    if (holders == closing->holdersOf.end()) return;
    for (AlpoSprite* holder : holders->second)
        if (!closing->gone.count(holder)) scene::ClearReferencesTo(holder, sprite);
    closing->holdersOf.erase(holders);
}

void NoteReference(AlpoSprite* holder, const AlpoSprite* partner) {
    if (ClosingReferences* closing = g_Oberon.m_scene ? g_Oberon.m_scene->closing : nullptr)
        closing->holdersOf[partner].push_back(holder);
}
