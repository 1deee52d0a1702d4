// PNG files: the structure read and checked here (PngLayout.h), then decoded through stb_image
// (libstb-dev), PNG only.
#include "PngPicture.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

#include <cstring>
#include <utility>

#include "FileBytes.h"
#include "PngLayout.h"

namespace {

// Also keeps the sizes below within the int that stb_image takes.
constexpr uintmax_t kMaxFileBytes = 4u << 20;

// "" when the IDAT stream unpacks to exactly the filtered rows of the picture the header
// describes. Unpacked into a buffer one byte longer than those, so more is seen without
// making room for it.
std::string CheckCompressedData(const Bytes& file, const PngLayout& layout) {
    const Bytes compressed = PngCompressedData(file, layout);
    const size_t needed = layout.FilteredSize();
    // The caller has limited the sides to 256, so this stays small: 256 RGBA rows at 16 bits a
    // sample take 256 * (1 + 2048) = 524544 bytes.
    std::vector<char> rows(needed + 1);
    const int unpacked =
        stbi_zlib_decode_buffer(rows.data(), static_cast<int>(rows.size()),
                                reinterpret_cast<const char*>(compressed.data()), static_cast<int>(compressed.size()));
    const std::string picture = std::to_string(layout.width) + " x " + std::to_string(layout.height) + " picture";
    // One surplus byte still fits the spare place and comes back as needed + 1; more than that
    // makes stb_image fail, and only its reason text tells this from corrupt data. The text
    // belongs to the last failure, so it is read only after one.
    const bool tooMuch = unpacked < 0 && std::strcmp(stbi_failure_reason(), "output buffer limit") == 0;
    if (tooMuch || (unpacked >= 0 && static_cast<size_t>(unpacked) > needed))
        return "damaged PNG: its picture data unpacks to more than the " + std::to_string(needed) + " bytes of its " +
               picture;
    if (unpacked < 0)
        return std::string("damaged PNG: its compressed picture data cannot be unpacked (") + stbi_failure_reason() +
               ")";
    // A stream can end properly and still be short: a 10 x 10 RGB picture at 8 bits needs 310
    // bytes, so 300 is refused here.
    if (static_cast<size_t>(unpacked) < needed)
        return "truncated PNG: its picture data unpacks to " + std::to_string(unpacked) + " of the " +
               std::to_string(needed) + " bytes of its " + picture + ": the last rows are missing; export it again";
    return "";
}

} // namespace

bool ReadPngPicture(const std::string& path, RgbaPicture& out, std::string& error) {
    Bytes bytes;
    if (!ReadFileBytesAtMost(path, kMaxFileBytes, "a PNG file of at most 4 MiB", bytes, error)) return false;
    return DecodePngPicture(path, std::move(bytes), out, error);
}

bool DecodePngPicture(const std::string& path, Bytes bytes, RgbaPicture& out, std::string& error) {
    // Repeated here for callers that bring their own bytes.
    if (bytes.size() > kMaxFileBytes) {
        error = path + ": expected a PNG file of at most 4 MiB, found " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    const auto refuse = [&](const std::string& problem) {
        error = path + ": " + problem;
        return false;
    };
    PngLayout layout;
    std::string problem = ReadPngHeader(bytes, layout);
    if (!problem.empty()) return refuse(problem);
    // Must come before CheckCompressedData, whose buffer grows with these sides.
    if (layout.width > kMaxPictureSide || layout.height > kMaxPictureSide)
        return refuse("expected a picture of at most 256 x 256 pixels, found " + std::to_string(layout.width) + " x " +
                      std::to_string(layout.height));
    problem = ReadPngChunks(bytes, layout);
    if (problem.empty()) problem = CheckCompressedData(bytes, layout);
    if (!problem.empty()) return refuse(problem);
    // After this, `layout` no longer fits `bytes`, so it must not be used to walk them.
    if (layout.emptyIdatChunks > 0) bytes = PngWithoutEmptyIdat(bytes, layout);

    int width = 0, height = 0, channels = 0;
    // The last 4 asks for RGBA whatever the file holds; `channels` receives the file's own count,
    // which is not needed.
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (pixels == nullptr)
        return refuse(std::string("damaged PNG: it cannot be decoded (") + stbi_failure_reason() + ")");
    // `out` is first touched here, so a refused file leaves it as it was.
    out.path = path;
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}
