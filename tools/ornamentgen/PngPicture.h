// Reading an ornament's pictures: PNG files from any paint program, as RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaPicture {
    std::string path; // for messages
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows top-down, 4 bytes a pixel
};

// An ornament hangs from a branch: pictures larger than this are refused before decoding.
constexpr int kMaxPictureSide = 256;

// False, with "FILE: ..." in `error`, when the file is missing, not a PNG, or too large.
bool ReadPngPicture(const std::string& path, RgbaPicture& out, std::string& error);
