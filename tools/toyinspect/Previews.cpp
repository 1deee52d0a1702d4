#include "Previews.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace toyinspect {

namespace {

constexpr int kSwatchCell = 16; // pixels per palette entry in the swatch

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace

std::vector<uint8_t> PictureRgba(const StripPicture& picture, const PaletteColours& palette) {
    std::vector<uint8_t> rgba(picture.pixels.size() * 4);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint8_t v = picture.pixels[i];
        rgba[4 * i] = palette[3 * v];
        rgba[4 * i + 1] = palette[3 * v + 1];
        rgba[4 * i + 2] = palette[3 * v + 2];
        rgba[4 * i + 3] = v == kTransparentIndex ? 0 : 255;
    }
    return rgba;
}

std::vector<std::string> WritePreviews(const std::vector<Strip>& strips, const PaletteColours& palette,
                                       const std::string& dir, Report& report) {
    std::vector<std::string> written;
    auto write = [&](const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
        const std::string path = dir + "/" + file;
        if (WritePng(path, width, height, rgba)) written.push_back(path);
        else report.Problem("preview " + path, kNoOffset, "a PNG file written", "the file could not be written");
    };
    if (palette.size() != 256 * 3) return written;
    for (const Strip& strip : strips) {
        for (size_t p = 0; p < strip.pictures.size(); ++p) {
            const StripPicture& picture = strip.pictures[p];
            const std::string file = strip.name + (strip.pictures.size() == 1 ? "" : "-" + std::to_string(p)) + ".png";
            write(file, picture.width, picture.height, PictureRgba(picture, palette));
        }
    }
    const int side = 16 * kSwatchCell;
    std::vector<uint8_t> swatch(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int index = (y / kSwatchCell) * 16 + x / kSwatchCell;
            uint8_t* px = swatch.data() + (size_t(y) * side + x) * 4;
            px[0] = palette[3 * index];
            px[1] = palette[3 * index + 1];
            px[2] = palette[3 * index + 2];
            px[3] = 255;
        }
    }
    write("PALETTE.png", side, side, swatch);
    return written;
}

} // namespace toyinspect
