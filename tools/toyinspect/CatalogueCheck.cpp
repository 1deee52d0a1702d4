// What every resource of a toy must be: of a type a toy carries, stored once, in language 1033
// with code page 0, named in upper case.
#include "Checks.h"

#include <cctype>
#include <cstdio>
#include <map>

namespace toyinspect {

namespace {

// Numeric types 6 and 10 are the Windows string table and RCDATA. Named types compare
// case-sensitively, so "wav" is unknown here and also fails the upper-case check.
bool KnownType(const ResourceId& type) {
    static const char* const kNamed[] = {"TXT", "FLH", "FLM", "BMP", "WAV"};
    if (!type.named) return type.id == 6 || type.id == 10;
    for (const char* t : kNamed)
        if (type.name == t) return true;
    return false;
}

// Refuses only lower-case letters, so digits, underscores and an empty string pass. The cast
// matters because std::islower is undefined for negative char values.
bool UpperCase(const std::string& s) {
    for (char c : s)
        if (std::islower(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

// The checks are independent, so one resource can give several problems, and its listing line is
// added before any of them.
void CheckCatalogue(const std::vector<Resource>& resources, Report& report) {
    report.Line("Resources (" + std::to_string(resources.size()) + "):");
    report.Line("  TYPE      NAME                      LANGUAGE  CODE PAGE      SIZE");
    std::map<std::string, int> copies;
    for (const Resource& r : resources) {
        // The widths are minimums, and snprintf cuts a line at 159 characters, so a very long name
        // may lose the columns after it.
        char line[160];
        std::snprintf(line, sizeof line, "  %-9s %-25s %8u  %9u  %8zu", TypeText(r.type).c_str(), r.name.Text().c_str(),
                      r.language, r.codePage, r.data.size());
        report.Line(line);
        const std::string label = r.Label();
        // Testing for exactly 2 reports a repeated label once: three copies count 1, 2, 3 and give
        // one problem.
        if (++copies[label] == 2) report.Problem(label, kNoOffset, "one copy", "more than one (several languages)");
        if (!KnownType(r.type))
            report.Problem(label, kNoOffset,
                           "only the resource types a toy carries (RCDATA, STRING, TXT, FLH, FLM, BMP, WAV)",
                           TypeText(r.type));
        if (r.language != 1033) report.Problem(label, kNoOffset, "language 1033", std::to_string(r.language));
        if (r.codePage != 0) report.Problem(label, kNoOffset, "code page 0", std::to_string(r.codePage));
        if ((r.type.named && !UpperCase(r.type.name)) || (r.name.named && !UpperCase(r.name.name)))
            report.Problem(label, kNoOffset, "an upper-case name",
                           "\"" + TypeText(r.type) + " " + r.name.Text() + "\"");
    }
}

} // namespace toyinspect
