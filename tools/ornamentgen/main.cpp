// ornamentgen: makes an ornament module's resources and design from its folder.
//
//   ornamentgen ornaments/NAME OUTDIR
//
// Reads ornaments/NAME/ornament.txt (OrnamentManifest.h) and the PNG pictures it names, and
// writes the files of OrnamentOutputs.h into OUTDIR. NAME, the folder's name, is the toy's
// name: the build makes dist/NAME.toy. Exit status 1, with "FILE:LINE: expected ..., found ..."
// or "FILE: pixel (x, y) ..." on standard error, when the folder is not right, and OUTDIR left
// as it was (not made when missing); 2 on a bad command line. What is made, but not as drawn
// (partly transparent pixels), is said as "FILE: warning: ..." lines, with exit status 0.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "OrnamentManifest.h"
#include "OrnamentOutputs.h"
#include "OrnamentPictures.h"

namespace {
void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: ornamentgen ornaments/NAME OUTDIR\n"
                      "Makes the resources, resource script, .def file and design of the ornament toy NAME from\n"
                      "its folder: ornament.txt (its manifest) and the PNG pictures it names. The build runs it\n"
                      "for every folder of ornaments/.\n"
                      "Exit status: 0 written, 1 the folder is not right (FILE:LINE or FILE: pixel (x, y) says\n"
                      "why), 2 bad arguments.\n");
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc != 3) {
        PrintUsage(stderr);
        return 2;
    }
    std::string folder = argv[1];
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string toyName = std::filesystem::path(folder).filename().string();
    if (!IsValidToyName(toyName)) {
        std::fprintf(stderr,
                     "%s: expected a folder named like a toy (an ASCII letter, then ASCII letters and "
                     "digits, at most 16), found \"%s\"\n",
                     folder.c_str(), toyName.c_str());
        return 1;
    }
    OrnamentManifest manifest;
    OrnamentPictures pictures;
    std::string error;
    std::error_code failed;
    if (!std::filesystem::is_directory(folder, failed)) {
        std::fprintf(stderr, "%s: expected an ornament folder, found %s\n", folder.c_str(),
                     std::filesystem::exists(folder, failed) ? "a file" : "no such folder");
        return 1;
    }
    if (!ReadOrnamentManifest(folder + "/ornament.txt", manifest, error) ||
        !BuildOrnamentPictures(manifest, folder, pictures, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const std::string& warning : pictures.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    std::filesystem::create_directories(argv[2], failed);
    if (!WriteOrnamentOutputs(toyName, manifest, pictures, argv[2], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
