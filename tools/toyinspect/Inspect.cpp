/*
 * Reads a toy as a PE image and runs the checks over it, gathering the report, resources, strips
 * and palette in one Inspection. Unreadable headers end the run early; later findings only add to
 * the report. CheckLoadInfo must come before CheckTexts and CheckStrips, which take the class
 * names it returns.
 */
#include "Inspect.h"

namespace toyinspect {

Inspection InspectToy(const Bytes& file, const std::string& displayName) {
    Inspection in;
    pe::Image image(file.data(), file.size());
    pe::Fault fault;
    if (!image.ReadHeaders(fault)) {
        in.report.Problem("file", fault.offset, fault.text);
        return in;
    }
    in.readable = true;
    in.report.Line(displayName + ": " + std::to_string(file.size()) + " bytes, PE32 " +
                   (image.IsDll() ? "DLL" : "executable") + " for " +
                   (image.machine == pe::kMachineI386 ? "i386" : "machine " + Hex(image.machine)));
    // The structure a loader relies on, in the words of the host's module check.
    for (const pe::Fault& f : image.Faults()) in.report.Problem("file", f.offset, f.text);
    CheckExports(image, in.report);
    in.resources = ReadResources(image, in.report);
    if (in.resources.empty()) in.report.Problem("resources", kNoOffset, "the toy's resources", "none");
    CheckCatalogue(in.resources, in.report);
    const std::vector<std::string> classes = CheckLoadInfo(in.resources, in.report);
    CheckStringTables(in.resources, in.report);
    CheckTexts(in.resources, classes, in.report);
    in.strips = CheckStrips(in.resources, classes, in.report);
    bool hasStrips = false;
    // Looks at the resource types, not at in.strips, which holds only strips that can be shown: an
    // FLH left out there still counts as needing a palette.
    for (const Resource& r : in.resources) hasStrips = hasStrips || r.type.Is("FLH");
    in.palette = CheckPalette(in.resources, hasStrips, in.report);
    CheckWaves(in.resources, in.report);
    return in;
}

} // namespace toyinspect
