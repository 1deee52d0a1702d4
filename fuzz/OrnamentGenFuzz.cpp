// The ornament generator over any folder: the input is a manifest followed by up to four PNG
// files, each starting at a PNG signature, written into a scratch folder as ornament.txt,
// hung.png, a.png, b.png and c.png (the seeds name those). The folder is read and its pictures
// made, or it is refused with a message that names a file of the folder; what is made holds
// the pictures the layout promises, each of the hung picture's size. (The files made from them
// are not written: each is replaced in one step, synced to disk, which would slow the fuzzer a
// hundredfold, and they are made from what is checked here.)
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "OrnamentManifest.h"
#include "OrnamentPictures.h"

namespace {

const char* const kPictureNames[] = {"hung.png", "a.png", "b.png", "c.png"};
constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G'};

// A folder of this process's own, removed when it ends.
struct ScratchFolder {
    std::string root;
    ScratchFolder() {
        // In memory where there is such a folder: the files are written afresh for every input.
        char pattern[] = "/dev/shm/yw-fuzz-ornamentgen-XXXXXX";
        if (!std::filesystem::is_directory("/dev/shm")) std::strcpy(pattern, "/tmp/yw-fuzz-ornamentgen-XXXXXX");
        FUZZ_CHECK(mkdtemp(pattern) != nullptr, "a scratch folder");
        root = pattern;
        std::filesystem::create_directories(root + "/Fuzz");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

std::string Scratch() {
    static const ScratchFolder folder;
    return folder.root + "/Fuzz";
}

void Write(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

const uint8_t* NextSignature(const uint8_t* from, const uint8_t* end) {
    for (const uint8_t* p = from; p + sizeof kSignature <= end; ++p)
        if (std::memcmp(p, kSignature, sizeof kSignature) == 0) return p;
    return end;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = Scratch();
    std::error_code ignored;
    for (const char* name : kPictureNames) std::filesystem::remove(folder + "/" + name, ignored);

    const uint8_t* end = data + size;
    const uint8_t* cut = NextSignature(data, end);
    Write(folder + "/ornament.txt", data, static_cast<size_t>(cut - data));
    for (const char* name : kPictureNames) {
        if (cut == end) break;
        const uint8_t* next = NextSignature(cut + 1, end);
        Write(folder + "/" + name, cut, static_cast<size_t>(next - cut));
        cut = next;
    }

    OrnamentManifest manifest;
    OrnamentPictures pictures;
    std::string error;
    if (!ReadOrnamentManifest(folder + "/ornament.txt", manifest, error) ||
        !BuildOrnamentPictures(manifest, folder, pictures, error)) {
        FUZZ_CHECK(error.rfind(folder + "/", 0) == 0, "a refusal names a file of the folder");
        return 0;
    }
    const size_t looks = static_cast<size_t>(pictures.pictureLooks) * (pictures.mirrored ? 2 : 1);
    FUZZ_CHECK(pictures.pictures.size() == static_cast<size_t>(pictures.framesPerLook) * (1 + looks),
               "the shown pictures, then every look's");
    for (const IndexedPicture& picture : pictures.pictures)
        FUZZ_CHECK(picture.width == pictures.width && picture.height == pictures.height &&
                       picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height,
                   "every picture of the hung picture's size");
    FUZZ_CHECK(pictures.rgb.size() == 256 * 3, "a palette of 256 colours");
    for (const std::string& warning : pictures.warnings)
        FUZZ_CHECK(warning.rfind(folder + "/", 0) == 0, "a warning names a file of the folder");
    return 0;
}
