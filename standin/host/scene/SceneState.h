// Stand-in host, internal: the state behind g_Oberon's m_scene. Use Scene.h instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

struct OberonScene {
    std::vector<std::unique_ptr<SceneAreaHost>> areas;
    int16_t nextInstanceId = 1;
    std::vector<AlpoSprite*> stageSnapshot; // the frame step's, kept between stages
};
