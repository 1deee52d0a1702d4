// The instance-data store: entries by key, and its file (one per scene), written atomically
// and refused clearly when damaged.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "DataFile.h"
#include "DataFileStore.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes Get(CDataFile& store, const char* key, int32_t size) {
    // The 0xEE filling makes bytes that the store failed to write stand out in a comparison.
    Bytes buffer(static_cast<std::size_t>(size), 0xEE);
    // Failure gives an empty vector, which looks the same as an entry of size 0; tests of empty
    // entries call GetInstData themselves.
    if (!store.GetInstData(key, buffer.data(), size, 3, false)) return {};
    return buffer;
}

TEST(DataFileTest, EntriesAreKeptApartByKeyAndReadOnlyAtTheirExactSize) {
    CDataFile store;
    const uint8_t header[12] = {1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t other[4] = {9, 8, 7, 6};
    store.SetInstData("Yulewood 1", header, 12, 3);
    // The first key is the beginning of this one, so a lookup that compares only a prefix would
    // mix them up.
    store.SetInstData("Yulewood 12", other, 4, 3);
    uint8_t buffer[12] = {};
    EXPECT_TRUE(store.GetInstData("Yulewood 1", buffer, 12, 3, false));
    EXPECT_EQ(Bytes(buffer, buffer + 12), Bytes(header, header + 12));
    EXPECT_FALSE(store.GetInstData("Yulewood 1", buffer, 11, 3, false)) << "size differs";
    // The buffer holds 12 bytes, so the store has to compare sizes before it copies anything.
    EXPECT_FALSE(store.GetInstData("Yulewood 1", buffer, 13, 3, false)) << "size differs";
    EXPECT_EQ(Get(store, "Yulewood 12", 4), Bytes(other, other + 4));
    EXPECT_FALSE(store.GetInstData("yulewood 1", buffer, 12, 3, false)) << "keys are exact";
    // Both the kind and the last argument differ from the calls above, and the entry is still
    // found.
    EXPECT_TRUE(store.GetInstData("Yulewood 1", buffer, 12, 0, true)) << "kind plays no part";
}

TEST(DataFileTest, WritingAgainReplacesAndDeletingRemovesOnlyThatKey) {
    CDataFile store;
    const uint8_t first[2] = {1, 2}, second[3] = {3, 4, 5};
    store.SetInstData("a", first, 2, 3);
    store.SetInstData("b", first, 2, 3);
    // The new value is longer than the old one, so reading it at size 3 also shows that the stored
    // size was replaced.
    store.SetInstData("a", second, 3, 3);
    EXPECT_EQ(Get(store, "a", 3), Bytes({3, 4, 5}));
    store.DelInstData("a");
    // Deleting an unknown or null key must leave the other entries alone.
    store.DelInstData("not there");
    store.DelInstData(nullptr);
    EXPECT_EQ(DataFileKeys(store), std::vector<std::string>{"b"});
}

TEST(DataFileTest, WritesWithoutKeyOrDataStoreNothing) {
    CDataFile store;
    const uint8_t byte = 1;
    store.SetInstData(nullptr, &byte, 1, 3);
    store.SetInstData("", &byte, 1, 3);
    store.SetInstData("negative", &byte, -1, 3);
    store.SetInstData("no data", nullptr, 1, 3);
    // Null data is refused at size 1 but accepted at size 0, where there is nothing to copy: this
    // is a real entry of no bytes.
    store.SetInstData("empty", nullptr, 0, 3);
    EXPECT_EQ(DataFileKeys(store), std::vector<std::string>{"empty"});
    uint8_t buffer = 0;
    EXPECT_TRUE(store.GetInstData("empty", &buffer, 0, 3, false));
}

// A store with two entries, the second holding bytes that text handling would spoil.
void Fill(CDataFile& store) {
    const uint8_t header[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // Zero bytes would end a C string; on Windows, text mode would also change the CR LF pair and
    // take 0x1A for the end of the file.
    const uint8_t binary[6] = {0, 0xFF, '\r', '\n', 0x1A, 0};
    store.SetInstData("Yulewood 3", header, 12, 3);
    // The kind is 5 here and 3 above, so a codec that drops the kind or writes a fixed one fails
    // the round trip.
    store.SetInstData("Yulewood 3 Ornament 0", binary, 6, 5);
}

TEST(DataFileTest, EncodedStoreDecodesToTheSameEntries) {
    CDataFile original, copy;
    Fill(original);
    std::string error;
    ASSERT_TRUE(DecodeDataFile(copy, EncodeDataFile(original), "x", error)) << error;
    // Keys are compared first: the loop below walks only the original's keys and would not notice
    // extra ones in the copy.
    EXPECT_EQ(DataFileKeys(copy), DataFileKeys(original));
    for (const std::string& key : DataFileKeys(original)) {
        Bytes a, b;
        int32_t kindA = 0, kindB = 0;
        ASSERT_TRUE(ReadDataFileEntry(original, key, a, &kindA));
        ASSERT_TRUE(ReadDataFileEntry(copy, key, b, &kindB));
        EXPECT_EQ(a, b) << key;
        EXPECT_EQ(kindA, kindB) << key;
    }
}

TEST(DataFileTest, EncodingIsTheDocumentedLayout) {
    CDataFile store;
    const uint8_t data[2] = {0xAB, 0xCD};
    store.SetInstData("k", data, 2, 3);
    const Bytes bytes = EncodeDataFile(store);
    const Bytes expectedBody = {
        'Y',  'W',  'D', 'F', // magic
        1,    0,    0,   0,   // version
        1,    0,    0,   0,   // one entry
        1,    0,              // key length
        'k',                  // key
        3,    0,    0,   0,   // kind
        2,    0,    0,   0,   // size
        0xAB, 0xCD,           // data
    };
    // The body is 12 bytes of file header, 2 + 1 for the key, 4 for the kind, 4 for the size and 2
    // of data, 25 in all. The last 4 bytes are the checksum, whose value is not pinned here.
    ASSERT_EQ(bytes.size(), expectedBody.size() + 4);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end() - 4), expectedBody);
}

// A damaged file: what was done to a good one, and the error that must come back.
struct Damage {
    const char* name;
    std::function<void(Bytes&)> spoil;
    const char* error;
};

TEST(DataFileTest, DamagedFilesAreRefusedWithWhereWhatWasExpectedAndWhatWasFound) {
    // The good file: magic, version, count 2, then "Yulewood 3" (12 bytes of data) at 12 and
    // "Yulewood 3 Ornament 0" (6 bytes) at 44, checksum at 81; 85 bytes in all.
    CDataFile good;
    Fill(good);
    const Bytes original = EncodeDataFile(good);
    // Every offset in the rows rests on this size. Within the first entry the key length is at 12,
    // the key at 14, the kind at 24, the size at 28 and the data at 32; the second has its key at
    // 46 and its data from 75 to 80.
    ASSERT_EQ(original.size(), 85u);
    // No row repairs the checksum, so the decoder must report a fault of structure before it
    // compares checksums. With the count lowered to 1, it takes bytes 44 to 47 for the checksum
    // and then finds 85 - 48 = 37 bytes too many. A second key length of 10 cuts that key down to
    // "Yulewood 3", a duplicate. Setting byte 31, the top byte of the size 12, to 0x7F gives
    // 0x7F00000C, which is 2130706444.
    const Damage rows[] = {
        {"empty file", [](Bytes& b) { b.clear(); },
         "scene.ywd: offset 0: expected 4 bytes (magic \"YWDF\"), found end of file"},
        {"other magic",
         [](Bytes& b) {
             // One printable and one control byte are changed, so the message must show the first
             // as it is and the second as an escape.
             b[0] = 'G';
             b[3] = 0x01;
         },
         "scene.ywd: offset 0: expected magic \"YWDF\", found \"GWD\\x01\""},
        {"newer version", [](Bytes& b) { b[4] = 2; }, "scene.ywd: offset 4: expected format version 1, found 2"},
        {"cut in the count", [](Bytes& b) { b.resize(10); },
         "scene.ywd: offset 8: expected 4 bytes (number of entries), found 2 bytes before the end of file"},
        {"count too low", [](Bytes& b) { b[8] = 1; },
         "scene.ywd: offset 48: expected end of file, found 37 more bytes"},
        {"zero key length", [](Bytes& b) { b[12] = 0; }, "scene.ywd: offset 12: expected key length 1 to 255, found 0"},
        {"key length past the end", [](Bytes& b) { b[12] = 200; },
         "scene.ywd: offset 14: expected 200 bytes (key text), found 71 bytes before the end of file"},
        {"same key twice", [](Bytes& b) { b[44] = 10; },
         "scene.ywd: offset 46: expected a key not seen before, found \"Yulewood 3\" again"},
        {"huge data size", [](Bytes& b) { b[31] = 0x7F; },
         "scene.ywd: offset 28: expected data size at most 16777216, found 2130706444"},
        {"cut in the data", [](Bytes& b) { b.resize(40); },
         "scene.ywd: offset 32: expected 12 bytes (entry data), found 8 bytes before the end of file"},
        {"no checksum", [](Bytes& b) { b.resize(81); },
         "scene.ywd: offset 81: expected 4 bytes (checksum), found end of file"},
        {"bytes after the end", [](Bytes& b) { b.push_back(0); },
         "scene.ywd: offset 85: expected end of file, found 1 more bytes"},
    };
    for (const Damage& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row spoils a fresh copy, so damage does not add up.
        Bytes bytes = original;
        row.spoil(bytes);
        CDataFile store;
        const uint8_t keep = 42;
        // An entry from before shows that a failed decode neither clears the store nor adds
        // entries it had read before the fault, as in the duplicate key row.
        store.SetInstData("kept", &keep, 1, 3);
        std::string error;
        EXPECT_FALSE(DecodeDataFile(store, bytes, "scene.ywd", error));
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(DataFileKeys(store), std::vector<std::string>{"kept"}) << "store untouched";
    }
}

TEST(DataFileTest, AFlippedDataByteFailsTheChecksum) {
    CDataFile good;
    Fill(good);
    Bytes bytes = EncodeDataFile(good);
    // Offset 80 lies just before the checksum at 81. Lengths and keys stay valid, so only the
    // checksum can reveal the change.
    bytes[80] ^= 0x01; // last data byte
    CDataFile store;
    std::string error;
    EXPECT_FALSE(DecodeDataFile(store, bytes, "scene.ywd", error));
    // A find at position 0 means the message starts with this text. The two checksum values are
    // left out, so the test does not depend on them.
    EXPECT_EQ(error.rfind("scene.ywd: offset 81: expected checksum 0x", 0), 0u) << error;
    EXPECT_NE(error.find("of the bytes before it, found 0x"), std::string::npos) << error;
}

class DataFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests of this fixture do not work in
        // the same folder.
        m_dir = fs::temp_directory_path() /
                ("yw-datafile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since TearDown did not run then.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static Bytes ReadAll(const fs::path& path) {
        // Binary mode on both sides keeps line ends and 0x1A unchanged on Windows, so files can be
        // compared byte for byte.
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void WriteAll(const fs::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path m_dir;
};

TEST_F(DataFileOnDisk, SavedFileLoadsBackAndNoTemporaryFileStays) {
    CDataFile saved, loaded;
    Fill(saved);
    const std::string path = (m_dir / "scene.ywd").string();
    std::string error;
    ASSERT_TRUE(SaveDataFile(saved, path, error)) << error;
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // The file must hold exactly the encoder's bytes, which lets the tests on encoded bytes speak
    // for files too.
    EXPECT_EQ(ReadAll(path), EncodeDataFile(saved));
    ASSERT_TRUE(LoadDataFile(loaded, path, error)) << error;
    EXPECT_EQ(DataFileKeys(loaded), DataFileKeys(saved));
}

TEST_F(DataFileOnDisk, SavingAgainReplacesTheWholeFile) {
    const std::string path = (m_dir / "scene.ywd").string();
    CDataFile big, small;
    Fill(big);
    const uint8_t one = 1;
    small.SetInstData("only", &one, 1, 3);
    std::string error;
    ASSERT_TRUE(SaveDataFile(big, path, error)) << error;
    // The second file is shorter, 31 bytes against 85, so leftovers of the first would show at its
    // end.
    ASSERT_TRUE(SaveDataFile(small, path, error)) << error;
    EXPECT_EQ(ReadAll(path), EncodeDataFile(small));
}

TEST_F(DataFileOnDisk, DamagedFileIsRefusedAndLeftAsItWas) {
    CDataFile good;
    Fill(good);
    Bytes damaged = EncodeDataFile(good);
    // Byte 4 is the lowest byte of the version. The checksum no longer fits either, but the
    // version is reported first.
    damaged[4] = 9;
    const fs::path path = m_dir / "scene.ywd";
    WriteAll(path, damaged);
    CDataFile store;
    Fill(store);
    // The file holds the same two keys as the store, so without this third entry a wrong
    // replacement would not show in the key count.
    const uint8_t extra = 7;
    store.SetInstData("in memory", &extra, 1, 3);
    std::string error;
    EXPECT_FALSE(LoadDataFile(store, path.string(), error));
    EXPECT_EQ(error, path.string() + ": offset 4: expected format version 1, found 9");
    EXPECT_EQ(ReadAll(path), damaged);
    EXPECT_EQ(DataFileKeys(store).size(), 3u) << "the store keeps what it had";
}

TEST_F(DataFileOnDisk, MissingFileAndUnwritablePlaceAreReportedByPath) {
    CDataFile store;
    std::string error;
    const std::string missing = (m_dir / "none.ywd").string();
    EXPECT_FALSE(LoadDataFile(store, missing, error));
    EXPECT_EQ(error, missing + " does not exist");
    // Saving does not create missing folders; the error names both the target and the temporary
    // file it tried to create.
    const std::string nowhere = (m_dir / "no such folder" / "scene.ywd").string();
    EXPECT_FALSE(SaveDataFile(store, nowhere, error));
    EXPECT_EQ(error, "cannot save " + nowhere + ": the folder does not exist (creating " + nowhere + ".tmp)");
}

TEST_F(DataFileOnDisk, AFailedSaveLeavesTheOldFile) {
    const fs::path path = m_dir / "scene.ywd";
    CDataFile old;
    Fill(old);
    std::string error;
    ASSERT_TRUE(SaveDataFile(old, path.string(), error)) << error;
    // The temporary name is taken by a folder, so the new file cannot be written.
    fs::create_directories(path.string() + ".tmp");
    // The new store is empty and so encodes differently from the old one; otherwise an overwritten
    // file would look the same as a kept one.
    CDataFile changed;
    EXPECT_FALSE(SaveDataFile(changed, path.string(), error));
    EXPECT_EQ(ReadAll(path), EncodeDataFile(old));
}

} // namespace
