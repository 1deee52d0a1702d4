// The checks toyinspect runs, one per format a toy carries. Each reports what it finds and
// adds a line of its own to the listing.
#pragma once

#include <string>
#include <vector>

#include "formats/PeFormat.h"
#include "Report.h"
#include "ResourceTree.h"

namespace toyinspect {

// One picture of a strip, top-down, one palette index per pixel.
struct StripPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

struct Strip {
    std::string name;
    std::vector<StripPicture> pictures;
};

// 256 x red, green, blue.
using PaletteColours = std::vector<uint8_t>;

constexpr uint8_t kTransparentIndex = 253;

void CheckExports(const pe::Image& image, Report& report);
void CheckCatalogue(const std::vector<Resource>& resources, Report& report);
// Returns the class names the load-info record lists.
std::vector<std::string> CheckLoadInfo(const std::vector<Resource>& resources, Report& report);
void CheckStringTables(const std::vector<Resource>& resources, Report& report);
// The banner records and sounds lists, and that the load-info's classes have their texts.
void CheckTexts(const std::vector<Resource>& resources, const std::vector<std::string>& classNames, Report& report);
// The FLH/FLM pairs; the strips that can be shown are returned for the previews.
std::vector<Strip> CheckStrips(const std::vector<Resource>& resources, const std::vector<std::string>& classNames,
                               Report& report);
// The palette bitmap; empty when there is none that can be used.
PaletteColours CheckPalette(const std::vector<Resource>& resources, bool needed, Report& report);
void CheckWaves(const std::vector<Resource>& resources, Report& report);

// The base of a class's resource names: "Sprite_Yulewood_X1" -> "YULEWOOD_X1".
std::string ResourceBase(const std::string& className);

} // namespace toyinspect
