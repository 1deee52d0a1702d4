// The PNG reader of the ornament kit over any bytes: a picture is decoded to at most
// 256 x 256 RGBA pixels, or refused with a message that names the file. The run script caps
// memory (-rss_limit_mb): a file that claims or unpacks to more than it holds must not take it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "PngPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RgbaPicture picture;
    std::string error;
    if (DecodePngPicture("fuzz.png", Bytes(data, data + size), picture, error)) {
        FUZZ_CHECK(picture.width >= 1 && picture.width <= kMaxPictureSide && picture.height >= 1 &&
                       picture.height <= kMaxPictureSide,
                   "a decoded picture is 1 to 256 pixels each way");
        FUZZ_CHECK(picture.rgba.size() == static_cast<size_t>(picture.width) * picture.height * 4,
                   "four bytes a pixel");
        FUZZ_CHECK(error.empty(), "no message for a picture that was read");
    } else {
        FUZZ_CHECK(error.rfind("fuzz.png: ", 0) == 0, "a refusal names the file");
    }
    return 0;
}
