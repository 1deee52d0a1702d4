// Writing a run of pictures as one animated PNG (APNG), which browsers play.
#pragma once

#include <string>
#include <vector>

#include "SceneRenderer.h"

// Writes `frames` (all of one size), each shown `delayMilliseconds`, looping for ever; the
// file is replaced in one step. "" on success, else the reason.
std::string WriteAnimatedPng(const std::string& path, const std::vector<Canvas>& frames, int delayMilliseconds);
