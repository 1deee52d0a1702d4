// Reading a toy's clip resources for playing: PCM and IMA ADPCM clips decode to the samples
// the classic decoder gives (ADPCM cut at its "fact" count); damaged or unplayable clips are
// refused with where and what.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "formats/ImaDecoder.h"
#include "ModuleLibrary.h"
#include "ModuleLoader.h"
#include "SampleOrnaments.h"
#include "StandinSceneDriver.h"
#include "TestHooks.h"
#include "ToyClips.h"
#include "ToyModule.h"
#include "ToyResources.h"
#include "ToyResourcesNative.h"
#include "XDownload.h"
#include "WavFile.h"

namespace {

std::vector<uint8_t> PcmClip(std::vector<int16_t> samples) {
    wav::PcmClip clip;
    clip.samples = std::move(samples);
    return wav::WritePcm(clip);
}

// One short ADPCM block: header sample -300, step index 20, then four bytes of codes (nine
// samples in all), of which the "fact" count keeps seven.
const std::vector<uint8_t> kImaBlock = {0xD4, 0xFE, 20, 0, 0x17, 0x9A, 0x3F, 0x80};

void Poke32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(ToyClips, PcmClipGivesItsSamples) {
    ClipSamples clip;
    ASSERT_EQ(DecodeClip(PcmClip({1, -2, 32767, -32768}), clip), "");
    EXPECT_EQ(clip.sampleRate, 22050u);
    EXPECT_EQ(clip.samples, (std::vector<int16_t>{1, -2, 32767, -32768}));
}

TEST(ToyClips, ImaClipDecodesToItsFactCount) {
    ClipSamples clip;
    ASSERT_EQ(DecodeClip(wav::WriteIma(22050, 7, kImaBlock), clip), "");
    std::vector<int16_t> expected = ima::DecodeBlocks(kImaBlock.data(), kImaBlock.size(), 512);
    ASSERT_EQ(expected.size(), 9u);
    expected.resize(7);
    EXPECT_EQ(clip.samples, expected);
}

TEST(ToyClips, RefusesWhatItCannotPlay) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    std::vector<uint8_t> stereo = PcmClip({1, 2});
    stereo[22] = 2;
    std::vector<uint8_t> eightBit = PcmClip({1, 2});
    eightBit[34] = 8;
    std::vector<uint8_t> longData = PcmClip({1, 2});
    Poke32(longData, 40, 6); // the data chunk claims more bytes than the file has
    std::vector<uint8_t> noFact = wav::WriteIma(22050, 7, kImaBlock);
    noFact[40] = 'F'; // the "fact" chunk becomes an unknown one
    std::vector<uint8_t> slowRate = PcmClip({1, 2});
    Poke32(slowRate, 24, 8);
    const Case cases[] = {
        {"not a RIFF file",
         {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
         "byte 0: expected a RIFF WAVE header (\"RIFF\", size, \"WAVE\"), found \"RIFX\" ... \"WAVE\""},
        {"chunk past the end", longData,
         "byte 40: expected chunk \"data\" within the file (4 bytes left), found 6 bytes"},
        {"two channels", stereo, "byte 22: expected one channel, found 2"},
        {"8-bit PCM", eightBit, "byte 20: expected 16-bit PCM or 4-bit IMA ADPCM, found format tag 1, 8 bits"},
        {"ADPCM without its sample count", noFact, "expected a fact chunk with the sample count, found none"},
        {"sample rate of 8", slowRate, "byte 24: expected a sample rate of 1000 to 192000, found 8"},
    };
    for (const Case& c : cases) {
        ClipSamples clip;
        clip.sampleRate = 1;
        EXPECT_EQ(DecodeClip(c.bytes, clip), c.problem) << c.name;
        EXPECT_EQ(clip.sampleRate, 1u) << c.name << ": the output is left as it was";
    }
}

} // namespace

namespace {

// A host that plays for hours keeps the latest requests and counts them all: the scene
// runner's "expect sound" and what a line says it played read the count and the latest.
TEST(ToyClips, TheLogsKeepTheLatestRequestsAndTheCountOfAll) {
    XSound sprite; // of no module: every clip request is logged as not found
    StandinSceneDriver driver;
    const std::size_t before = driver.ClipCount();
    const int requests = static_cast<int>(kSoundLogLimit + kClipLogLimit + 7);
    for (int i = 0; i < requests; ++i) sprite.PlaySoundIndex(i, false, 100, i % 200, 0);
    EXPECT_LE(SoundLog().size(), kSoundLogLimit);
    EXPECT_GE(SoundLog().size(), kSoundLogLimit / 2);
    ASSERT_FALSE(SoundLog().empty());
    EXPECT_EQ(SoundLog().back().index, requests - 1);
    for (std::size_t i = 1; i < SoundLog().size(); ++i)
        ASSERT_EQ(SoundLog()[i].index, SoundLog()[i - 1].index + 1) << "the log keeps a run of the latest, in order";
    EXPECT_LE(ClipLog().size(), kClipLogLimit);
    EXPECT_EQ(ClipLog().back().index, requests - 1);
    const std::size_t count = driver.ClipCount();
    EXPECT_EQ(count, before + requests);
    const struct {
        const char* name;
        std::size_t first;
        std::size_t clips; // how many come back; the last is always the latest
    } rows[] = {
        {"#0: the last three", count - 3, 3},
        {"#1: the last one", count - 1, 1},
        {"#2: none since", count, 0},
        {"#3: from the start: what is kept", 0, ClipLog().size()},
    };
    for (const auto& row : rows) {
        const std::vector<ClipFact> clips = driver.ClipsPlayedFrom(row.first);
        ASSERT_EQ(clips.size(), row.clips) << row.name;
        if (!clips.empty()) {
            EXPECT_EQ(clips.back().pan, (requests - 1) % 200) << row.name;
        }
        for (std::size_t i = 1; i < clips.size(); ++i)
            ASSERT_EQ(clips[i].pan, (clips[i - 1].pan + 1) % 200) << row.name << " at " << i;
    }
    SoundLog().clear(); // it names the sprite, which goes now
}

} // namespace

namespace {

// A silent host finds the clip a toy asks for and logs it without reading it; an audible one
// decodes it, and a clip that does not decode is said. The tree's resources, its first clip
// damaged, under a module path of this test's own.
TEST(ToyClips, OnlyAnAudibleHostDecodesTheClip) {
    std::string error;
    ToyModule* tree = LoadedToyModule("toys/Yulewood.toy", error);
    ASSERT_NE(tree, nullptr) << error;
    ModuleResources damaged = *tree->Libraries()->m_module;
    SoundsList list;
    ASSERT_TRUE(GetSoundsListFromDLL("Sprite_Yulewood_X1", tree->Libraries(), list));
    ASSERT_FALSE(list.clips.empty());
    std::string first = list.clips[0].substr(0, list.clips[0].rfind('.')); // "xmas2.wav" -> "XMAS2"
    for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool cut = false;
    for (ModuleResources::Entry& entry : damaged.entries)
        if (entry.type == "WAV" && entry.name == first) {
            entry.bytes.resize(20); // the RIFF header and no more
            cut = true;
        }
    ASSERT_TRUE(cut) << "no WAV resource " << first;
    const char kPath[] = "toys/DamagedJingle.toy";
    RegisterNativeModule(kPath, kBaubleExports, &damaged); // its GetLoadInfo reads the tree's record
    XSound sprite;
    std::strcpy(sprite.m_modulePath, kPath);
    const struct {
        const char* name;
        bool audible;
        bool saysProblem;
    } rows[] = {
        {"#0: silent: found, not read", false, false},
        {"#1: audible: read, and the damage said", true, true},
    };
    for (const auto& row : rows) {
        SetClipsAudible(row.audible);
        sprite.PlaySoundIndex(0, false, 100, 0, 0);
        SetClipsAudible(false);
        ASSERT_FALSE(ClipLog().empty());
        const ClipPlay& play = ClipLog().back();
        EXPECT_EQ(play.clip, first) << row.name;
        EXPECT_EQ(play.problem.rfind(first + ": ", 0) == 0, row.saysProblem) << row.name << ": " << play.problem;
        EXPECT_FALSE(play.heard) << row.name;
    }
    SoundLog().clear();
    CloseToyModule(kPath);
    UnregisterNativeModule(kPath);
}

} // namespace
