// The four exports a host looks a toy's entry points up by. Export directory (40 bytes):
// u32 name rva at 12, u32 ordinal base at 16, u32 function count at 20, u32 name count at 24,
// u32 rva of the function table at 28, of the name table at 32, of the name ordinals at 36.
#include "Checks.h"

#include <algorithm>

#include "formats/ByteIo.h"

namespace toyinspect {

namespace {

const char* const kToyExports[] = {"GetDLLVersion", "GetFilmstrip", "GetLoadInfo", "GetSprite"};
constexpr uint32_t kMaxExports = 65536;

} // namespace

void CheckExports(const PeImage& image, Report& report) {
    const std::string where = "export directory";
    const uint8_t* d = image.exports.rva ? image.At(image.exports.rva, 40) : nullptr;
    if (!d) {
        report.Problem(where, kNoOffset, "an export directory with the toy's four entry points", "none");
        return;
    }
    std::string moduleName;
    image.StringAt(GetU32(d + 12), 260, moduleName);
    const uint32_t base = GetU32(d + 16), names = GetU32(d + 24);
    const uint8_t* nameTable = names <= kMaxExports ? image.At(GetU32(d + 32), 4 * names) : nullptr;
    const uint8_t* ordinals = names <= kMaxExports ? image.At(GetU32(d + 36), 2 * names) : nullptr;
    if (!nameTable || !ordinals) {
        report.Problem(where, kNoOffset, "name and ordinal tables of " + std::to_string(names) + " exports within the file",
                       "tables that run past their section");
        return;
    }
    std::vector<std::pair<std::string, uint32_t>> found;
    for (uint32_t i = 0; i < names; ++i) {
        std::string name;
        if (!image.StringAt(GetU32(nameTable + 4 * i), 256, name)) {
            report.Problem(where, kNoOffset, "export name " + std::to_string(i) + " within the file", "one that is not");
            continue;
        }
        found.push_back({name, base + GetU16(ordinals + 2 * i)});
    }
    std::string listing;
    for (const auto& [name, ordinal] : found) listing += " " + name + "(" + std::to_string(ordinal) + ")";
    report.Line("Module \"" + moduleName + "\" exports" + (listing.empty() ? " nothing" : listing));
    for (const char* wanted : kToyExports) {
        if (std::none_of(found.begin(), found.end(), [&](const auto& f) { return f.first == wanted; }))
            report.Problem(where, kNoOffset, std::string("an export named ") + wanted, "none");
    }
    for (const auto& f : found) {
        if (std::find(std::begin(kToyExports), std::end(kToyExports), f.first) == std::end(kToyExports))
            report.Note(where, "exports " + f.first + ", which a host does not call");
    }
}

} // namespace toyinspect
