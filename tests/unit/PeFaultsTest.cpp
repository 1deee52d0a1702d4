// The same damaged toy files given to the host's module check and to toyinspect: each fault
// of the structure a loader relies on gets one message, the same words from both. toyinspect
// is a native tool, so this runs natively only.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Inspect.h"
#include "ModuleFileProbe.h"
#include "ToyImageBuilder.h"

namespace {

using testtoy::Bytes;

// Where BuildToyImage puts the fields damaged here.
constexpr size_t kCoffAt = 68;
// The PE signature takes bytes 64 to 67 and the 20-byte COFF header follows at 68, which puts the
// optional header at 88. The offsets added to it below are those of the PE32 layout.
constexpr size_t kOptionalAt = 88;
constexpr size_t kSectionAlignmentAt = kOptionalAt + 32;
constexpr size_t kFileAlignmentAt = kOptionalAt + 36;
constexpr size_t kImageSizeAt = kOptionalAt + 56;
constexpr size_t kHeadersSizeAt = kOptionalAt + 60;
constexpr size_t kDirectoriesAt = kOptionalAt + 96;
// Sixteen directories of 8 bytes follow the 96 fixed bytes, hence 224, and the table begins at
// 312. Its two 40-byte entries end at 392, the number one of the messages quotes.
constexpr size_t kSectionTableAt = kOptionalAt + 224;
constexpr size_t kExportDirectoryAt = 0x200; // the file offset of rva 0x1000
// Unused bytes at the end of the export section, for tables of our own: rva and file offset.
constexpr uint32_t kSpareRva = 0x1100;
// The same place as kSpareRva: 0x100 into the section that starts at rva 0x1000 and file offset
// 0x200. Change the two together.
constexpr size_t kSpareAt = 0x300;

// A directory entry is its rva followed by its size. Index 1 is the import directory, 5 the
// relocations and 9 thread-local storage; index 1 lands at bytes 192 and 196.
void SetDirectory(Bytes& b, uint32_t index, uint32_t rva, uint32_t size) {
    SetU32(b, kDirectoriesAt + 8 * index, rva);
    SetU32(b, kDirectoriesAt + 8 * index + 4, size);
}

// `words` as u32s into the spare bytes.
void PutSpare(Bytes& b, std::initializer_list<uint32_t> words) {
    size_t at = kSpareAt;
    for (uint32_t w : words) {
        SetU32(b, at, w);
        at += 4;
    }
}

// The damage function changes its bytes in place and may also shorten them.
struct FaultCase {
    const char* what;
    std::function<void(Bytes&)> damage;
    std::string says; // the module check's problem, word for word
};

// Each row breaks one thing in an otherwise sound image of 3584 bytes with sections at rva 0x1000
// and 0x2000 and an image size of 0x3000, and the messages quote numbers that follow from that
// layout. For example, 0x10000 bytes of data for section 1, which starts at file offset 1024,
// needs 65536 + 1024 = 66560 bytes. An optional header of 96 + 32 bytes has room for 32 / 8 = 4
// directories. A change to the built image changes these texts.
const FaultCase kFaultCases[] = {
    {"empty file", [](Bytes& b) { b.clear(); },
     "not a 32-bit Windows DLL: it does not begin with the \"MZ\" of a Windows program"},
    {"ten bytes that begin with MZ", [](Bytes& b) { b.resize(10); },
     "truncated: the file is 10 bytes and ends inside the 64-byte header of a Windows program"},
    {"no PE signature", [](Bytes& b) { b[64] = 'X'; },
     "not a 32-bit Windows DLL: it has no PE header (an old DOS program?)"},
    {"64-bit optional header", [](Bytes& b) { SetU16(b, kOptionalAt, 0x20B); },
     "not a 32-bit Windows DLL: it is a 64-bit PE32+ image"},
    {"optional header too short", [](Bytes& b) { SetU16(b, kCoffAt + 16, 64); },
     "damaged: its optional header is 64 bytes, too short for a PE32 one (96 and its data directories)"},
    {"directories counted past the optional header", [](Bytes& b) { SetU16(b, kCoffAt + 16, 96 + 8 * 4); },
     "damaged: its optional header counts 16 data directories but has room for 4"},
    {"section table cut", [](Bytes& b) { b.resize(kSectionTableAt + 60); },
     "truncated: the file ends inside its section table"},
    {"a section's data past the end", [](Bytes& b) { SetU32(b, kSectionTableAt + 40 + 16, 0x10000); },
     "truncated: the file is 3584 bytes, its sections need 66560"},
    {"section alignment not a power of two", [](Bytes& b) { SetU32(b, kSectionAlignmentAt, 0x1001); },
     "damaged: its section alignment (SectionAlignment) is 0x1001, not a power of two"},
    {"file alignment of 256", [](Bytes& b) { SetU32(b, kFileAlignmentAt, 0x100); },
     "damaged: its file alignment (FileAlignment) is 0x100; Windows needs one from 0x200 to 0x10000 and no larger "
     "than the section alignment 0x1000"},
    {"section alignment below a page", [](Bytes& b) { SetU32(b, kSectionAlignmentAt, 0x100); },
     "damaged: its section alignment 0x100 is below a page, so its file alignment must be the same, not 0x200"},
    {"headers larger than the file", [](Bytes& b) { SetU32(b, kHeadersSizeAt, 0x10000); },
     "damaged: its headers' size (SizeOfHeaders) is 65536 bytes, more than the 3584-byte file"},
    {"headers size of 0", [](Bytes& b) { SetU32(b, kHeadersSizeAt, 0); },
     "damaged: its headers' size (SizeOfHeaders) is 0 bytes, short of its section table, which ends at byte 392"},
    {"section at rva 0", [](Bytes& b) { SetU32(b, kSectionTableAt + 12, 0); },
     "damaged: section 0 \".edata\" at rva 0x0 overlaps the headers or the section before it, which end at rva 0x1000"},
    {"sections out of order", [](Bytes& b) { SetU32(b, kSectionTableAt + 40 + 12, 0x1000); },
     "damaged: section 1 \".rsrc\" at rva 0x1000 overlaps the headers or the section before it, which end at rva "
     "0x2000"},
    {"section off its alignment", [](Bytes& b) { SetU32(b, kSectionTableAt + 12, 0x1010); },
     "damaged: section 0 \".edata\" begins at rva 0x1010, not a multiple of the section alignment 0x1000"},
    {"image smaller than its sections", [](Bytes& b) { SetU32(b, kImageSizeAt, 0x1000); },
     "damaged: its image size (SizeOfImage) is 0x1000 bytes, short of its sections, which end at rva 0x3000"},
    {"image of 2 GiB", [](Bytes& b) { SetU32(b, kImageSizeAt, 0x80000000u); },
     "damaged: its image size (SizeOfImage) is 0x80000000 bytes, more than a 32-bit process can hold (2 GiB)"},
    {"import directory past the image", [](Bytes& b) { SetDirectory(b, 1, 0x50000, 20); },
     "damaged: its import directory (rva 0x50000, 20 bytes) lies outside what its sections hold in the file"},
    {"import naming its DLL nowhere",
     [](Bytes& b) {
         // Forty bytes are two 20-byte import descriptors. The fourth word of the first is the rva
         // of the DLL's name, the one bad value here; the fifth points just past both descriptors,
         // still inside the spare bytes.
         SetDirectory(b, 1, kSpareRva, 40);
         PutSpare(b, {0, 0, 0, 0x7FFFFFF0, kSpareRva + 40});
     },
     "damaged: import 0 names its DLL at rva 0x7FFFFFF0, outside what its sections hold"},
    {"relocation block running past its directory",
     [](Bytes& b) {
         // Eight bytes hold only a block's header, its page rva and its size, so the size claimed
         // in the second word, 0xFFFFFFF0 or 4294967280, cannot fit.
         SetDirectory(b, 5, kSpareRva, 8);
         PutSpare(b, {0x1000, 0xFFFFFFF0});
     },
     "damaged: its relocation block at byte 0 of the relocation directory is 4294967280 bytes, where 8 and 2 for "
     "each entry fit in the 8 left"},
    {"relocation outside the image",
     [](Bytes& b) {
         // Twelve bytes are the 8-byte block header and two 2-byte entries. The word 0x3000 stores
         // the entry 0x3000, type 3 at offset 0, and then a zero entry that is padding, so the
         // address to patch is the page rva itself.
         SetDirectory(b, 5, kSpareRva, 12);
         PutSpare(b, {0x7FFF0000, 12, 0x3000});
     },
     "damaged: a relocation at rva 0x7FFF0000 lies outside its image of 0x3000 bytes"},
    {"thread-local storage outside the image",
     [](Bytes& b) {
         // A PE32 thread-local storage directory is 24 bytes. Its first two words are the start
         // and end of the template, given as addresses and not as rvas.
         SetDirectory(b, 9, kSpareRva, 24);
         PutSpare(b, {0x7FFFFFF0, 0x7FFFFFF8, 0x10001000, 0});
     },
     "damaged: its thread-local storage template (address 0x7FFFFFF0) lies outside its image"},
    {"export table counting more than the file holds", [](Bytes& b) { SetU32(b, kExportDirectoryAt + 20, 0x0FFFFFFF); },
     "damaged: its export table counts 268435455 functions and 4 names, more than the file could hold"},
    {"export names outside the file", [](Bytes& b) { SetU32(b, kExportDirectoryAt + 32, 0x7FFFFFF0); },
     "damaged: its export tables (4 functions and 4 names) run out of their section"},
};

// Each finding ends with a newline, which lets the test below tie a message to the end of its
// line.
std::string AllProblems(const toyinspect::Inspection& in) {
    std::string out;
    for (const toyinspect::Finding& p : in.report.Problems()) out += p.where + ": " + p.message + "\n";
    return out;
}

TEST(PeFaults, TheModuleCheckAndToyinspectSayTheSame) {
    const Bytes sound = testtoy::BuildToyImage(testtoy::SmallToy());
    // Asserted first because the expected texts contain this size and because a fault proves
    // nothing if the undamaged image is already refused.
    ASSERT_EQ(sound.size(), 3584u);
    ASSERT_EQ(ProbeModuleBytes(sound).problem, "");
    for (const FaultCase& c : kFaultCases) {
        // Every row starts from a fresh copy, so faults do not add up.
        Bytes damaged = sound;
        c.damage(damaged);
        EXPECT_EQ(ProbeModuleBytes(damaged).problem, c.says) << c.what;
        // toyinspect may report more than this one problem, so its findings are searched, not
        // compared whole. The leading colon and the closing newline keep a longer message that
        // merely contains the words from matching.
        const std::string inspected = AllProblems(toyinspect::InspectToy(damaged, "Toy.toy"));
        EXPECT_NE(inspected.find(": " + c.says + "\n"), std::string::npos) << c.what << "\nfound:\n" << inspected;
    }
}

} // namespace
#endif
