// The tree's module as a test program links it, made known to the stand-in's module library
// under a path of the test's choosing, so that scenes and DLLNew find it like a DLL.
#pragma once

#include <string>

struct ModuleResources;

// Registers the tree's four exports under `path`; without resources its sprites have no strip.
void RegisterTreeModule(const std::string& path, const ModuleResources* resources = nullptr);
