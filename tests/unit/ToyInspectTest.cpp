// toyinspect's checks on toys built in memory: a sound toy passes, and each kind of damage is
// named by resource, offset, what was expected and what was found. Damaged and random bytes
// never crash it. toyinspect is a tool of the native build, so these run natively only.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Inspect.h"
#include "Previews.h"
#include "ToyImageBuilder.h"

namespace {

using testtoy::Ascii;
using testtoy::Bytes;
using testtoy::ResourceSpec;
using testtoy::ToySpec;

// Puts each finding on a line of its own as "where: message". The tables below match against that
// joined form, so their expected texts depend on the ": " between the two parts. A report without
// problems gives an empty string, which the tests of sound toys compare against.
std::string AllProblems(const toyinspect::Inspection& in) {
    std::string out;
    for (const toyinspect::Finding& p : in.report.Problems()) out += p.where + ": " + p.message + "\n";
    return out;
}

// Returns a reference into the spec itself, so a damage case can edit the stored resource in
// place. The reference goes stale once resources are added to or removed from the vector.
ResourceSpec& Find(ToySpec& spec, const std::string& type, const std::string& name) {
    for (ResourceSpec& r : spec.resources)
        if (r.type == type && r.name == name) return r;
    // A mistyped type or name in a table row ends the test with this error, so the row can't run
    // on an undamaged toy.
    throw std::runtime_error("fixture has no " + type + " " + name);
}

// Takes out the first resource that matches. A name that matches nothing leaves the spec
// unchanged, without the error Find would throw.
void Remove(ToySpec& spec, const std::string& type, const std::string& name) {
    for (auto it = spec.resources.begin(); it != spec.resources.end(); ++it) {
        if (it->type == type && it->name == name) {
            // The erase invalidates the iterator, so the loop has to be left at once.
            spec.resources.erase(it);
            return;
        }
    }
}

// The damage tests start from this same SmallToy, so a problem found here would turn up in their
// reports too. If many tests fail together, look at this one first.
TEST(ToyInspect, ASoundToyHasNoProblem) {
    const toyinspect::Inspection in = toyinspect::InspectToy(testtoy::BuildToyImage(testtoy::SmallToy()), "Toy.toy");
    ASSERT_TRUE(in.readable);
    EXPECT_EQ(AllProblems(in), "");
    // These are RCDATA 1003, string block 63, FLH TOY, FLM TOY, BMP PALETTE, WAV DING and the
    // texts BEVENT_TOY and SOUNDS_TOY.
    EXPECT_EQ(in.resources.size(), 8u);
    // ASSERT stops the test here when the count is wrong; the lines below index element 0, which
    // an empty vector doesn't have.
    ASSERT_EQ(in.strips.size(), 1u);
    // A stored row of 3 pixels is padded to 4 bytes, so the FLM holds 8 bytes for this 3 x 2
    // picture. The result has 6, with the fill bytes dropped. The 253 that remains is a real
    // transparent pixel, the middle one of the top row.
    ASSERT_EQ(in.strips[0].pictures.size(), 1u);
    // Stored bottom-up: the first stored row (10 11 12) is the picture's bottom row.
    EXPECT_EQ(in.strips[0].pictures[0].pixels, (std::vector<uint8_t>{13, 253, 14, 10, 11, 12}));
    const std::string text = in.report.Text();
    EXPECT_NE(text.find("Object 0: class \"Sprite_Toy\""), std::string::npos) << text;
    EXPECT_NE(text.find("Clip DING: PCM 16-bit, 1 channel, 22050 samples per second, 4 samples"), std::string::npos)
        << text;
    EXPECT_NE(text.find("No problems found."), std::string::npos) << text;
}

// Damage is done to the spec before the image is built, not to the finished file. The builder
// therefore lays out the damaged resource like any other, and the resource's own check is what
// gets exercised.
struct DamageCase {
    const char* name;
    std::function<void(ToySpec&)> damage;
    const char* expected; // a problem line holds this text
};

// Offsets in the messages count from the start of the resource. An FLH has 12 bytes and then 40
// for each entry, so entry 1 starts at 52 and its picture field at 52 + 8 = 60. A palette colour
// is reported at its first byte: colour 253 is at 54 + 4 * 253 = 1066, though the case changes
// byte 1067, the green one. The "file" rows count from the start of the image instead: the PE
// header is at 64, its machine field at 68 and its characteristics at 86.
const DamageCase kDamageCases[] = {
    {"strip magic", [](ToySpec& s) { Find(s, "FLH", "TOY").bytes[0] = 100; },
     "FLH TOY, byte 0: expected 101, found 100"},
    {"strip header one byte short", [](ToySpec& s) { Find(s, "FLH", "TOY").bytes.pop_back(); },
     "FLH TOY: expected 92 bytes for 2 entries (12 + 40 each), found 91 bytes"},
    {"pixels of the wrong size", [](ToySpec& s) { Find(s, "FLM", "TOY").bytes.push_back(253); },
     "FLM TOY: expected a whole number of 3 x 2 pictures (8 bytes each: rows of 4 bytes), found 9 bytes"},
    {"fill byte not transparent", [](ToySpec& s) { Find(s, "FLM", "TOY").bytes[7] = 0; },
     "FLM TOY, byte 7: expected fill bytes of 253 (1 are not), found 0"},
    {"entry rectangle of another size", [](ToySpec& s) { Find(s, "FLH", "TOY").bytes[12 + 4] = 4; },
     "FLH TOY, byte 12: expected entry 0 a 3 x 2 rectangle, found 0, 0, 4, 2"},
    {"entry name without its NULs", [](ToySpec& s) { Find(s, "FLH", "TOY").bytes[12 + 16 + 10] = 'x'; },
     "FLH TOY, byte 38: expected NUL bytes after the entry name \"GrabbedA\", found byte 120"},
    {"entry showing a picture that is not there", [](ToySpec& s) { Find(s, "FLH", "TOY").bytes[52 + 8] = 1; },
     "FLH TOY, byte 60: expected entry 1 pictures within the 1 the FLM holds, found pictures 1 to 1"},
    {"header without pixels", [](ToySpec& s) { Remove(s, "FLM", "TOY"); },
     "FLH TOY: expected its pixels FLM TOY, found none"},
    {"load-info of the wrong size", [](ToySpec& s) { Find(s, "#10", "#1003").bytes.push_back(0); },
     "RCDATA 1003: expected 76 bytes for 1 records, found 77 bytes"},
    {"load-info class name unterminated",
     [](ToySpec& s) { std::fill_n(Find(s, "#10", "#1003").bytes.begin() + 4, 32, uint8_t('A')); },
     "RCDATA 1003, byte 35: expected in the class name a NUL before the end of the 32-byte field, found byte 65"},
    {"no load-info", [](ToySpec& s) { Remove(s, "#10", "#1003"); },
     "RCDATA 1003: expected the load-info record the host lists the toy's objects from, found none"},
    {"class without its strip", [](ToySpec& s) { Find(s, "#10", "#1003").bytes[4 + 7] = 'X'; },
     "FLH XOY: expected the strip of class \"Sprite_Xoy\", found none"},
    {"string block too long", [](ToySpec& s) { Find(s, "#6", "#63").bytes.push_back(0); },
     "string table block 63, byte 44: expected the end of the block after 16 strings, found 1 more bytes"},
    {"string running past its block", [](ToySpec& s) { Find(s, "#6", "#63").bytes.resize(20); },
     "string table block 63, byte 16: expected a string of 3 characters within the block, found the end of the block"},
    {"banner with fifteen fields",
     [](ToySpec& s) { Find(s, "TXT", "BEVENT_TOY").bytes = Ascii("A\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n"); },
     "TXT BEVENT_TOY, byte 0: expected 16 TAB-separated fields, found 15"},
    {"banner field not a number", [](ToySpec& s) { Find(s, "TXT", "BEVENT_TOY").bytes[8] = 'z'; },
     "TXT BEVENT_TOY, byte 8: expected field 3 a number, found \"z\""},
    {"text with a bare LF", [](ToySpec& s) { Find(s, "TXT", "BEVENT_TOY").bytes = Ascii("A\n"); },
     "TXT BEVENT_TOY, byte 1: expected line ends of CR LF, found an LF alone"},
    {"text with a NUL", [](ToySpec& s) { Find(s, "TXT", "SOUNDS_TOY").bytes.push_back(0); },
     "TXT SOUNDS_TOY, byte 47: expected 7-bit ASCII text, found byte 0"},
    {"sounds list key", [](ToySpec& s) { Find(s, "TXT", "SOUNDS_TOY").bytes[0] = 's'; },
     "TXT SOUNDS_TOY, byte 0: expected a first line \"Sounds root path=FOLDER\", found \"sounds root "
     "path=Art\\Toy\\Sounds\""},
    {"clip the list names is missing", [](ToySpec& s) { Find(s, "WAV", "DING").name = "DONG"; },
     "TXT SOUNDS_TOY, byte 33: expected a WAV resource DING for \"ding.wav\", found none"},
    {"palette of the wrong size", [](ToySpec& s) { Find(s, "BMP", "PALETTE").bytes.pop_back(); },
     "BMP PALETTE: expected 1082 bytes (a 1 x 1 bitmap with 256 colours), found 1081 bytes"},
    {"palette's transparent colour", [](ToySpec& s) { Find(s, "BMP", "PALETTE").bytes[54 + 4 * 253 + 1] = 1; },
     "BMP PALETTE, byte 1066: expected colour 253, the transparent index, magenta (255, 0, 255), found 255, 1, 255"},
    {"no palette for the strips", [](ToySpec& s) { Remove(s, "BMP", "PALETTE"); },
     "BMP PALETTE: expected the palette of the toy's strips, found none"},
    {"RIFF size", [](ToySpec& s) { Find(s, "WAV", "DING").bytes[4] = 0; },
     "WAV DING, byte 4: expected 44 (the file size less 8), found 0"},
    {"data chunk past the end", [](ToySpec& s) { Find(s, "WAV", "DING").bytes[40] = 200; },
     "WAV DING, byte 40: expected chunk \"data\" within the file (8 bytes left), found 200 bytes"},
    {"unknown wave format", [](ToySpec& s) { Find(s, "WAV", "DING").bytes[20] = 3; },
     "WAV DING, byte 20: expected format tag 1 (PCM) or 17 (IMA ADPCM), found 3"},
    {"language", [](ToySpec& s) { Find(s, "FLM", "TOY").language = 1031; },
     "FLM TOY: expected language 1033, found 1031"},
    {"code page", [](ToySpec& s) { Find(s, "FLM", "TOY").codePage = 1252; },
     "FLM TOY: expected code page 0, found 1252"},
    {"lower-case name", [](ToySpec& s) { Find(s, "TXT", "BEVENT_TOY").name = "BEVENT_Toy"; },
     "TXT BEVENT_Toy: expected an upper-case name"},
    {"a manifest",
     [](ToySpec& s) {
         // A leading '#' marks a numeric type or name. Language 1033 and code page 0 are the
         // values the checks expect, which leaves the type as the thing to object to.
         s.resources.push_back({"#24", "#1", 1033, 0, Ascii("<assembly/>")});
     },
     "MANIFEST 1: expected only the resource types a toy carries (RCDATA, STRING, TXT, FLH, FLM, BMP, WAV), found "
     "MANIFEST"},
    {"a second language",
     [](ToySpec& s) {
         // Eight bytes of 253 make one complete 3 x 2 picture with proper fill bytes, so the size
         // and fill checks have nothing to say about this copy.
         s.resources.push_back({"FLM", "TOY", 1031, 0, Bytes(8, 253)});
     },
     "FLM TOY: expected one copy, found more than one (several languages)"},
    {"an export missing", [](ToySpec& s) { s.exports.pop_back(); },
     "export directory: expected an export named GetSprite, found none"},
    {"not a DLL", [](ToySpec& s) { s.dll = false; },
     "file, byte 86: not a 32-bit Windows DLL: it is a program, not a DLL"},
    {"not for i386", [](ToySpec& s) { s.machine = 0x8664; },
     "file, byte 68: not a 32-bit Windows DLL: it is built for machine 0x8664 (64-bit x86-64), not i386"},
};

// Looks for the expected line among the problems and doesn't demand that it be the only one, since
// one damage may upset several checks.
TEST(ToyInspect, EachDamageIsNamed) {
    for (const DamageCase& c : kDamageCases) {
        // A fresh spec for each row; otherwise the damages would pile up and a later row could
        // match on an earlier one's fault.
        ToySpec spec = testtoy::SmallToy();
        c.damage(spec);
        const toyinspect::Inspection in = toyinspect::InspectToy(testtoy::BuildToyImage(spec), "Toy.toy");
        const std::string problems = AllProblems(in);
        EXPECT_NE(problems.find(c.expected), std::string::npos)
            << c.name << "\nexpected: " << c.expected << "\nfound:\n"
            << problems;
    }
}

// The expected offsets follow from the layout clip() writes: samples per block at byte 38, the
// fact chunk's sample count at 48, the first data block at 60 and its step index at 62. Adding or
// resizing a chunk moves them.
TEST(ToyInspect, AdpcmClipsAreChecked) {
    // A mono IMA ADPCM clip: 512-byte blocks of 1017 samples, one whole block and a short one.
    auto clip = [](uint32_t samples, uint8_t stepIndex, uint32_t perBlock) {
        Bytes w = Ascii("RIFF");
        // A placeholder for the RIFF size, filled in at the end when the length is known.
        PutU32(w, 0);
        w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        // The format chunk has 20 bytes: the usual 16, a 2-byte size of the extra data, and those
        // 2 extra bytes, the samples per block.
        PutU32(w, 20);
        PutU16(w, 17);
        PutU16(w, 1);
        PutU32(w, 22050);
        // Average bytes per second: 22050 samples * 512 bytes / 1017 samples per block, rounded
        // down.
        PutU32(w, 11100);
        PutU16(w, 512);
        PutU16(w, 4);
        PutU16(w, 2);
        // For mono, a 512-byte block has a 4-byte header holding one sample, then 508 bytes with
        // two 4-bit codes each: 1 + 2 * 508 = 1017. The last case passes 1000 to break this rule.
        PutU16(w, perBlock);
        w.insert(w.end(), {'f', 'a', 'c', 't'});
        PutU32(w, 4);
        PutU32(w, samples);
        w.insert(w.end(), {'d', 'a', 't', 'a'});
        PutU32(w, 512 + 28);
        // Each block begins with a 2-byte first sample, the step index and a 0 byte. The 0x77
        // filling serves as both the first sample and the codes, so only bytes 2 and 3 need
        // setting.
        for (int block = 0; block < 2; ++block) {
            const size_t at = w.size();
            w.resize(at + (block == 0 ? 512 : 28), 0x77);
            w[at + 2] = stepIndex;
            w[at + 3] = 0;
        }
        // The size field leaves out the "RIFF" tag and itself: 600 bytes in all give 592, written
        // low byte first.
        const uint32_t riff = uint32_t(w.size() - 8);
        for (int i = 0; i < 4; ++i) w[4 + i] = uint8_t(riff >> (8 * i));
        return w;
    };
    struct Case {
        const char* name;
        Bytes wav;
        const char* expected; // "" for a sound clip
    };
    // The short block holds its header sample and 24 bytes of codes: 1 + 48 samples.
    const Case cases[] = {
        {"sound", clip(1017 + 46, 40, 1017), ""},
        {"every slot of the last block used", clip(1017 + 49, 40, 1017), ""},
        {"count past the last block", clip(1017 + 50, 40, 1017),
         "WAV DING, byte 48: expected a sample count ending in the last block (1018 to 1066), found 1067"},
        {"count leaving a whole block unused", clip(1017, 40, 1017),
         "WAV DING, byte 48: expected a sample count ending in the last block (1018 to 1066), found 1017"},
        {"step index out of range", clip(1017 + 46, 89, 1017),
         "WAV DING, byte 62: expected block 0: a step index 0 to 88 and a 0 byte, found 89 and 0"},
        {"samples per block", clip(1017 + 46, 40, 1000),
         "WAV DING, byte 38: expected 1017 samples per 512-byte block, found 1000"},
    };
    for (const Case& c : cases) {
        ToySpec spec = testtoy::SmallToy();
        // Only the bytes are swapped. The resource keeps the name DING, so the sounds list still
        // finds its clip.
        Find(spec, "WAV", "DING").bytes = c.wav;
        const toyinspect::Inspection in = toyinspect::InspectToy(testtoy::BuildToyImage(spec), "Toy.toy");
        const std::string problems = AllProblems(in);
        // Sound clips need a branch of their own: find("") succeeds at position 0 in any text, so
        // the check below would pass whatever was reported.
        if (*c.expected == '\0')
            EXPECT_EQ(problems, "") << c.name;
        else
            EXPECT_NE(problems.find(c.expected), std::string::npos) << c.name << "\nfound:\n" << problems;
    }
}

TEST(ToyInspect, FilesThatAreNoToy) {
    struct Case {
        const char* name;
        Bytes file;
        const char* expected;
    };
    Bytes notMz = testtoy::BuildToyImage(testtoy::SmallToy());
    notMz[0] = 'X';
    Bytes farSignature = testtoy::BuildToyImage(testtoy::SmallToy());
    // Bytes 60 and 61 are the low half of the offset to the PE header. They now read 0xFFF0, or
    // 65520, far past the 3584 bytes of the file.
    farSignature[60] = 0xF0;
    farSignature[61] = 0xFF;
    const Case cases[] = {
        {"empty", {}, "file, byte 0: not a 32-bit Windows DLL: it does not begin with the \"MZ\" of a Windows program"},
        {"not MZ", notMz, "file, byte 0: not a 32-bit Windows DLL: it does not begin with the \"MZ\""},
        {"signature beyond the end", farSignature,
         "file, byte 60: truncated: the file is 3584 bytes and ends before its PE header"},
    };
    for (const Case& c : cases) {
        const toyinspect::Inspection in = toyinspect::InspectToy(c.file, "x.toy");
        // Not readable is a stronger result than having problems: the file was turned down as a
        // whole.
        EXPECT_FALSE(in.readable) << c.name;
        EXPECT_NE(AllProblems(in).find(c.expected), std::string::npos) << c.name << "\n" << AllProblems(in);
    }
}

// Every cut of the file is reported, never crashes, and the resources beyond the cut are named.
TEST(ToyInspect, TruncatedCopiesAreReported) {
    const Bytes whole = testtoy::BuildToyImage(testtoy::SmallToy());
    // Starts with an empty file and stops short of the whole one, which would have no problem to
    // report. With 3584 bytes the last cut is at 3577.
    for (size_t size = 0; size < whole.size(); size += 7) {
        const Bytes cut(whole.begin(), whole.begin() + size);
        const toyinspect::Inspection in = toyinspect::InspectToy(cut, "cut.toy");
        EXPECT_FALSE(in.report.Problems().empty()) << "cut at " << size;
    }
}

// Random damage anywhere in the file: the checks finish and report, whatever the bytes.
TEST(ToyInspect, RandomDamageNeverCrashes) {
    const Bytes whole = testtoy::BuildToyImage(testtoy::SmallToy());
    // A fixed seed makes the damage repeat from run to run of a build, so a failing round can be
    // replayed. The arithmetic is unsigned and wraps by definition.
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after very few steps, and the % 2, % 4 and % 8
        // below would use exactly those, so they are shifted away.
        return state >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        Bytes damaged = whole;
        const int hits = 1 + next() % 8;
        for (int h = 0; h < hits; ++h) {
            // Aim most damage at the headers and the resource tree, where it matters most.
            const size_t at = next() % 4 == 0 ? next() % damaged.size() : (next() % 0x300) + (next() % 2 ? 0 : 0x400);
            // The remainder keeps the aimed offsets, up to 0x6FF, in range should the built image
            // ever become smaller than that.
            damaged[at % damaged.size()] = uint8_t(next());
        }
        const toyinspect::Inspection in = toyinspect::InspectToy(damaged, "damaged.toy");
        // Damage may write back the value already there or hit a byte no check looks at, so a
        // problem can't be demanded. The report has text either way, "No problems found."
        // included; getting this far is the real test.
        EXPECT_FALSE(in.report.Text().empty());
    }
}

TEST(ToyInspectPreviews, PixelsTakeThePaletteAndTransparencyHasNoAlpha) {
    toyinspect::StripPicture picture{2, 1, {7, 253}};
    // Three bytes for each of 256 colours, so index 7 starts at 21. Colour 253 stays black here,
    // and its alpha of 0 is what tells it from an opaque black pixel.
    toyinspect::PaletteColours palette(768, 0);
    palette[21] = 10;
    palette[22] = 20;
    palette[23] = 30;
    EXPECT_EQ(toyinspect::PictureRgba(picture, palette), (std::vector<uint8_t>{10, 20, 30, 255, 0, 0, 0, 0}));
}

} // namespace

#endif // native build
