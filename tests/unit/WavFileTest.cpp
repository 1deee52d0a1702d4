// The clips' RIFF WAVE headers byte for byte, and clear errors on files imaenc cannot take.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "WavFile.h"

namespace {

// Writes v low byte first over four bytes already in b. Nothing grows, so at + 3 must lie inside
// the vector.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Expected header bytes, field by field.
class Bytes {
public:
    // Copies exactly four characters and leaves out the terminator, so a shorter name needs its
    // padding, as in "fmt ".
    Bytes& Tag(const char* s) {
        b.insert(b.end(), s, s + 4);
        return *this;
    }
    // Low byte first, as RIFF stores numbers: 0xFFFE becomes FE FF.
    Bytes& U16(uint16_t v) {
        b.push_back(v & 0xFF);
        b.push_back(v >> 8);
        return *this;
    }
    // The low half goes first, so 44100 (0xAC44) becomes 44 AC 00 00.
    Bytes& U32(uint32_t v) {
        U16(v & 0xFFFF);
        return U16(v >> 16);
    }
    std::vector<uint8_t> b;
};

// Three samples make 6 data bytes after the 44 of the header, so the RIFF size is 50 - 8 = 42. The
// byte rate is 22050 x 2, and -2 is stored as 0xFFFE in two's complement.
TEST(WavFile, PcmHeaderIs44BytesAsLaidOut) {
    wav::PcmClip clip;
    clip.samples = {1, -2, 32767};
    const std::vector<uint8_t> file = wav::WritePcm(clip);
    const std::vector<uint8_t> expect = Bytes()
                                            .Tag("RIFF")
                                            .U32(36 + 6)
                                            .Tag("WAVE")
                                            .Tag("fmt ")
                                            .U32(16)
                                            .U16(1)
                                            .U16(1)
                                            .U32(22050)
                                            .U32(44100)
                                            .U16(2)
                                            .U16(16)
                                            .Tag("data")
                                            .U32(6)
                                            .U16(1)
                                            .U16(0xFFFE)
                                            .U16(0x7FFF)
                                            .b;
    EXPECT_EQ(file, expect);
    EXPECT_EQ(wav::ReadPcm(file, "clip").samples, clip.samples);
}

// The numbers hang together. A block of 512 bytes has a 4-byte header holding one sample, then two
// samples a byte: 1 + 508 x 2 = 1017. 67168 samples fill 66 blocks and leave 46 for a last block
// of 28 bytes, so the data is 66 x 512 + 28 = 33820 bytes. The byte rate is 22050 x 512 / 1017,
// rounded down to 11100.
TEST(WavFile, ImaHeaderIs60BytesAsLaidOut) {
    std::vector<uint8_t> data(33820, 0x5A);
    // The filler 0x5A would be step index 90, and the IMA step table ends at 88. The short last
    // block starts at 33792, so its header is still inside the data.
    for (size_t block = 0; block < data.size(); block += 512) data[block + 2] = data[block + 3] = 0; // step index 0
    const std::vector<uint8_t> file = wav::WriteIma(22050, 67168, data);
    const std::vector<uint8_t> expect = Bytes()
                                            .Tag("RIFF")
                                            .U32(33880 - 8)
                                            .Tag("WAVE")
                                            .Tag("fmt ")
                                            .U32(20)
                                            .U16(17)
                                            .U16(1)
                                            .U32(22050)
                                            .U32(11100)
                                            .U16(512)
                                            .U16(4)
                                            .U16(2)
                                            .U16(1017)
                                            .Tag("fact")
                                            .U32(4)
                                            .U32(67168)
                                            .Tag("data")
                                            .U32(33820)
                                            .b;
    // Must stop the test on a mismatch, since the next line takes 60 bytes from the file. The data
    // behind them is compared through ReadIma below.
    ASSERT_EQ(file.size(), 33880u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 60), expect);
    const wav::ImaClip back = wav::ReadIma(file, "clip");
    EXPECT_EQ(back.sampleCount, 67168u);
    EXPECT_EQ(back.blockAlign, 512);
    EXPECT_EQ(back.samplesPerBlock, 1017);
    EXPECT_EQ(back.data, data);
}

TEST(WavFile, ReadsPcmPastUnknownAndOddChunks) {
    wav::PcmClip clip;
    clip.samples = {5, 6};
    std::vector<uint8_t> file = wav::WritePcm(clip);
    // Insert a 3-byte "LIST" chunk (with its pad byte) before "data".
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where "data" starts: 12 bytes of RIFF header and 24 of the "fmt " chunk come
    // before it. The new chunk covers 36 to 47 with its pad byte; a reader that trusted the size
    // of 3 alone would look for "data" at 47 instead of 48.
    file.insert(file.begin() + 36, list.begin(), list.end());
    // Has to follow the insertion, as it takes the new file size: 60 - 8 = 52.
    Put32(file, 4, static_cast<uint32_t>(file.size() - 8));
    EXPECT_EQ(wav::ReadPcm(file, "clip").samples, clip.samples);
}

// damage edits a copy of a good file in place; message need only be part of the error text, so
// some rows leave out the "in.wav: " in front.
struct BadFile {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* message;
};

TEST(WavFile, RejectsWhatIsNotMono16BitPcm) {
    wav::PcmClip clip;
    clip.samples = {1, 2, 3, 4};
    const std::vector<uint8_t> good = wav::WritePcm(clip);
    // The offsets below fit the good file of 52 bytes: 44 of header and 8 of data. A data length
    // of 9 runs past the end, while 7 fits but splits a 2-byte frame.
    const BadFile cases[] = {
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); },
         "in.wav: expected a RIFF WAVE header (\"RIFF\", size, \"WAVE\"), found 0 bytes"},
        {"not RIFF", [](std::vector<uint8_t>& f) { f[0] = 'X'; },
         "in.wav: byte 0: expected a RIFF WAVE header (\"RIFF\", size, \"WAVE\"), found \"XIFF\" ... \"WAVE\""},
        {"not WAVE", [](std::vector<uint8_t>& f) { f[8] = 'A'; },
         "byte 0: expected a RIFF WAVE header (\"RIFF\", size, \"WAVE\"), found \"RIFF\" ... \"AAVE\""},
        {"stereo", [](std::vector<uint8_t>& f) { f[22] = 2; }, "byte 22: expected channel count 1, found 2"},
        {"8-bit", [](std::vector<uint8_t>& f) { f[34] = 8; }, "byte 34: expected bits per sample 16, found 8"},
        {"IMA, not PCM", [](std::vector<uint8_t>& f) { f[20] = 17; }, "byte 20: expected format tag (PCM) 1, found 17"},
        {"RIFF size past the end", [](std::vector<uint8_t>& f) { Put32(f, 4, 1000); },
         "byte 4: expected 44 (the file size less 8), found 1000"},
        {"data chunk past the end", [](std::vector<uint8_t>& f) { Put32(f, 40, 9); },
         "byte 40: expected chunk \"data\" within the file (8 bytes left), found 9 bytes"},
        {"no data chunk", [](std::vector<uint8_t>& f) { f[36] = 'x'; }, "in.wav: expected a data chunk, found none"},
        {"odd data length", [](std::vector<uint8_t>& f) { Put32(f, 40, 7); },
         "byte 40: expected a data length that is a whole number of 2-byte frames, found 7"},
    };
    for (const BadFile& c : cases) {
        // A fresh copy for each row, so that one row's damage never reaches the next.
        std::vector<uint8_t> file = good;
        c.damage(file);
        try {
            wav::ReadPcm(file, "in.wav");
            // Reached only when ReadPcm accepted the damaged file.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

} // namespace
