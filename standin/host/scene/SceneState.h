// Stand-in host, internal: the state behind g_Oberon's m_scene. Use Scene.h instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Host.h"

class AlpoSprite;

// One named area of the scene.
class SceneAreaHost : public Host {
public:
    explicit SceneAreaHost(std::string name) : m_name(std::move(name)) {}
    void RunClicks() override {} // an area has no click handling of its own
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

// While the scene closes, every sprite goes, one after another. A sprite that goes must leave
// no live sprite pointing at it (z-fixed to it, grabbed by it); rather than look at every
// sprite left for each one that goes (the close would take time in the square of the sprites),
// the close notes once who points at whom, and each sprite that goes clears only its own.
struct ClosingReferences {
    std::unordered_map<const AlpoSprite*, std::vector<AlpoSprite*>> holdersOf; // by the sprite pointed at
    std::unordered_set<const AlpoSprite*> gone;
};

struct OberonScene {
    std::vector<std::unique_ptr<SceneAreaHost>> areas;
    int16_t nextInstanceId = 1;
    std::vector<AlpoSprite*> stageSnapshot; // the frame step's, kept between stages
    // The live sprites by instance id (as an unsigned 16-bit index), so that finding one, and
    // a free id for a new one, takes no search of the live list.
    std::vector<AlpoSprite*> byId = std::vector<AlpoSprite*>(0x10000, nullptr);
    const AlpoSprite* leaving = nullptr;  // taken off the live list already, now destroyed
    ClosingReferences* closing = nullptr; // while the scene closes
};

// Called by every sprite's destructor: it leaves the live list, the index, and every live
// sprite that points at it.
void ForgetDyingSprite(AlpoSprite* sprite);
// A sprite that now points at `partner`, for the close's notes.
void NoteReference(AlpoSprite* holder, const AlpoSprite* partner);
