// Writing a canvas as PNG through stb_image_write (Debian's libstb-dev, found by
// cmake/Stb.cmake). This is the one file that holds the library's implementation.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <string>

#include "FileReplace.h"
#include "SceneRenderer.h"

namespace {
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
} // namespace

bool EncodePng(const Canvas& canvas, std::string& png) {
    png.clear();
    if (canvas.width <= 0 || canvas.height <= 0) return false;
    return stbi_write_png_to_func(Append, &png, canvas.width, canvas.height, 3, canvas.rgb.data(), canvas.width * 3) !=
           0;
}

// Encoded in memory, then put in place in one step like every saved file.
std::string WritePng(const std::string& path, const Canvas& canvas) {
    if (canvas.width <= 0 || canvas.height <= 0) return "the picture is empty";
    std::string png;
    if (!EncodePng(canvas, png)) return "cannot encode the picture for " + path;
    return ReplaceFileContents(path, png);
}
