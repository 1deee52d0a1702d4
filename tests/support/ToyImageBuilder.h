// Builds small toy files in memory for the tests of toyinspect: a PE32 DLL for i386 with an
// export directory and a resource tree made from a table. Fields are written with the
// little-endian helpers of formats/ByteIo.h, resources with the encoders beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ByteIo.h"

namespace testtoy {

using Bytes = ::Bytes;

struct ResourceSpec {
    std::string type; // "#10" for a numbered type, else the name
    std::string name; // "#1003" for a numbered resource, else the name
    uint32_t language = 1033;
    uint32_t codePage = 0;
    Bytes bytes;
};

// Where the resource section lies in the image, for hand-made sections.
constexpr uint32_t kResourceSectionRva = 0x2000;

struct ToySpec {
    std::vector<std::string> exports{"GetDLLVersion", "GetFilmstrip", "GetLoadInfo", "GetSprite"};
    std::vector<ResourceSpec> resources;
    // When not empty: the resource section byte for byte, instead of one made from `resources`.
    Bytes rawResourceSection;
    bool dll = true;
    uint16_t machine = 0x14C;
};

Bytes BuildToyImage(const ToySpec& spec);

// A small, sound toy "Sprite_Toy": load-info, string block 63, banner, sounds list naming one
// clip, a 3 x 2 strip of two entries, the palette and a short PCM clip.
ToySpec SmallToy();

Bytes Ascii(const std::string& text);

} // namespace testtoy
