// Writing a canvas as PNG through stb_image_write (Debian's libstb-dev, found by
// cmake/Stb.cmake). This is the one file that holds the library's implementation.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "SceneRenderer.h"

std::string WritePng(const std::string& path, const Canvas& canvas) {
    if (canvas.width <= 0 || canvas.height <= 0) return "the picture is empty";
    if (!stbi_write_png(path.c_str(), canvas.width, canvas.height, 3, canvas.rgb.data(), canvas.width * 3)) {
        return "cannot write " + path;
    }
    return "";
}
