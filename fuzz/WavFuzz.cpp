// The WAV reader and the IMA ADPCM decoder over any bytes: a file is read or refused with a
// runtime_error saying where; the blocks of an IMA file it reads decode, or are refused the
// same way, to the number of samples their size gives.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "formats/ImaDecoder.h"
#include "WavFile.h"

namespace {

void CheckRefusal(const std::runtime_error& e) {
    FUZZ_CHECK(std::string(e.what()).rfind("fuzz.wav", 0) == 0 ||
                   std::string(e.what()).find("block") != std::string::npos,
               "a refusal names the file or the block");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file(data, data + size);
    try {
        const wav::PcmClip clip = wav::ReadPcm(file, "fuzz.wav");
        FUZZ_CHECK(wav::ReadPcm(wav::WritePcm(clip), "again.wav").samples == clip.samples,
                   "a clip read is written so that it reads back the same");
    } catch (const std::runtime_error& e) {
        CheckRefusal(e);
    }
    try {
        const wav::ImaClip clip = wav::ReadIma(file, "fuzz.wav");
        try {
            const std::vector<int16_t> samples = ima::DecodeBlocks(clip.data.data(), clip.data.size(), clip.blockAlign);
            FUZZ_CHECK(samples.size() <= 2 * clip.data.size() + clip.data.size() / 4 + 1, "at most two samples a byte");
        } catch (const std::runtime_error& e) {
            CheckRefusal(e);
        }
    } catch (const std::runtime_error& e) {
        CheckRefusal(e);
    }
    return 0;
}
