// PNG files through stb_image (libstb-dev), PNG only, size checked before decoding.
#include "PngPicture.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

#include "FileBytes.h"

namespace {
constexpr uintmax_t kMaxFileBytes = 4u << 20;
}

bool ReadPngPicture(const std::string& path, RgbaPicture& out, std::string& error)
{
    Bytes bytes;
    if (!ReadFileBytesAtMost(path, kMaxFileBytes, "a PNG file of at most 4 MiB", bytes, error))
        return false;
    int width = 0, height = 0, channels = 0;
    const int length = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        error = path + ": expected a PNG picture, found a file stb_image cannot read (" +
                stbi_failure_reason() + ")";
        return false;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        error = path + ": expected a picture of at most 256 x 256 pixels, found " + std::to_string(width) +
                " x " + std::to_string(height);
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = path + ": the PNG picture cannot be decoded (" + std::string(stbi_failure_reason()) + ")";
        return false;
    }
    out.path = path;
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}
