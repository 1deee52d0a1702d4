#include "Inspect.h"

namespace toyinspect {

namespace {
constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kPe32Magic = 0x10B;
} // namespace

Inspection InspectToy(const Bytes& file, const std::string& displayName) {
    Inspection in;
    PeImage image(file);
    if (!image.Parse(in.report)) return in;
    in.readable = true;
    in.report.Line(displayName + ": " + std::to_string(file.size()) + " bytes, " +
                   (image.optionalMagic == kPe32Magic ? "PE32" : "not PE32") + " " + (image.IsDll() ? "DLL" : "executable") +
                   " for " + (image.machine == kMachineI386 ? "i386" : "machine " + Hex(image.machine)));
    if (image.machine != kMachineI386) in.report.Problem("file", kNoOffset, "machine i386 (0x14C)", Hex(image.machine));
    if (image.optionalMagic != kPe32Magic) in.report.Problem("file", kNoOffset, "a PE32 optional header (0x10B)", Hex(image.optionalMagic));
    if (!image.IsDll()) in.report.Problem("file", kNoOffset, "a DLL", "an executable");
    CheckExports(image, in.report);
    in.resources = ReadResources(image, in.report);
    if (in.resources.empty()) in.report.Problem("resources", kNoOffset, "the toy's resources", "none");
    CheckCatalogue(in.resources, in.report);
    const std::vector<std::string> classes = CheckLoadInfo(in.resources, in.report);
    CheckStringTables(in.resources, in.report);
    CheckTexts(in.resources, classes, in.report);
    in.strips = CheckStrips(in.resources, classes, in.report);
    bool hasStrips = false;
    for (const Resource& r : in.resources) hasStrips = hasStrips || r.type.Is("FLH");
    in.palette = CheckPalette(in.resources, hasStrips, in.report);
    CheckWaves(in.resources, in.report);
    return in;
}

} // namespace toyinspect
