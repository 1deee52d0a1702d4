// toyinspect: checks a toy module and shows what it carries.
//
//   toyinspect [--previews DIR] TOY
//
// It reads TOY, a regular file of at most 64 MiB, as a host would: a 32-bit Windows DLL exporting GetDLLVersion, GetFilmstrip,
// GetLoadInfo and GetSprite, whose resources are the load-info record (RCDATA 1003), string
// tables, banner records and sounds lists (TXT), strips (FLH and FLM pairs), the palette
// (BMP PALETTE) and sound clips (WAV). It lists every resource (type, name, language, code
// page, size), checks each format, and says what is wrong and where: the resource, the byte
// offset in it, what was expected and what was found. Asked to, it writes previews into DIR:
// each strip picture as a PNG in the palette's colours, see-through where the picture is
// transparent, and the palette as a swatch. Without --previews it writes nothing, so that
// checking a toy never leaves files behind (--no-previews says so outright, for scripts).
//
// Exit status: 0 no problem, 1 problems found, 2 the file could not be read or bad usage.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "CommandLine.h"
#include "FileRead.h"
#include "Inspect.h"
#include "Previews.h"

namespace {

// A toy is well under a MiB; a file far larger is not one, and is not read.
constexpr uint64_t kMaxToyBytes = 64ull << 20;

const char kUsage[] = "usage: toyinspect [--previews DIR] TOY\n"
                      "Reads the toy module TOY as a host would and checks it: its exports (GetDLLVersion,\n"
                      "GetFilmstrip, GetLoadInfo, GetSprite) and every resource it carries (load-info record,\n"
                      "string tables, banner and sounds texts, strips, palette, sound clips). It lists each\n"
                      "resource and names every fault by resource, byte offset, what was expected and what was found.\n"
                      "  --previews DIR   also write previews into DIR (made if missing): each strip picture as a PNG\n"
                      "                   in the toy's palette, see-through where transparent, and the palette as a\n"
                      "                   swatch. Without it nothing is written.\n"
                      "  --no-previews    write no previews (the default; for scripts that want to say so)\n"
                      "Exit status: 0 no problem, 1 problems found, 2 the file could not be read or bad arguments.\n";

} // namespace

int main(int argc, char** argv) {
    if (AsksForHelp(argc, argv)) return ShowHelp(kUsage);
    std::string toy, previews;
    bool wantPreviews = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-previews") {
            wantPreviews = false;
            previews.clear();
        } else if (arg == "--previews" && i + 1 < argc) {
            wantPreviews = true;
            previews = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && toy.empty()) {
            toy = arg;
        } else {
            return BadUsage(kUsage);
        }
    }
    if (toy.empty()) return BadUsage(kUsage);
    Bytes file;
    const std::string error = ReadRegularFile(toy, kMaxToyBytes, file);
    if (!error.empty()) {
        std::fprintf(stderr, "toyinspect: %s: %s\n", toy.c_str(), error.c_str());
        return 2;
    }
    const size_t slash = toy.find_last_of('/');
    const std::string fileName = slash == std::string::npos ? toy : toy.substr(slash + 1);
    toyinspect::Inspection in = toyinspect::InspectToy(file, fileName);
    if (wantPreviews && in.readable) {
        mkdir(previews.c_str(), 0777);
        const std::vector<std::string> written = toyinspect::WritePreviews(in.strips, in.palette, previews, in.report);
        for (const std::string& path : written) in.report.Line("Preview: " + path);
    }
    std::fputs(in.report.Text().c_str(), stdout);
    if (!in.readable) return 2;
    return in.report.Problems().empty() ? 0 : 1;
}
