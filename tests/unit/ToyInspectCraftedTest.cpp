// toyinspect against files made to hurt it: resource trees that name one stored leaf or one
// data range thousands of times, directories of nothing but bad entries, and strip names that
// try to lead previews out of their folder. Natively only, as toyinspect is a native tool.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "Inspect.h"
#include "Previews.h"
#include "ScratchPath.h"
#include "ToyImageBuilder.h"

namespace {

using testtoy::Bytes;
using testtoy::ToySpec;

constexpr uint32_t kSubdirectory = 0x80000000u;

void PutDirectory(Bytes& b, uint32_t named, uint32_t numbered) {
    PutU32(b, 0); // characteristics
    PutU32(b, 0); // time stamp
    PutU32(b, 0); // version
    PutU16(b, named);
    PutU16(b, numbered);
}

void PutEntry(Bytes& b, uint32_t name, uint32_t target) {
    PutU32(b, name);
    PutU32(b, target);
}

void PutLeaf(Bytes& b, uint32_t rva, uint32_t size) {
    PutU32(b, rva);
    PutU32(b, size);
    PutU32(b, 0); // code page
    PutU32(b, 0);
}

// RCDATA 1 with `languages` language entries. With `oneLeaf` they all name the same leaf;
// otherwise each has its own leaf, but every leaf points at the same `dataSize` bytes.
Bytes SharedDataSection(uint32_t languages, bool oneLeaf, uint32_t dataSize) {
    Bytes b;
    PutDirectory(b, 0, 1);
    PutEntry(b, 10, kSubdirectory | 24);
    PutDirectory(b, 0, 1); // at 24
    PutEntry(b, 1, kSubdirectory | 48);
    PutDirectory(b, 0, languages); // at 48
    const uint32_t leaves = 48 + 16 + 8 * languages;
    const uint32_t leafCount = oneLeaf ? 1 : languages;
    for (uint32_t i = 0; i < languages; ++i) PutEntry(b, 1033 + i, leaves + (oneLeaf ? 0 : 16 * i));
    const uint32_t data = leaves + 16 * leafCount;
    for (uint32_t i = 0; i < leafCount; ++i) PutLeaf(b, testtoy::kResourceSectionRva + data, dataSize);
    b.resize(b.size() + dataSize, 0x5A);
    return b;
}

Bytes ToyWithSection(Bytes section) {
    ToySpec spec;
    spec.rawResourceSection = std::move(section);
    return testtoy::BuildToyImage(spec);
}

std::string AllProblems(const toyinspect::Inspection& in) {
    std::string out;
    for (const toyinspect::Finding& p : in.report.Problems()) out += p.where + ": " + p.message + "\n";
    return out;
}

struct SharedRow {
    const char* name;
    bool oneLeaf;
    const char* expected; // a problem line holds this
};

const SharedRow kSharedRows[] = {
    {"4096 entries naming one leaf", true, "one that another entry already named"},
    {"4096 leaves pointing at the same bytes", false, "found bytes of RCDATA 1"},
};

TEST(ToyInspectCrafted, DataNamedManyTimesIsReadOnce) {
    for (const SharedRow& row : kSharedRows) {
        SCOPED_TRACE(row.name);
        const Bytes file = ToyWithSection(SharedDataSection(4096, row.oneLeaf, 8192));

        const toyinspect::Inspection in = toyinspect::InspectToy(file, "shared.toy");

        ASSERT_EQ(in.resources.size(), 1u);
        size_t copied = 0;
        for (const toyinspect::Resource& r : in.resources) copied += r.data.size();
        EXPECT_LE(copied, file.size());
        const std::string problems = AllProblems(in);
        EXPECT_NE(problems.find(row.expected), std::string::npos) << problems;
        // 4095 faulty entries: 16 listed, the rest in one line.
        EXPECT_NE(problems.find("and 4079 more problems in its entries"), std::string::npos) << problems;
        EXPECT_LT(in.report.Problems().size(), 40u) << problems;
    }
}

TEST(ToyInspectCrafted, ADirectoryOfBadEntriesIsSummedUp) {
    // 65535 named and 65535 numbered type entries, each pointing at data (too early).
    Bytes section;
    PutDirectory(section, 0xFFFF, 0xFFFF);
    for (uint32_t i = 0; i < 2 * 0xFFFFu; ++i) PutEntry(section, i + 1, 0);
    const Bytes file = ToyWithSection(std::move(section));

    const toyinspect::Inspection in = toyinspect::InspectToy(file, "bad.toy");

    const std::string problems = AllProblems(in);
    EXPECT_NE(problems.find("resource directory, byte 0: and 131054 more problems in its entries"), std::string::npos)
        << problems.substr(0, 2000);
    EXPECT_LT(in.report.Problems().size(), 40u);
    EXPECT_TRUE(in.resources.empty());
}

TEST(ToyInspectCrafted, DirectoriesLaidOverOneAnotherAreReadOnce) {
    // A root of 2000 type entries, each pointing at its own subdirectory; the subdirectories
    // start 8 bytes apart, so each one's header and 2000 entries are mostly the next ones'.
    constexpr uint32_t kCount = 2000;
    const uint32_t block = 16 + 8 * kCount;
    Bytes section;
    PutDirectory(section, 0, kCount);
    for (uint32_t i = 0; i < kCount; ++i) PutEntry(section, i + 1, kSubdirectory | (block + 8 * i));
    // Every 8 bytes of the block read as an entry (a name entry, data too early) and as the
    // second half of a directory header counting kCount numbered entries.
    for (uint32_t i = 0; i < 2 * kCount + 2; ++i) PutEntry(section, 1, kCount << 16);
    const Bytes file = ToyWithSection(std::move(section));

    const toyinspect::Inspection in = toyinspect::InspectToy(file, "layered.toy");

    const std::string problems = AllProblems(in);
    EXPECT_NE(problems.find("directory entries in all, as many as the resource data holds, found more (directories "
                            "that overlap)"),
              std::string::npos)
        << problems.substr(0, 2000);
    EXPECT_TRUE(in.resources.empty());
}

TEST(ToyInspectCrafted, AReportListsAThousandProblemsAndCountsTheRest) {
    toyinspect::Report report;
    for (int i = 0; i < 2500; ++i) report.Problem("FLH X", i, "0", "1");

    EXPECT_EQ(report.Problems().size(), toyinspect::kMaxListedProblems);
    EXPECT_EQ(report.ProblemCount(), 2500u);
    const std::string text = report.Text();
    EXPECT_NE(text.find("2500 problems:"), std::string::npos);
    EXPECT_NE(text.find("and 1500 more, not listed"), std::string::npos);
}

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    return names;
}

void RemoveTree(const std::string& dir) {
    for (const std::string& name : FilesIn(dir)) {
        const std::string path = dir + "/" + name;
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            RemoveTree(path);
        else
            unlink(path.c_str());
    }
    rmdir(dir.c_str());
}

// The small toy with its strip renamed (header and pixels alike), and a second strip.
Bytes ToyWithStrips(const std::vector<std::string>& names) {
    ToySpec spec = testtoy::SmallToy();
    testtoy::ResourceSpec header, pixels;
    for (auto it = spec.resources.begin(); it != spec.resources.end();) {
        if (it->type == "FLH") header = *it;
        if (it->type == "FLM") pixels = *it;
        it = (it->type == "FLH" || it->type == "FLM") ? spec.resources.erase(it) : it + 1;
    }
    for (const std::string& name : names) {
        header.name = pixels.name = name;
        spec.resources.push_back(header);
        spec.resources.push_back(pixels);
    }
    return testtoy::BuildToyImage(spec);
}

struct PreviewRow {
    const char* name;
    std::vector<std::string> strips;
    std::set<std::string> files; // in the previews folder, besides PALETTE.png
};

const PreviewRow kPreviewRows[] = {
    {"up and out", {"../../ESCAPED"}, {"______ESCAPED.png"}},
    {"up alone", {".."}, {"__.png"}},
    {"into a subfolder", {"SUB/X"}, {"SUB_X.png"}},
    {"from the root", {"/TMP/ROOTED"}, {"_TMP_ROOTED.png"}},
    {"a backslash and a drive", {"C:\\X"}, {"C__X.png"}},
    {"no name at all", {""}, {"_.png"}},
    {"two names made the same", {"A/B", "A_B"}, {"A_B.png", "A_B~2.png"}},
    {"a strip called PALETTE", {"PALETTE"}, {"PALETTE~2.png"}},
    {"a very long name", {std::string(200, 'L')}, {std::string(64, 'L') + ".png"}},
};

TEST(ToyInspectCrafted, PreviewsStayInTheirFolderWhateverTheStripNames) {
    for (const PreviewRow& row : kPreviewRows) {
        SCOPED_TRACE(row.name);
        const std::string scratch = ScratchPath("");
        const std::string folder = scratch + "/deep/previews";
        ASSERT_EQ(mkdir(scratch.c_str(), 0777), 0);
        ASSERT_EQ(mkdir((scratch + "/deep").c_str(), 0777), 0);
        ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
        toyinspect::Inspection in = toyinspect::InspectToy(ToyWithStrips(row.strips), "Toy.toy");
        ASSERT_EQ(in.strips.size(), row.strips.size()) << AllProblems(in);

        const std::vector<std::string> written = toyinspect::WritePreviews(in.strips, in.palette, folder, in.report);

        EXPECT_EQ(written.size(), row.strips.size() + 1);
        std::set<std::string> expected = row.files;
        expected.insert("PALETTE.png");
        const std::vector<std::string> found = FilesIn(folder);
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), expected);
        EXPECT_EQ(FilesIn(scratch + "/deep"), std::vector<std::string>{"previews"});
        EXPECT_EQ(FilesIn(scratch), std::vector<std::string>{"deep"});
        RemoveTree(scratch);
    }
}

} // namespace

#endif // native build
