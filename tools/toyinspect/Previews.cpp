/*
 * Turns checked strips and their palette into PNG files with stb_image_write, whose implementation
 * is compiled privately into this unit. Each picture is expanded from palette indices to RGBA,
 * given a file name no other preview of the run has, and written. The palette swatch comes last,
 * under a name reserved before the first strip is named. A failed write is reported and the
 * remaining files are still attempted.
 */
#include "Previews.h"

#include <cctype>
#include <set>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace toyinspect {

namespace {

constexpr int kSwatchCell = 16; // pixels per palette entry in the swatch
constexpr size_t kMaxStemLength = 64;
constexpr const char* kPaletteFile = "PALETTE.png";

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool IsSafeFileCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Hands out file names, each once: case does not tell files apart on every file system.
class FileNames {
public:
    // Reserving a name up front keeps strips off it: a strip called "palette" is written as
    // "palette~2.png".
    explicit FileNames(const std::string& reserved) { m_taken.insert(Lower(reserved)); }

    std::string Take(const std::string& stem, const std::string& suffix) {
        std::string name = stem + suffix;
        // The insert both tests and claims the name, in lower case: after "A.png", "a.png" becomes
        // "a~2.png". PreviewStem never yields '~', so a numbered name cannot clash with another
        // strip's plain one.
        for (int copy = 2; !m_taken.insert(Lower(name)).second; ++copy)
            name = stem + "~" + std::to_string(copy) + suffix;
        return name;
    }

private:
    std::set<std::string> m_taken;
};

} // namespace

std::string PreviewStem(const std::string& stripName) {
    std::string stem;
    // The name is cut before it is mapped, and each byte is judged alone, so a character stored as
    // several bytes gives several '_'.
    for (char c : stripName.substr(0, kMaxStemLength)) stem += IsSafeFileCharacter(c) ? c : '_';
    return stem.empty() ? "_" : stem;
}

std::vector<uint8_t> PictureRgba(const StripPicture& picture, const PaletteColours& palette) {
    std::vector<uint8_t> rgba(picture.pixels.size() * 4);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint8_t v = picture.pixels[i];
        // Index 255 reads colour bytes 765 to 767, so the palette must hold all 768; WritePreviews
        // checks that before it calls here.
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
        if (WritePng(path, width, height, rgba))
            written.push_back(path);
        else
            report.Problem("preview " + path, kNoOffset, "a PNG file written", "the file could not be written");
    };
    // CheckPalette answers an empty palette when there is none it can use, so nothing is written
    // then, and nothing is reported here.
    if (palette.size() != 256 * 3) return written;
    FileNames names(kPaletteFile);
    for (const Strip& strip : strips) {
        const std::string stem = PreviewStem(strip.name);
        for (size_t p = 0; p < strip.pictures.size(); ++p) {
            const StripPicture& picture = strip.pictures[p];
            const std::string file =
                names.Take(stem, (strip.pictures.size() == 1 ? "" : "-" + std::to_string(p)) + ".png");
            write(file, picture.width, picture.height, PictureRgba(picture, palette));
        }
    }
    const int side = 16 * kSwatchCell;
    std::vector<uint8_t> swatch(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Cells run left to right, then down: pixel x 40, y 20 is in column 2 of row 1, so it
            // shows index 18.
            const int index = (y / kSwatchCell) * 16 + x / kSwatchCell;
            uint8_t* px = swatch.data() + (size_t(y) * side + x) * 4;
            px[0] = palette[3 * index];
            px[1] = palette[3 * index + 1];
            px[2] = palette[3 * index + 2];
            // Opaque for the transparent index too, so that its colour can be seen in the swatch.
            px[3] = 255;
        }
    }
    write(kPaletteFile, side, side, swatch);
    return written;
}

} // namespace toyinspect
