// Scene scripts' driver over the stand-in scene, with the two ornament modules linked into the
// program: a saved scene comes back as it was, and a damaged or incomplete saved scene is
// refused before anything of the scene now open is touched.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "AlpoSprite.h"
#include "DataFile.h"
#include "DataFileStore.h"
#include "TestHooks.h"
#include "Oberon.h"
#include "Scene.h"
#include "SceneFile.h"
#include "ScratchPath.h"
#include "StandinSceneDriver.h"
#include "StandinTest.h"
#include "TreeStore.h"

namespace {

// Reads in binary, so that comparing two results compares the exact bytes. A file that cannot be
// opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held, byte for byte, zero bytes included. The stream is closed on
// return, so the driver can read the file at once.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The result points into the vector passed in and is good only while that vector lives unchanged.
// Null means that no sprite has this id.
const SpriteFacts* FactsOf(const std::vector<SpriteFacts>& all, int id) {
    for (const SpriteFacts& f : all) {
        if (f.instanceId == id) return &f;
    }
    return nullptr;
}

// Gives each test a driver and a scratch path of its own. Two files can come of that path, the
// scene file and the data file that the first layout keeps beside it, so both are cleared away
// before and after a test.
class StandinSceneDriverTest : public StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        m_path = ScratchPath(".saved");
        // A run that was cut short may have left its files behind, and a leftover data file could
        // be taken for part of a new scene. Removing a file that is not there just fails, and the
        // result is ignored.
        std::remove(m_path.c_str());
        std::remove(InstanceDataPath(m_path).c_str());
    }
    void TearDown() override {
        std::remove(m_path.c_str());
        std::remove(InstanceDataPath(m_path).c_str());
        StandinTest::TearDown();
    }

    // Two baubles and a star; the star is shelved. Their labels, as a script would have them.
    SpriteLabels MakeScene() {
        // The second argument of CreateSprite picks the object within the module, and the id that
        // comes back is what the label stands for. The star gets variants and goes to the shelf,
        // so the scene holds more than one area and more than default values.
        SpriteLabels labels;
        labels["left"] = m_driver.CreateSprite("toys/Bauble.toy", 0, {40, 100});
        labels["right"] = m_driver.CreateSprite("toys/Bauble.toy", 0, {400, 120});
        labels["star"] = m_driver.CreateSprite("toys/Star.toy", 0, {200, 300});
        m_driver.SetVariants(labels["star"], 4, 2);
        m_driver.Shelve(labels["star"]);
        return labels;
    }

    StandinSceneDriver m_driver;
    std::string m_path;
};

// Saves, opens and compares the facts of each sprite. The facts are taken before the save because
// saving closes the scene.
TEST_F(StandinSceneDriverTest, SavedSceneComesBackWithIdsPlacesAreasAndLabels) {
    const SpriteLabels labels = MakeScene();
    const std::vector<SpriteFacts> before = m_driver.LiveSprites();
    ASSERT_EQ(before.size(), 3u);

    m_driver.SaveScene(m_path, labels);
    EXPECT_EQ(scene::SpriteCount(), 0) << "saving closes the scene";

    const SpriteLabels back = m_driver.OpenScene(m_path);
    EXPECT_EQ(back, labels);
    const std::vector<SpriteFacts> after = m_driver.LiveSprites();
    ASSERT_EQ(after.size(), before.size());
    // Matched by instance id and not by position, so this loop does not depend on the order in
    // which the sprites are listed.
    for (const SpriteFacts& b : before) {
        const SpriteFacts* a = FactsOf(after, b.instanceId);
        ASSERT_NE(a, nullptr) << "#" << b.instanceId;
        EXPECT_EQ(a->modulePath, b.modulePath) << "#" << b.instanceId;
        EXPECT_EQ(a->loadIndex, b.loadIndex) << "#" << b.instanceId;
        EXPECT_EQ(a->area, b.area) << "#" << b.instanceId;
        EXPECT_EQ(a->drawPoint, b.drawPoint) << "#" << b.instanceId;
        EXPECT_EQ(a->shelved, b.shelved) << "#" << b.instanceId;
        EXPECT_EQ(a->physical, b.physical) << "#" << b.instanceId;
        EXPECT_EQ(a->kindCode, b.kindCode) << "#" << b.instanceId;
    }
    const SpriteFacts* star = FactsOf(after, labels.at("star"));
    ASSERT_NE(star, nullptr);
    // Checked against fixed values as well: the comparison above would also pass if the star had
    // not been shelved in the first place.
    EXPECT_EQ(star->area, "Shelf");
    EXPECT_TRUE(star->shelved);
    // Saving what was opened gives the same scene file again.
    const std::string first = ReadAll(m_path);
    // Saves with the labels that came back from opening, so a label lost or changed on the way
    // would show up as a difference in the bytes.
    m_driver.SaveScene(m_path, back);
    EXPECT_EQ(ReadAll(m_path), first);
}

// The scene file `saved` as the first layout wrote it, without a data block, resealed.
std::string FirstLayout(SavedScene saved) {
    // The scene is taken by value, so the caller's copy keeps its data. With the data emptied, the
    // block shrinks to the single line "data 0", which can then be cut out by its fixed length of
    // 7 characters.
    saved.instanceData.clear();
    std::string text = FormatSceneFile(saved);
    text.replace(text.find("yulewood-scene 2"), 16, "yulewood-scene 1");
    text.erase(text.find("data 0\n"), 7);
    // The checksum covers everything before the closing "end" line. It is worked out again after
    // the edits, since the old one would no longer match and the file would be refused for that
    // and not for its data.
    const std::string body = text.substr(0, text.rfind("end "));
    char trailer[64];
    std::snprintf(trailer, sizeof trailer, "end %zu %08x\n", saved.sprites.size(), static_cast<unsigned>(Crc32(body)));
    return body + trailer;
}

// Each row opens a bad saved scene over a good open one. The refusal must name the right cause and
// leave the open sprites, the store and the files on disk as they were. The rows range from
// damaged bytes to files with a correct checksum whose contents cannot be built, so the driver has
// to find the fault before it closes anything.
TEST_F(StandinSceneDriverTest, ADamagedOrUnbuildableSavedSceneChangesNothing) {
    const SpriteLabels labels = MakeScene();
    m_driver.SaveScene(m_path, labels);
    const std::string sceneBytes = ReadAll(m_path);
    const std::string dataPath = InstanceDataPath(m_path);
    SavedScene good;
    SceneFileError parsed;
    // The parsed scene is the base that most rows edit, so there is no point in going on if it
    // cannot be read.
    ASSERT_TRUE(ParseSceneFile(sceneBytes, good, parsed));
    ASSERT_TRUE(good.hasInstanceData);
    // The saved scene, edited and written again with a correct checksum.
    auto edited = [&](void (*edit)(SavedScene&)) {
        // Works on a copy, so one row's edit does not carry over into the next.
        SavedScene s = good;
        edit(s);
        return FormatSceneFile(s);
    };

    struct Row {
        const char* name;
        std::string scene; // what the scene file holds for this row
        std::string data;  // what a data file beside it holds; "-" for no file
        const char* expected;
    } rows[] = {
        {"scene file byte altered",
         [&] {
             std::string s = sceneBytes;
             // Turns the 2 of 200 into a 3. The line still reads as a well-formed position, (300,
             // 300), so the checksum alone can tell that something is wrong.
             s[s.find(" 200 300 ") + 1] ^= 1;
             return s;
         }(),
         "-", "checksum"},
        {"scene file cut short", sceneBytes.substr(0, sceneBytes.size() / 2), "-", ".saved line "},
        {"instance data damaged under a good checksum", edited([](SavedScene& s) { s.instanceData.back() ^= 1; }), "-",
         "the scene's instance data"},
        {"first layout without its data file", FirstLayout(good), "-", "the scene's instance data"},
        {"first layout with damaged data", FirstLayout(good),
         [&] {
             std::string d(good.instanceData.begin(), good.instanceData.end());
             // Flips one bit in the separate data file. The scene file itself stays correct, so
             // the refusal has to come from reading the data.
             d[9] ^= 1;
             return d;
         }(),
         "the scene's instance data"},
        {"a module that cannot be found", edited([](SavedScene& s) { s.sprites[0].modulePath = "Gone.toy"; }), "-",
         "a toy module at \"Gone.toy\""},
        {"an area the scene lacks", edited([](SavedScene& s) { s.sprites[1].area = "Cellar-Not-Made"; }), "-",
         "an area of the scene"},
        {"two sprites with one instance id",
         edited([](SavedScene& s) { s.sprites[2].instanceId = s.sprites[0].instanceId; }), "-",
         "a different instance id for each sprite"},
        {"instance id 0", edited([](SavedScene& s) { s.sprites[1].instanceId = 0; }), "-",
         "an instance id other than 0"},
        {"a load index its module makes nothing for", edited([](SavedScene& s) { s.sprites[2].loadIndex = 7; }), "-",
         "object 7 of"},
    };
    for (const Row& row : rows) {
        // The scene now open: one bauble, somewhere else, and what its store holds.
        const int id = m_driver.CreateSprite("toys/Bauble.toy", 0, {600, 50});
        // Puts an entry in the store that has nothing to do with the saved scene, so a store that
        // was emptied or replaced would be noticed below.
        g_DataFile.SetInstData("kept", "abc", 3, 3);
        const std::vector<uint8_t> storeBefore = EncodeDataFile(g_DataFile);
        WriteAll(m_path, row.scene);
        // A data file written by an earlier row must not serve this one, above all the row that
        // expects it to be missing.
        std::remove(dataPath.c_str());
        if (row.data != "-") WriteAll(dataPath, row.data);
        // Counted after the open scene is set up, so the number must be the same once the refused
        // open has given back what it made.
        const std::size_t blocks = VornLiveCount();

        // Without this flag, an open that wrongly succeeded would skip the catch block and its
        // check.
        bool refused = false;
        try {
            m_driver.OpenScene(m_path);
        } catch (const ScriptFailure& failure) {
            refused = true;
            EXPECT_NE(failure.expected.find(row.expected), std::string::npos)
                << row.name << ": expected " << failure.expected << ", found " << failure.found;
        }
        EXPECT_TRUE(refused) << row.name;
        // The scene that was open is still there: one sprite, with its old id, in its old place.
        const std::vector<SpriteFacts> live = m_driver.LiveSprites();
        ASSERT_EQ(live.size(), 1u) << row.name;
        EXPECT_EQ(live[0].instanceId, id) << row.name;
        EXPECT_EQ(live[0].drawPoint, (XPoint{600, 50})) << row.name;
        EXPECT_EQ(EncodeDataFile(g_DataFile), storeBefore) << row.name << ": the store was touched";
        EXPECT_EQ(VornLiveCount(), blocks) << row.name << ": sprites made for the check were not given back";
        EXPECT_EQ(ReadAll(m_path), row.scene) << row.name << ": the scene file was touched";
        if (row.data != "-") {
            EXPECT_EQ(ReadAll(dataPath), row.data) << row.name << ": the data file was touched";
        }
        // The refused open left the bauble and the stored entry in place, so both are removed here
        // and each row starts from an empty scene and store.
        m_driver.CloseScene();
        ClearDataFile(g_DataFile);
    }
}

// A scene saved before the instance data moved into the scene file: its data file beside it.
TEST_F(StandinSceneDriverTest, ASceneSavedInTheFirstLayoutStillOpens) {
    const std::string fixtures = std::string(YW_SOURCE_DIR) + "/tests/unit/fixtures/";
    // Works on copies in the scratch place, because the save further down rewrites the scene file
    // and removes the data file, and the fixtures must stay as they are.
    WriteAll(m_path, ReadAll(fixtures + "first-layout.saved"));
    WriteAll(InstanceDataPath(m_path), ReadAll(fixtures + "first-layout.saved.data"));

    const SpriteLabels labels = m_driver.OpenScene(m_path);
    EXPECT_EQ(labels.at("fir"), 1);
    EXPECT_EQ(labels.at("spare"), 4);
    EXPECT_EQ(m_driver.StoredRecordCount(1), 2) << "the tree's records come from the data file";
    std::vector<uint8_t> record;
    // Looks at one record itself, since a right count could still hide wrong contents. The record
    // has 288 bytes, and the module path of the ornament starts at byte 24 and ends at a zero
    // byte.
    ASSERT_TRUE(ReadDataFileEntry(g_DataFile, "Yulewood 1 Ornament 1", record));
    ASSERT_EQ(record.size(), 288u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()) + 24), "toys/Star.toy");

    // Saved again, it is one file, and the data file of the old layout is gone.
    m_driver.SaveScene(m_path, labels);
    // A search backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with the second layout's header.
    EXPECT_EQ(ReadAll(m_path).rfind("yulewood-scene 2\n", 0), 0u);
    EXPECT_FALSE(std::ifstream(InstanceDataPath(m_path)).good());
    // Opened once more with the data file gone, the tree's two records can only have come from the
    // scene file.
    m_driver.OpenScene(m_path);
    EXPECT_EQ(m_driver.StoredRecordCount(1), 2);
    m_driver.CloseScene();
}

// The host keeps a sprite's adjective values with the scene; a tree opened again must still
// report its kind code, or another tree takes its ornaments for loose ones.
TEST_F(StandinSceneDriverTest, ASavedSpriteKeepsItsAdjectiveValues) {
    const int tree = m_driver.CreateSprite("toys/Yulewood.toy", 0, {10, 116});
    const int bauble = m_driver.CreateSprite("toys/Bauble.toy", 0, {500, 300});
    // Looks the sprite up by id on each call. The save destroys the sprites and the open makes new
    // ones, so a pointer kept from before would be dead, while the id stays the same.
    auto values = [](int id) {
        std::vector<int32_t> all;
        for (int i = 0; i < kAdjCount; ++i)
            all.push_back(scene::FindById(static_cast<int16_t>(id))->GetAdjValue(EAdj(i)));
        return all;
    };
    const std::vector<int32_t> treeBefore = values(tree), baubleBefore = values(bauble);
    // A fixed value to start from: if the tree had no kind code before the save, the comparison
    // afterwards would prove nothing.
    ASSERT_EQ(treeBefore[kAdjKindCode], 63);
    m_driver.SaveScene(m_path, {});
    m_driver.OpenScene(m_path);
    EXPECT_EQ(values(tree), treeBefore);
    EXPECT_EQ(values(bauble), baubleBefore);
    m_driver.CloseScene();
}

// Each row asks the driver for something impossible and expects a failure that says what was
// needed. The wanted text must stand at the start of the message, so a row may give just its
// beginning, as the one about the picture does.
TEST_F(StandinSceneDriverTest, RefusesWhatItCannotDo) {
    const int bauble = m_driver.CreateSprite("toys/Bauble.toy", 0, {40, 100});
    struct Row {
        const char* name;
        void (*act)(StandinSceneDriver&, int);
        const char* expected;
    } rows[] = {
        {"unknown module", [](StandinSceneDriver& d, int) { d.LoadModule("Nowhere.toy"); },
         "a toy module at \"Nowhere.toy\""},
        {"object the module does not make",
         [](StandinSceneDriver& d, int) {
             // The module itself loads, so the refusal is about the object: this module makes
             // nothing for index 7.
             d.CreateSprite("toys/Bauble.toy", 7, {0, 0});
         },
         "object 7 of \"toys/Bauble.toy\""},
        {"unknown area", [](StandinSceneDriver& d, int) { d.ShowArea("Cellar-Not-Made"); },
         "an area of the scene (Play, Shelf, Limbo)"},
        {"dead sprite", [](StandinSceneDriver& d, int) { d.Shelve(99); }, "a live sprite #99"},
        {"click while the button is down",
         [](StandinSceneDriver& d, int) {
             // Leaves the button down on purpose, as a click needs it up to begin with.
             d.Press();
             d.Click();
         },
         "the button up for a click"},
        {"picture into a folder that is not there",
         [](StandinSceneDriver& d, int) { d.Render("/nonexistent/dir/x.png"); }, "a picture written to"},
    };
    for (const Row& row : rows) {
        bool refused = false;
        try {
            row.act(m_driver, bauble);
        } catch (const ScriptFailure& failure) {
            refused = true;
            EXPECT_EQ(failure.expected.rfind(row.expected, 0), 0u) << row.name << ": " << failure.expected;
        }
        EXPECT_TRUE(refused) << row.name;
    }
    // Lets go of the button that the click row left pressed, so the test does not end with it
    // held.
    m_driver.Release();
}

// Reads back through the facts what was set by other ways: variants through the driver, the z-fix
// on the sprite itself.
TEST_F(StandinSceneDriverTest, FactsCarryAreasVariantsAndZFixPartners) {
    const int left = m_driver.CreateSprite("toys/Bauble.toy", 0, {40, 100});
    const int star = m_driver.CreateSprite("toys/Star.toy", 0, {200, 300});
    m_driver.SetVariants(left, 3, 9); // a bauble has no second variant: 9 is not given
    m_driver.SetVariants(star, 5, 1);
    // Only the bauble is given a partner. The link runs one way, so the star's facts show -1,
    // which stands for no partner.
    scene::FindById(static_cast<int16_t>(left))->SetZFix(scene::FindById(static_cast<int16_t>(star)), kZFixInFront);
    // Changes the area shown and moves no sprite: the bauble's facts still say Play.
    m_driver.ShowArea("Limbo");
    const std::vector<SpriteFacts> facts = m_driver.LiveSprites();
    const SpriteFacts* l = FactsOf(facts, left);
    const SpriteFacts* s = FactsOf(facts, star);
    ASSERT_TRUE(l && s);
    EXPECT_TRUE(l->ornament);
    EXPECT_EQ(l->kindCode, 62);
    EXPECT_EQ(l->variantA, 3);
    EXPECT_EQ(l->variantB, 0);
    EXPECT_EQ(s->kindCode, 64);
    EXPECT_EQ(s->variantA, 5);
    EXPECT_EQ(s->variantB, 1);
    EXPECT_EQ(l->zFixPartner, star);
    EXPECT_EQ(l->zFixMode, kZFixInFront);
    EXPECT_EQ(s->zFixPartner, -1);
    EXPECT_EQ(l->area, "Play");
    EXPECT_EQ(scene::AreaName(g_Oberon.m_curHost), "Limbo");
}

} // namespace

namespace {

// A saved scene of one tree (#1) whose entries are put in the store by `fill`, opened, and
// run for `frames` frames: the host's notices, joined.
class ReadBackTest : public StandinSceneDriverTest {
protected:
    // Makes a saved scene without running a tree to produce it, so that `fill` can put in entries
    // a tree would not write. The global store serves as a workbench for encoding them. With
    // saveAtOnce the scene is also saved at the end, and what that says is added to the result.
    std::string OpenAndRun(const std::function<void()>& fill, int frames, bool saveAtOnce = false) {
        ClearDataFile(g_DataFile);
        fill();
        SavedScene saved;
        saved.shownArea = "Play";
        SavedSprite tree;
        tree.instanceId = 1;
        tree.area = "Play";
        tree.drawPoint = XPoint{240, 116};
        tree.physical = tree.saveable = tree.grabable = true;
        tree.modulePath = "toys/Yulewood.toy";
        saved.sprites.push_back(tree);
        saved.hasInstanceData = true;
        saved.instanceData = EncodeDataFile(g_DataFile);
        // Emptied again, so that what the tree finds after the open comes from the file and not
        // from the filling above.
        ClearDataFile(g_DataFile);
        // An empty string means the file was written; otherwise the text would show in the failed
        // check.
        EXPECT_EQ(WriteSceneFile(m_path, saved), "");
        m_driver.OpenScene(m_path);
        std::string said;
        for (int i = 0; i < frames; ++i) {
            // Goes one frame at a time, so that a notice can be tied to the frame it came in. One
            // that comes too early is an error, because the toys have not yet had their chance to
            // read their entries.
            m_driver.StepFrames(1);
            for (const std::string& notice : m_driver.TakeNotices()) said += notice + "\n";
            EXPECT_TRUE(i + 1 >= StandinSceneDriver::kFramesBeforeReadBackCheck || said.empty())
                << "said before its sprites ran their first frames";
        }
        if (saveAtOnce) {
            m_driver.SaveScene(m_path, {});
            for (const std::string& notice : m_driver.TakeNotices()) said += notice + "\n";
        }
        return said;
    }
};

// Writes records 0 to 3 of tree 1, at -60, -80, -100 and -120 across. The header is left to the
// caller, so each case can set the same records against a different one.
void FourBaubles() {
    for (int i = 0; i < 4; ++i) PutTreeRecord(1, i, 0, i, 0, -60 - 20 * i, -100, 0, "toys/Bauble.toy");
}

// After the first frames, the driver names the stored entries that no toy has read. Each case
// spoils something else, and what is named shows how far the tree got. The whole text is compared
// over 10 frames, so a notice given twice would fail as well.
TEST_F(ReadBackTest, SavedEntriesNoToyReadBackAreSaidOnce) {
    struct Row {
        const char* name;
        std::function<void()> fill;
        const char* said;
    } rows[] = {
        /* #1 */ {"a tree and its four ornaments, all read",
                  [] {
                      // Version 1 and a count of 4, which fits the four records, so nothing is
                      // left over to name.
                      PutTreeHeader(1, 1, 4, 0);
                      FourBaubles();
                  },
                  ""},
        /* #2 */
        {"a header of 11 bytes",
         [] {
             // Only five bytes are spelled out and the other six are zero. The length is what is
             // wrong here: the tree does not take up the header or any record, and all five
             // entries are named.
             const uint8_t shortHeader[11] = {1, 0, 0, 0, 4};
             g_DataFile.SetInstData(TreeHeaderKey(1).c_str(), shortHeader, sizeof shortHeader, 3);
             FourBaubles();
         },
         "not read back: Yulewood 1, Yulewood 1 Ornament 0 to 3\n"},
        /* #3 */
        {"a header of version 2",
         [] {
             // The header has its full length but version 2. It counts as read and is not named,
             // while the records behind it are.
             PutTreeHeader(1, 2, 4, 0);
             FourBaubles();
         },
         "not read back: Yulewood 1 Ornament 0 to 3\n"},
        /* #4 */
        {"records beyond the header's count, and a stranger's entry",
         [] {
             // A count of 2 makes the tree read records 0 and 1 and leave 2 and 3. Record 11 does
             // not follow on from them, so it is named apart from their run.
             PutTreeHeader(1, 1, 2, 0);
             FourBaubles();
             PutTreeRecord(1, 11, 0, 0, 0, -60, -100, 0, "toys/Bauble.toy");
             const uint8_t byte = 7;
             // The key holds the unprintable byte 1, which the notice shows in quotes with an
             // escape, so the line stays readable. No toy in this scene asks for the key.
             g_DataFile.SetInstData("Somebody\x01 5", &byte, 1, 3);
         },
         "not read back: \"Somebody\\x01 5\", Yulewood 1 Ornament 2 to 3, Yulewood 1 Ornament 11\n"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(OpenAndRun(row.fill, 10), row.said) << row.name;
        // Closes this row's scene, so the next row opens its own from nothing.
        m_driver.CloseScene();
    }
}

// With 0 frames run, the check that comes after the first frames has had no chance to speak.
// Saving closes the scene, so the save itself must name the unread entries, in the same words as
// the check.
TEST_F(ReadBackTest, ASaveBeforeTheCheckSaysItFirst) {
    EXPECT_EQ(OpenAndRun(
                  [] {
                      PutTreeHeader(1, 2, 4, 0);
                      FourBaubles();
                  },
                  0, true),
              "not read back: Yulewood 1 Ornament 0 to 3\n");
}

TEST(DescribeKeyRuns, NumberedKeysGoInRunsInNumberOrder) {
    // Numbers are ordered by value, so 10 comes after 5 and not between 1 and 2. 1, 2 and 3 join
    // into a run, while 5 and 10 stand alone. "A 07" is not counted as the number 7, because its
    // leading zero would be lost in a run, so it is kept as written, like "B", which has no
    // number.
    EXPECT_EQ(DescribeKeyRuns({"A 1", "A 10", "A 2", "A 3", "A 5", "B", "A 07"}), "A 1 to 3, A 5, A 10, B, A 07");
    // The gaps keep these four from joining. The second argument limits how many are written out,
    // and the rest are only counted.
    EXPECT_EQ(DescribeKeyRuns({"K 1", "K 3", "K 5", "K 7"}, 2), "K 1, K 3 and 2 more");
    EXPECT_EQ(DescribeKeyRuns({}), "");
}

} // namespace
