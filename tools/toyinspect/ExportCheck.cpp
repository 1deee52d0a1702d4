// The four exports a host looks a toy's entry points up by; the export tables are read by
// formats/PeFormat.h.
#include "Checks.h"

#include <algorithm>

namespace toyinspect {

namespace {

// Both loops in CheckExports compare against this list, by exact and case-sensitive name.
const char* const kToyExports[] = {"GetDLLVersion", "GetFilmstrip", "GetLoadInfo", "GetSprite"};

} // namespace

// Without an export directory this gives a single problem and returns, instead of one for each
// missing name.
void CheckExports(const pe::Image& image, Report& report) {
    const std::string where = "export directory";
    if (!image.directories[pe::kExports].Present()) {
        report.Problem(where, kNoOffset, "an export directory with the toy's four entry points", "none");
        return;
    }
    std::vector<pe::Export> found;
    std::string moduleName;
    pe::Fault fault;
    if (!image.Exports(found, moduleName, fault)) {
        report.Problem("file", fault.offset, fault.text);
        return;
    }
    std::string listing;
    for (const pe::Export& e : found) listing += " " + e.name + "(" + std::to_string(e.ordinal) + ")";
    report.Line("Module \"" + moduleName + "\" exports" + (listing.empty() ? " nothing" : listing));
    // Each missing name is its own problem. A module exporting only GetSprite and Foo gets three
    // problems here and one note from the loop below.
    for (const char* wanted : kToyExports) {
        if (std::none_of(found.begin(), found.end(), [&](const pe::Export& e) { return e.name == wanted; }))
            report.Problem(where, kNoOffset, std::string("an export named ") + wanted, "none");
    }
    // An extra export is only a note, since it does not stop the host from finding the four it
    // needs.
    for (const pe::Export& e : found) {
        if (std::find(std::begin(kToyExports), std::end(kToyExports), e.name) == std::end(kToyExports))
            report.Note(where, "exports " + e.name + ", which a host does not call");
    }
}

} // namespace toyinspect
