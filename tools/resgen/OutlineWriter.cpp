// Writes the outline rows of a picture as C++ initialisers, one "{ left, right }," line per row,
// top row first: the smallest and largest x of the row's pixels whose index is not 253. Gaps
// between them do not matter. A wholly transparent row has no extent and is refused.
#include "Generators.h"

#include "FileBytes.h"
#include "IndexedBitmap.h"

namespace {
constexpr uint8_t kTransparentIndex = 253;
}

bool WriteOutlineTable(const std::string& picturePath, const std::string& outPath, std::string& error) {
    IndexedPicture picture;
    if (!ReadIndexedBmpPixels(picturePath, picture, error)) return false;
    std::string text = "// Generated from " + picturePath + " by yw_resgen outline. Do not edit.\n";
    for (int y = 0; y < picture.height; ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) == kTransparentIndex) continue;
            if (left < 0) left = x;
            right = x;
        }
        if (left < 0) {
            error = picturePath + ": row " + std::to_string(y) + " (from the top) has no opaque pixel";
            return false;
        }
        text += "{" + std::to_string(left) + ", " + std::to_string(right) + "},\n";
    }
    return WriteFileBytes(outPath, Bytes(text.begin(), text.end()), error);
}
