// Playing by hand: what the window's mouse and keys turn into, what the status line says, and
// that the recorded script replays to the same scene. Uses the two ornament modules linked
// into the native build and a plain toy of the test's own for what takes no drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlaySession.h"
#include "Scene.h"
#include "DataFile.h"
#include "DataFileStore.h"
#include "SceneFile.h"
#include "StandinSceneDriver.h"
#include "ScratchPath.h"
#include "StandinTest.h"

namespace {

class PlaySessionTest : public StandinTest {
protected:
    // The tests rely on this order: entry 0 is the bauble and entry 1 the star. The third path is
    // missing on purpose; it must add one problem and no entry.
    std::vector<ToyBoxEntry> Box() {
        std::vector<std::string> problems;
        std::vector<ToyBoxEntry> box = ReadToyBox({"toys/Bauble.toy", "toys/Star.toy", "toys/Missing.toy"}, problems);
        EXPECT_EQ(problems.size(), 1u) << "the missing module is named, the others are read";
        return box;
    }

    // The lines the session kept, without the header and the checks at the end.
    static std::vector<std::string> Played(PlaySession& session) {
        // Reading stops at the first line that begins with "# What", where the closing checks
        // start. Before that, comment lines and the bare "recording" line are dropped, so what
        // remains is the lines the actions produced.
        std::vector<std::string> lines;
        std::istringstream in(session.Recording());
        std::string line;
        while (std::getline(in, line) && line.rfind("# What", 0) != 0)
            if (line[0] != '#' && line != "recording") lines.push_back(line);
        return lines;
    }

    // Runs `text` as a script in a fresh scene; "" when every line ran, else the error.
    static std::string Replay(const std::string& text) {
        // The scene is closed first so that the replay cannot lean on sprites left by the session.
        // Any text taken from the session or the driver's live sprites has to be fetched before
        // this call.
        scene::Close();
        Script script;
        ScriptError error;
        // Parse errors and run errors come back the same way, so a caller sees a damaged recording
        // whichever step refuses it.
        if (!ParseScript("play.scene", text, script, error)) return error.Message();
        StandinSceneDriver fresh;
        ScriptContext context{fresh, {}, {0, 0}};
        return RunScript(script, context, error) ? "" : error.Message();
    }

    // A bauble dragged out of the toy box onto the floor, and left there a while.
    static void PlayABauble(PlaySession& session) {
        // The press lands 10 pixels inside the icon, which creates the bauble and holds it. The
        // moves then run from x = 120 to x = 200 with a frame after each, and the last one already
        // equals the point of release.
        const ToyBoxEntry bauble = session.ToyBox()[0];
        session.ButtonDown(XPoint{bauble.slot.left + 10, bauble.slot.top + 10});
        for (int i = 1; i <= 5; ++i) {
            session.MouseMove(XPoint{100 + 20 * i, 400});
            session.Frame();
        }
        session.ButtonUp(XPoint{200, 400});
        for (int i = 0; i < 40; ++i) session.Frame(); // it falls to the floor
    }

    // A scene of one bauble on the floor, saved at `path` by a session of its own, and closed.
    void SaveOneBauble(const std::string& path) {
        {
            // The inner block ends this session before the scene is closed, so a test's own
            // session starts with neither its recording nor its sprites.
            PlaySession first(driver, Box(), nullptr);
            ASSERT_TRUE(first.Run("create red toys/Bauble.toy 0 at 300 549"));
            ASSERT_TRUE(first.SaveTo(path));
        }
        scene::Close();
    }

    // A member, so it outlives the sessions that the tests create as locals on top of it.
    StandinSceneDriver driver;
};

TEST_F(PlaySessionTest, ToyBoxListsEveryObjectWithItsIconAndSize) {
    const std::vector<ToyBoxEntry> box = Box();
    ASSERT_EQ(box.size(), 2u);
    EXPECT_EQ(box[0].modulePath, "toys/Bauble.toy");
    EXPECT_EQ(box[1].modulePath, "toys/Star.toy");
    for (const ToyBoxEntry& entry : box) {
        EXPECT_TRUE(entry.icon) << entry.modulePath;
        EXPECT_GT(entry.width, 0) << entry.modulePath;
        EXPECT_GT(entry.height, 0) << entry.modulePath;
    }
    PlaySession session(driver, box, nullptr);
    // Laid out right to left in the band below the area.
    const ToyBoxEntry& first = session.ToyBox()[0];
    const ToyBoxEntry& second = session.ToyBox()[1];
    EXPECT_GE(first.slot.top, scene::kSceneHeight);
    EXPECT_LE(first.slot.right, scene::kSceneWidth);
    EXPECT_LE(second.slot.right, first.slot.left);
    // A slot includes its left and top edge: its corner is a hit, and one pixel further left
    // belongs to no entry.
    EXPECT_EQ(ToyBoxEntryAt(session.ToyBox(), XPoint{second.slot.left, second.slot.top}), &second);
    EXPECT_EQ(ToyBoxEntryAt(session.ToyBox(), XPoint{second.slot.left - 1, second.slot.top}), nullptr);
}

TEST_F(PlaySessionTest, MouseActionsBecomeScriptLines) {
    PlaySession session(driver, Box(), nullptr);
    const ToyBoxEntry bauble = session.ToyBox()[0];
    const XPoint icon{(bauble.slot.left + bauble.slot.right) / 2, (bauble.slot.top + bauble.slot.bottom) / 2};
    // A press on an icon makes the toy and grabs it in one go, which the recording spells out as
    // create, cursor and press.
    session.ButtonDown(icon); // out of the toy box, held at once
    session.MouseMove(XPoint{300, 300});
    // Two frames in a row are recorded as a single "wait 2".
    session.Frame();
    session.Frame();
    session.ButtonUp(XPoint{300, 300});   // dragged: no click
    session.ButtonDown(XPoint{300, 300}); // a press and release in place: a click too
    session.ButtonUp(XPoint{301, 302});
    // The new toy is centred under the cursor: half its size, in integer division, is taken off
    // the centre of the icon.
    const XPoint place{icon.x - bauble.width / 2, icon.y - bauble.height / 2};
    // The second press has no cursor line before it because the cursor is still at 300 300, where
    // the first release left it. A position is written only when it changes, as it does with 301
    // 302.
    const std::vector<std::string> expected = {
        "create bauble1 toys/Bauble.toy 0 at " + std::to_string(place.x) + " " + std::to_string(place.y),
        "cursor " + std::to_string(icon.x) + " " + std::to_string(icon.y),
        "press",
        "cursor 300 300",
        "wait 2",
        "release",
        "press",
        "cursor 301 302",
        "release", // a click: the release ends a press that did not drag
    };
    EXPECT_EQ(Played(session), expected);
}

TEST_F(PlaySessionTest, DropOnTheBandShelvesAndTheShelfGivesItBack) {
    PlaySession session(driver, Box(), nullptr);
    const ToyBoxEntry star = session.ToyBox()[1];
    session.ButtonDown(XPoint{star.slot.left + 5, star.slot.top + 5});
    session.MouseMove(XPoint{100, 650});
    // The height of 650 lies in the band below the play area, and a release there shelves the toy
    // where one inside the area would drop it.
    session.ButtonUp(XPoint{100, 650});
    std::vector<SpriteFacts> sprites = driver.LiveSprites();
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_TRUE(sprites[0].shelved);

    RenderCount count;
    // Where the shelf slots are is known only from drawing. The slots collected here must be
    // handed to the session before the next press, or it cannot tell that the press hits a shelved
    // toy.
    DrawShownScene(count);
    ASSERT_EQ(count.shelfSlots.size(), 1u);
    session.SetShelfSlots(count.shelfSlots);
    const XRect slot = count.shelfSlots[0].rect;
    session.ButtonDown(XPoint{slot.left + 2, slot.top + 2});
    session.MouseMove(XPoint{200, 300});
    session.ButtonUp(XPoint{200, 300});
    // LiveSprites gives a list as of the moment of the call, so it is read again after the toy has
    // left the shelf.
    sprites = driver.LiveSprites();
    EXPECT_FALSE(sprites[0].shelved);
    EXPECT_EQ(sprites[0].area, "Play");
}

TEST_F(PlaySessionTest, WheelAndRightClickStepVariantsKeysActOnTheSpriteUnderTheCursor) {
    PlaySession session(driver, Box(), nullptr);
    ASSERT_TRUE(session.Run("create gold toys/Star.toy 0 at 100 100"));
    ASSERT_TRUE(session.Run("variant gold 2 1"));
    // Until a frame has run there is no rectangle to hit, and the wheel and the click below would
    // find nothing at 105 105.
    session.Frame(); // the sprite gets its rectangle
    const XPoint on{105, 105};
    // The wheel steps the first variant value and the right click the second, so 2 1 becomes 3 1
    // and then 3 2.
    session.Wheel(on, 1);
    session.RightClick(on);
    std::vector<SpriteFacts> sprites = driver.LiveSprites();
    EXPECT_EQ(sprites[0].variantA, 3);
    EXPECT_EQ(sprites[0].variantB, 2);
    session.Wheel(XPoint{5, 5}, 1); // over nothing: nothing changes
    EXPECT_EQ(driver.LiveSprites()[0].variantA, 3);

    session.ShowOtherArea();
    EXPECT_EQ(driver.ShownArea(), "Limbo");
    session.ShowOtherArea();
    EXPECT_EQ(driver.ShownArea(), "Play");
    // The shelve and delete keys carry no position of their own; they act at the last place the
    // mouse was moved to. The toy comes back to 100 100 later so that it is under this same point
    // when it is deleted.
    session.MouseMove(on);
    session.ShelveUnderCursor();
    EXPECT_TRUE(driver.LiveSprites()[0].shelved);
    ASSERT_TRUE(session.Run("takeout gold at 100 100"));
    // The toy needs a frame after leaving the shelf before it can be found under the cursor again.
    session.Frame();
    session.DeleteUnderCursor();
    EXPECT_TRUE(driver.LiveSprites().empty());
}

TEST_F(PlaySessionTest, AFailingLineIsNotKeptAndTheStatusSaysWhy) {
    PlaySession session(driver, Box(), nullptr);
    // This line is a proper command that fails when it runs, while the next one is no command at
    // all. Neither may reach the recording, since a replay would stop at it.
    EXPECT_FALSE(session.Run("open /nonexistent/scene.saved"));
    EXPECT_NE(session.Status().find("could not open /nonexistent/scene.saved"), std::string::npos) << session.Status();
    EXPECT_FALSE(session.Run("fly away"));
    EXPECT_TRUE(Played(session).empty());
}

TEST_F(PlaySessionTest, EveryActionIsSaidOnTheStatusLineAndTheLog) {
    std::ostringstream log;
    PlaySession session(driver, Box(), &log);
    ASSERT_TRUE(session.Run("create gold toys/Star.toy 0 at 100 100"));
    session.Frame();
    const XPoint on{105, 105};
    // The rows run in order on one star and build on each other: the wheel takes its values from 0
    // 0 to 2 0 and the right click to 2 1. After shelving, the cursor has nothing under it, which
    // the next row needs. Inserting or moving a row changes what the later ones should say.
    const struct {
        const char* name;
        std::function<void()> act;
        std::string said;
    } rows[] = {
        {"wheel", [&] { session.Wheel(on, 2); }, "Star #1: variant values 2 0"},
        {"right click", [&] { session.RightClick(on); }, "Star #1: variant values 2 1"},
        {"the other area", [&] { session.ShowOtherArea(); }, "showing Limbo"},
        {"and back", [&] { session.ShowOtherArea(); }, "showing Play"},
        {"shelved",
         [&] {
             session.MouseMove(on);
             session.ShelveUnderCursor();
         },
         "put Star #1 on the shelf"},
        {"nothing to shelve", [&] { session.ShelveUnderCursor(); }, "nothing under the cursor to put on the shelf"},
        {"taken out", [&] { session.Run("takeout #1 at 100 100"); }, "took Star #1 off the shelf"},
        {"deleted",
         [&] {
             // The row before has just taken the star off the shelf, so a frame has to pass before
             // the cursor can hit it.
             session.Frame();
             session.DeleteUnderCursor();
         },
         "deleted Star #1"},
        {"the window's own", [&] { session.Say("guides on"); }, "guides on"},
    };
    for (const auto& row : rows) {
        row.act();
        EXPECT_EQ(session.Status(), row.said) << row.name;
        // The closing newline makes sure the logged text ends where the status text does.
        EXPECT_NE(log.str().find(": " + row.said + "\n"), std::string::npos) << row.name << "\n" << log.str();
    }
    // Over a toy-box icon the status line names it, and the log does not hear of a look.
    const ToyBoxEntry star = session.ToyBox()[1];
    // The size before the move is enough to show that nothing was appended; the text itself does
    // not matter.
    const std::size_t logged = log.str().size();
    session.MouseMove(XPoint{star.slot.left + 3, star.slot.top + 3});
    EXPECT_EQ(session.Status(), "toy box: Star, object 0 of toys/Star.toy (drag it out to make one)");
    EXPECT_EQ(log.str().size(), logged);
}

TEST_F(PlaySessionTest, SavingSaysWhatWasSavedWhatWasNotAndWhatFailed) {
    std::ostringstream log;
    PlaySession session(driver, Box(), &log);
    EXPECT_FALSE(session.HasUnsavedChanges());
    ASSERT_TRUE(session.Run("create fir toys/Yulewood.toy 0 at 240 116"));
    // The bauble's corner is at 20 549, so the cursor at 30 559 in the steps below grabs it 10
    // pixels inside.
    ASSERT_TRUE(session.Run("create red toys/Bauble.toy 0 at 20 549"));
    EXPECT_TRUE(session.HasUnsavedChanges());
    // Hung, then pulled off again: a released ornament is not saveable.
    for (const char* line : {"cursor 30 559", "press", "drag 370 286 10", "release", "wait 3", "press",
                             "drag 60 540 10", "release", "wait 30"})
        ASSERT_TRUE(session.Run(line)) << line << ": " << session.Status();

    const std::string path = ScratchPath(".saved");
    // Leaving out a toy that cannot be saved does not make the save fail: it returns true, counts
    // as saved, and names the toy on the status line.
    ASSERT_TRUE(session.SaveTo(path));
    EXPECT_EQ(session.Status(), "saved " + path + "; not saved: the released Bauble #2 on the floor is not saveable");
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_NE(log.str().find("saved " + path), std::string::npos) << log.str();

    // The folder in this path does not exist, so the file cannot be written.
    const std::string nowhere = ScratchPath("/no-such-folder/x.saved");
    EXPECT_FALSE(session.SaveTo(nowhere));
    EXPECT_EQ(session.Status().rfind("could not save " + nowhere, 0), 0u) << session.Status();
    EXPECT_NE(log.str().find("could not save " + nowhere), std::string::npos) << log.str();
    // One sprite and not two: the bauble that could not be saved did not outlast the first save.
    // The failed second save must not take away what is left.
    EXPECT_EQ(driver.LiveSprites().size(), 1u) << "the scene is still open";
    std::filesystem::remove(path);
}

TEST_F(PlaySessionTest, ARecordingEndsWithItsLineCountAndNamesEveryToy) {
    PlaySession session(driver, Box(), nullptr);
    PlayABauble(session);
    // Taken before the replay, which closes the scene that the closing checks describe.
    const std::string recording = session.Recording();
    EXPECT_EQ(Replay(recording), "") << recording;

    // Its last line counts the lines before it.
    const std::size_t end = recording.rfind("recording complete ");
    ASSERT_NE(end, std::string::npos);
    // Counting newlines up to the start of the last line gives the number of lines before it, and
    // that is the number the last line has to carry.
    const long before = std::count(recording.begin(), recording.begin() + static_cast<long>(end), '\n');
    EXPECT_EQ(recording.substr(end), "recording complete " + std::to_string(before) + "\n");

    const int lines = static_cast<int>(before) + 1;
    // Cutting at `end` leaves one line fewer than the whole, while 12 characters more leave
    // "recording co", a last line that is present but not valid; hence the two line numbers. In
    // the third row only the first mention of the bauble is replaced, so a star is created while
    // the check at the end still expects a bauble.
    const struct {
        const char* name;
        std::string text;
        std::string error;
    } damaged[] = {
        {"cut after a line", recording.substr(0, end),
         ":" + std::to_string(lines - 1) +
             ": expected \"recording complete N\" at the end of the recording, found none: the recording ends early, "
             "at line " +
             std::to_string(lines - 1)},
        {"cut in its last line", recording.substr(0, end + 12),
         ":" + std::to_string(lines) +
             ": expected \"recording complete N\" at the end of the recording, found none: the recording ends early, "
             "at line " +
             std::to_string(lines)},
        {"the bauble swapped for a star",
         std::regex_replace(recording, std::regex("toys/Bauble.toy"), "toys/Star.toy",
                            std::regex_constants::format_first_only),
         "expected \"#1\" made from object 0 of \"toys/Bauble.toy\", found object 0 of \"toys/Star.toy\""},
    };
    for (const auto& row : damaged) {
        const std::string error = Replay(row.text);
        // Searched and not compared, because the message has more around these words. A replay
        // that wrongly succeeds returns an empty string and fails here too.
        EXPECT_NE(error.find(row.error), std::string::npos) << row.name << ": " << error;
    }
}

TEST_F(PlaySessionTest, ARecordingKeepsTheSceneItOpenedWhateverIsSavedOverIt) {
    const std::string saved = ScratchPath(".saved");
    const std::string record = ScratchPath(".scene");
    SaveOneBauble(saved);
    PlaySession session(driver, Box(), nullptr);
    // Set before the scene is opened, so the session can put its own copy of that scene beside the
    // recording.
    session.SetRecordPath(record);
    ASSERT_TRUE(session.OpenFrom(saved)) << session.Status();
    EXPECT_EQ(session.Status().rfind("opened " + saved, 0), 0u) << session.Status();
    PlayABauble(session);
    // From here on the file at `saved` holds two baubles. A replay that opened it would start with
    // one too many, so the recording has to name the copy.
    ASSERT_TRUE(session.SaveTo(saved)) << session.Status(); // over the scene it began from
    const std::string recording = session.Recording();
    EXPECT_NE(recording.find("open " + record + ".opened-1.saved\n"), std::string::npos) << recording;
    EXPECT_EQ(Replay(recording), "") << recording;
    for (const std::string& file : {saved, record + ".opened-1.saved"}) std::filesystem::remove(file);
}

TEST_F(PlaySessionTest, ARecordingGivenItsPlaceLaterKeepsTheSceneAsItWasOpened) {
    const std::string saved = ScratchPath(".saved");
    const std::string record = ScratchPath(".scene");
    SaveOneBauble(saved);
    PlaySession session(driver, Box(), nullptr);
    // No record path is set yet, so there is no place for a copy. The session has to hold on to
    // the scene as it was read, because the save below overwrites the file.
    ASSERT_TRUE(session.OpenFrom(saved)) << session.Status();
    PlayABauble(session);
    ASSERT_TRUE(session.SaveTo(saved)) << session.Status(); // two baubles now, where it began with one
    // The copy written for this path must hold the one bauble from the opening, not the two now on
    // disk; the replay below would otherwise end in a different scene.
    session.SetRecordPath(record);                          // as Ctrl+R does when asked for a file
    const std::string recording = session.Recording();
    EXPECT_NE(recording.find("open " + record + ".opened-1.saved\n"), std::string::npos) << recording;
    EXPECT_EQ(Replay(recording), "") << recording;
    for (const std::string& file : {saved, record + ".opened-1.saved"}) std::filesystem::remove(file);
}

TEST_F(PlaySessionTest, TheRecordingReplaysToTheSameSceneWithItsChecks) {
    std::ostringstream log;
    PlaySession session(driver, Box(), &log);
    ASSERT_TRUE(session.Run("create red toys/Bauble.toy 0 at 300 100"));
    // The frame gives the bauble its rectangle, so that the press 5 pixels inside its corner takes
    // hold of it.
    session.Frame();
    session.ButtonDown(XPoint{305, 105});
    for (int i = 1; i <= 5; ++i) {
        session.MouseMove(XPoint{305 + 20 * i, 105});
        session.Frame();
    }
    session.ButtonUp(XPoint{405, 105});
    for (int i = 0; i < 40; ++i) session.Frame(); // it falls to the floor
    const std::string recording = session.Recording();
    // Read while the scene is still open. The recording's closing check has to name this very
    // point, reached after the drag and the fall.
    const XPoint end = driver.LiveSprites()[0].drawPoint;
    EXPECT_NE(recording.find("expect place #1 " + std::to_string(end.x) + " " + std::to_string(end.y)),
              std::string::npos)
        << recording;

    scene::Close();
    Script script;
    ScriptError error;
    ASSERT_TRUE(ParseScript("recorded.scene", recording, script, error)) << error.Message();
    // A new driver, so the replay carries over nothing from the one that was played on. The
    // script's own expect lines compare the scenes, and RunScript fails at the first that does not
    // hold.
    StandinSceneDriver fresh;
    ScriptContext context{fresh, {}, {0, 0}};
    EXPECT_TRUE(RunScript(script, context, error)) << error.Message() << "\n" << recording;
}

// Saved where the path has a blank, opened again: the play goes on from the same scene. A
// scene whose saved entries a toy did not read back says so on the status line and in the log,
// a few frames after it opened.
TEST_F(PlaySessionTest, ASaveToAPathWithABlankWorksAndWhatWasNotReadBackIsSaid) {
    // The blanks in the folder and file names are the point of the test. The seed in the name
    // helps to keep runs apart.
    const std::string folder =
        ::testing::TempDir() + "yw play " + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/my scene.saved";
    std::ostringstream log;
    PlaySession session(driver, Box(), &log);
    ASSERT_TRUE(session.Run("create fir toys/Yulewood.toy 0 at 240 116")) << session.Status();
    ASSERT_TRUE(session.SaveTo(path)) << session.Status();
    // An exact match, so nothing may be listed as not saved.
    EXPECT_EQ(session.Status(), "saved " + path);
    EXPECT_EQ(scene::SpriteCount(), 1);
    // What was not read back is reported some frames late, so silence means something only after a
    // few have passed. The same five frames are given to the second opening, where a report is
    // due.
    for (int i = 0; i < 5; ++i) session.Frame();
    EXPECT_EQ(log.str().find("not read back"), std::string::npos) << log.str();

    // The tree's header as a later version of the toy might write it.
    const int32_t header[3] = {2, 1, 0};
    // Both entries go into the live store, under the tree's key and under that of its first
    // ornament record, so that encoding the store below carries them into the file.
    g_DataFile.SetInstData("Yulewood 1", header, sizeof header, 3);
    const int32_t record[72] = {};
    g_DataFile.SetInstData("Yulewood 1 Ornament 0", record, sizeof record, 3);
    // The captured scene supplies the sprites, and its instance data is then replaced by the store
    // as changed above. Writing the file directly bypasses the session, whose own save would let
    // the tree write its entries.
    SavedScene saved = CaptureScene({});
    saved.hasInstanceData = true;
    saved.instanceData = EncodeDataFile(g_DataFile);
    // An empty string means the file was written; otherwise the text is the error.
    ASSERT_EQ(WriteSceneFile(path, saved), "");
    ASSERT_TRUE(session.OpenFrom(path)) << session.Status();
    for (int i = 0; i < 5; ++i) session.Frame();
    EXPECT_NE(log.str().find(": not read back: Yulewood 1 Ornament 0\n"), std::string::npos) << log.str();
    // Only the ornament's record is named. The header entry is not in the list, so the tree did
    // read that one.
    EXPECT_EQ(session.Status(), "not read back: Yulewood 1 Ornament 0");
    std::filesystem::remove_all(folder);
}

} // namespace
