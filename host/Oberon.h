// Oberon: the scene manager. It knows the areas of the scene, the one shown now, and every
// live sprite.
#pragma once

#include <cstdint>

#include "HostTypes.h"

class AlpoSprite;
class Host;
struct OberonScene; // the stand-in's scene state

class HOST_API Oberon {
public:
    Oberon();
    ~Oberon();

    pfvector<AlpoSprite*>& GetFastList(); // every live sprite, front to back
    // Moves `sprite` into area `area`; `slot` -1 puts it where it is in the scene.
    void MoveAlpoToHost(AlpoSprite* sprite, Host* area, int32_t slot);
    Host* GetArea(const char* name); // null when the scene has no area of that name

    Host* m_curHost; // the area shown now, may be null
    pfvector<AlpoSprite*> m_fastList;
    OberonScene* m_scene;
};

extern HOST_API Oberon g_Oberon;
