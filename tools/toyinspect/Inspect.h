// toyinspect's whole run over one toy file, for the command and for tests.
#pragma once

#include <string>

#include "Checks.h"

namespace toyinspect {

struct Inspection {
    Report report;
    std::vector<Resource> resources;
    std::vector<Strip> strips;
    PaletteColours palette;
    bool readable = false; // a PE file whose headers could be read
};

// Checks `file` (the bytes of a toy named `displayName`).
Inspection InspectToy(const Bytes& file, const std::string& displayName);

} // namespace toyinspect
