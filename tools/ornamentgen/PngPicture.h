// Reading an ornament's pictures: PNG files from any paint program, as RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/ByteIo.h"

struct RgbaPicture {
    std::string path; // for messages
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows top-down, 4 bytes a pixel
};

// An ornament hangs from a branch: pictures larger than this are refused before decoding.
constexpr int kMaxPictureSide = 256;

// False, with "FILE: ..." in `error`, when the file is missing, not a PNG, damaged, cut short
// or too large. The file's structure and its size in pixels are checked before it is decoded,
// and its compressed data is unpacked into a buffer of the size the picture needs and no more,
// so a file that claims more than it holds, or holds data that unpacks to more than its
// picture, is refused before anything is reserved for it.
bool ReadPngPicture(const std::string& path, RgbaPicture& out, std::string& error);
// The same for the bytes of a file read already; `path` names it in messages.
bool DecodePngPicture(const std::string& path, Bytes bytes, RgbaPicture& out, std::string& error);
