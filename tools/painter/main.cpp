// yw_paint: paints the tree's main picture and its put-away miniature as 8-bit indexed bitmaps.
//
//   yw_paint SILHOUETTE.txt PALETTE.txt MAIN.bmp AWAY.bmp
//
// The pictures are source art kept in resources/; the build checks that this painter still
// makes them byte for byte. Before writing, the painter checks the rules the art must keep:
// the main picture uses every index from 9 to 160 except 44 (and 253 for transparent), with
// 10 the most frequent colour; the miniature uses indices 10 to 148 only.
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "FileBytes.h"
#include "Silhouette.h"
#include "TextSource.h"
#include "TreePainter.h"

namespace {

const char kUsage[] =
    "usage: yw_paint SILHOUETTE.txt PALETTE.txt MAIN.bmp AWAY.bmp\n"
    "Paints the tree's pictures as 8-bit indexed bitmaps: MAIN.bmp, the 321 x 464 tree, filling\n"
    "the opaque spans of SILHOUETTE.txt (one line a row; resources/tree_silhouette.txt says how)\n"
    "with its materials' textures, and AWAY.bmp, its put-away miniature. PALETTE.txt gives the\n"
    "256 colours, one line \"INDEX RED GREEN BLUE\" each. It checks before writing that the main\n"
    "picture uses every index from 9 to 160 but 44, with 10 the most frequent, and the miniature\n"
    "only 10 to 148 (253 is transparent in both). The build keeps the pictures in resources/ and\n"
    "checks that this painter still makes them byte for byte.\n"
    "Exit status: 0 written, 1 a bad source or a rule broken (the message says which), 2 bad arguments.\n";

constexpr int kMainWidth = 321;
constexpr int kMainHeight = 464;

bool CheckMainColours(const IndexedPicture& picture, std::string& error) {
    long counts[256] = {};
    for (uint8_t v : picture.pixels) ++counts[v];
    for (int i = 0; i < 256; ++i) {
        const bool wanted = (i >= 9 && i <= 160 && i != 44) || i == kTransparentIndex;
        if (wanted != (counts[i] > 0)) {
            error = "main picture: index " + std::to_string(i) +
                    (wanted ? " is never painted" : " is painted but must not be");
            return false;
        }
    }
    for (int i = 0; i < 256; ++i) {
        if (i != 10 && i != kTransparentIndex && counts[i] >= counts[10]) {
            error = "main picture: index " + std::to_string(i) + " (" + std::to_string(counts[i]) +
                    " pixels) is at least as frequent as index 10 (" + std::to_string(counts[10]) + ")";
            return false;
        }
    }
    return true;
}

bool CheckAwayColours(const IndexedPicture& picture, std::string& error) {
    for (uint8_t v : picture.pixels) {
        if (v != kTransparentIndex && (v < 10 || v > 148)) {
            error = "away picture: index " + std::to_string(v) + " lies outside 10 to 148";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (AsksForHelp(argc, argv)) return ShowHelp(kUsage);
    if (argc != 5) return BadUsage(kUsage);
    std::string error;
    Silhouette silhouette;
    Palette palette;
    if (!ReadSilhouette(argv[1], kMainWidth, kMainHeight, silhouette, error) ||
        !ReadPaletteSource(argv[2], palette, error)) {
        std::fprintf(stderr, "yw_paint: %s\n", error.c_str());
        return 1;
    }
    const IndexedPicture main = PaintMainPicture(silhouette);
    const IndexedPicture away = PaintAwayPicture(main);
    if (!CheckMainColours(main, error) || !CheckAwayColours(away, error) ||
        !WriteFileBytes(argv[3], EncodeIndexedBmp(main, palette), error) ||
        !WriteFileBytes(argv[4], EncodeIndexedBmp(away, palette), error)) {
        std::fprintf(stderr, "yw_paint: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
