// The look at a module file before it is loaded: it must tell the same faults wherever in the
// file the headers lie and however large the file is, refuse what is no regular file, and
// find the import names, which explain a failed load, anywhere in the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ModuleFileProbe.h"
#include "ScratchPath.h"
#include "ToyImageBuilder.h"

namespace {

using testtoy::Bytes;

constexpr size_t kPeAt = 64;               // where BuildToyImage puts the PE header
constexpr size_t kOptionalAt = kPeAt + 24; // its optional header
constexpr size_t kSectionsAt = kOptionalAt + 224;
constexpr uint32_t kSectionCount = 2;
constexpr size_t kLargeSection = 300 * 1024; // far more than the headers
constexpr size_t kGap = 3000;                // moves the PE header far into the file

// A sound toy whose resource section is `sectionSize` bytes, the last 64 of them an import
// directory naming KERNEL32.dll (with an empty list of functions); the data directory points
// at it.
Bytes LargeToyImportingKernel32(size_t sectionSize) {
    testtoy::ToySpec spec = testtoy::SmallToy();
    Bytes section(sectionSize, 0);
    const size_t imports = sectionSize - 64;
    const uint32_t importsRva = testtoy::kResourceSectionRva + static_cast<uint32_t>(imports);
    SetU32(section, imports + 12, importsRva + 40); // the first descriptor's name; the second is all 0
    SetU32(section, imports + 16, importsRva + 56); // its functions' addresses: none, a 0 at once
    const std::string name = "KERNEL32.dll";
    std::copy(name.begin(), name.end(), section.begin() + imports + 40);
    spec.rawResourceSection = section;
    Bytes image = testtoy::BuildToyImage(spec);
    SetU32(image, kOptionalAt + 104, importsRva);
    SetU32(image, kOptionalAt + 108, 40);
    return image;
}

// The same image with `gap` bytes between the DOS header and the PE header (the headers still
// end before the first section's address).
Bytes WithPeHeaderMoved(Bytes image, size_t gap) {
    image.insert(image.begin() + kPeAt, gap, 0);
    SetU32(image, 60, static_cast<uint32_t>(kPeAt + gap));
    const size_t headersSize = gap + kOptionalAt + 60; // SizeOfHeaders
    SetU32(image, headersSize, GetU32(&image[headersSize]) + static_cast<uint32_t>(gap));
    for (uint32_t i = 0; i < kSectionCount; ++i) {
        const size_t rawOffset = gap + kSectionsAt + 40 * i + 20;
        SetU32(image, rawOffset, GetU32(&image[rawOffset]) + static_cast<uint32_t>(gap));
    }
    return image;
}

Bytes Cut(Bytes image, size_t size) {
    image.resize(size);
    return image;
}

std::string Written(const Bytes& bytes) {
    const std::string path = ScratchPath(".toy");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file) {
        if (!bytes.empty()) {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        }
        std::fclose(file);
    }
    return path;
}

struct ProbeCase {
    const char* what;
    Bytes bytes;
    std::string problemStart; // empty: no problem
};

TEST(ModuleFileProbe, TellsEveryFaultFromTheHeadersOfLargeAndOddFiles) {
    const Bytes large = LargeToyImportingKernel32(kLargeSection);
    const Bytes moved = WithPeHeaderMoved(large, kGap);
    Bytes moved64 = moved;
    SetU16(moved64, kGap + kPeAt + 4, 0x8664);
    const std::vector<ProbeCase> cases = {
        {"small sound toy", testtoy::BuildToyImage(testtoy::SmallToy()), ""},
        {"large sound toy", large, ""},
        {"large toy cut in its last section", Cut(large, large.size() - 1000),
         "truncated: the file is " + std::to_string(large.size() - 1000) + " bytes, its sections need " +
             std::to_string(large.size())},
        {"PE header far into the file", moved, ""},
        {"PE header far into the file, for x86-64", moved64,
         "not a 32-bit Windows DLL: it is built for machine 0x8664 (64-bit x86-64)"},
        {"file ends inside a far section table", Cut(moved, kGap + kSectionsAt + 40),
         "truncated: the file ends inside its section table"},
        {"file ends before a far PE header", Cut(moved, 2000),
         "truncated: the file is 2000 bytes and ends before its PE header"},
        {"empty file", {}, "not a 32-bit Windows DLL: it does not begin with the \"MZ\""},
        {"file cut inside its first 64 bytes, after the MZ", Cut(large, 40),
         "truncated: the file is 40 bytes and ends inside the 64-byte header of a Windows program"},
    };
    for (const ProbeCase& c : cases) {
        const ModuleFileFacts facts = ProbeModuleFile(Written(c.bytes));
        if (c.problemStart.empty())
            EXPECT_EQ(facts.problem, "") << c.what;
        else
            EXPECT_EQ(facts.problem.substr(0, c.problemStart.size()), c.problemStart)
                << c.what << ": " << facts.problem;
    }
    EXPECT_EQ(ProbeModuleFile(ScratchPath(".toy")).problem, "file not found");
}

TEST(ModuleFileProbe, ImportNamesComeFromTheWholeFile) {
    const std::string path = Written(LargeToyImportingKernel32(kLargeSection));
    EXPECT_EQ(ProbeModuleFile(path).imports, std::vector<std::string>{"KERNEL32.dll"});
    EXPECT_TRUE(ProbeModuleFile(ScratchPath(".toy")).imports.empty());
}

} // namespace
