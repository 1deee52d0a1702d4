// toyinspect: checks a toy module and shows what it carries.
//
//   toyinspect [--previews DIR | --no-previews] TOY
//
// It reads TOY as a host would: a 32-bit Windows DLL exporting GetDLLVersion, GetFilmstrip,
// GetLoadInfo and GetSprite, whose resources are the load-info record (RCDATA 1003), string
// tables, banner records and sounds lists (TXT), strips (FLH and FLM pairs), the palette
// (BMP PALETTE) and sound clips (WAV). It lists every resource (type, name, language, code
// page, size), checks each format, and says what is wrong and where: the resource, the byte
// offset in it, what was expected and what was found. Unless told not to, it writes previews:
// each strip picture as a PNG in the palette's colours, see-through where the picture is
// transparent, and the palette as a swatch, into DIR (default: NAME-previews in the current
// folder, NAME being the toy's file name without its extension).
//
// Exit status: 0 no problem, 1 problems found, 2 the file could not be read or bad usage.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "FileBytes.h"
#include "Inspect.h"
#include "Previews.h"

int main(int argc, char** argv) {
    std::string toy, previews;
    bool wantPreviews = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-previews") wantPreviews = false;
        else if (arg == "--previews" && i + 1 < argc) previews = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && toy.empty()) toy = arg;
        else {
            std::fprintf(stderr, "usage: toyinspect [--previews DIR | --no-previews] TOY\n");
            return 2;
        }
    }
    if (toy.empty()) {
        std::fprintf(stderr, "usage: toyinspect [--previews DIR | --no-previews] TOY\n");
        return 2;
    }
    Bytes file;
    std::string error;
    if (!ReadFileBytes(toy, file, error)) {
        std::fprintf(stderr, "toyinspect: %s\n", error.c_str());
        return 2;
    }
    const size_t slash = toy.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? toy : toy.substr(slash + 1);
    toyinspect::Inspection in = toyinspect::InspectToy(file, fileName);
    if (wantPreviews && in.readable) {
        if (previews.empty()) previews = fileName.substr(0, fileName.find_last_of('.')) + "-previews";
        mkdir(previews.c_str(), 0777);
        const std::vector<std::string> written = toyinspect::WritePreviews(in.strips, in.palette, previews, in.report);
        for (const std::string& path : written) in.report.Line("Preview: " + path);
    }
    std::fputs(in.report.Text().c_str(), stdout);
    if (!in.readable) return 2;
    return in.report.Problems().empty() ? 0 : 1;
}
