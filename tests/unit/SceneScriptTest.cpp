// Scene scripts: checking lines against the command table, the error messages, and what the
// runner asks of the scene, through a driver that records the calls and answers from a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "SceneScript.h"

namespace {

// Runs scene scripts against a driver that moves nothing and writes each request down as one line
// of text, so a test can compare what the runner asked with a plain string. Script text goes
// through ParseScript, which fills a Script or a ScriptError; RunScript then plays the parsed
// Script on the driver held in a ScriptContext. The driver's public fields are its canned answers:
// tests fill them before a run, and some requests change them during it. Most tests walk a table
// of rows and build a new driver, script and error for each, so no row sees what another left
// behind.
class RecordingDriver : public SceneDriver {
public:
    // Requests in the order they came. The queries ClipCount, ClipsPlayedFrom, ShownArea and
    // LiveSprites leave no entry here, so expected call texts never mention them.
    std::vector<std::string> calls;
    // The answer of LiveSprites. CreateSprite appends to it and OpenScene replaces it, but
    // DeleteSprite, Shelve and TakeOut only note the call: after them a sprite is still listed,
    // with its facts unchanged.
    std::vector<SpriteFacts> sprites;
    // Clips played so far, oldest first. It only grows, because a position in it serves as the
    // mark of what an earlier check has already seen.
    std::vector<ClipFact> clips;
    // Ids count from 1, so the first sprite a script creates appears as "#1" in the expected calls
    // and messages.
    int nextId = 1;
    // What StoredRecordCount answers. The default of -1 stands for a tree with no saved header,
    // which the "no saved header" row relies on.
    int stored = -1;
    std::string failOn; // a call name that throws

    // The call is written down before it can throw, so a refused call still ends the list. The
    // failure is thrown as ScriptFailure, whose two texts become the expected and found parts of
    // the runner's message.
    void Note(const std::string& call) {
        calls.push_back(call);
        // The match is on the start of the call: "load broken" stops "load broken.toy" and lets
        // "load t.toy" pass. The check for an unset failOn is needed because rfind of an empty
        // text at 0 succeeds for any call, and every call would throw.
        if (!failOn.empty() && call.rfind(failOn, 0) == 0) throw ScriptFailure{"a working " + failOn, "a broken one"};
    }
    // The form of a point in the calls. CursorPoints reads it back with sscanf, so the two have to
    // change together.
    static std::string P(XPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

    void LoadModule(const std::string& path) override { Note("load " + path); }
    // Notes the call first, so a call refused through failOn neither uses up an id nor adds a
    // sprite.
    int CreateSprite(const std::string& path, int index, XPoint at) override {
        Note("create " + path + " " + std::to_string(index) + " " + P(at));
        SpriteFacts s;
        s.instanceId = nextId++;
        s.modulePath = path;
        s.loadIndex = index;
        s.drawPoint = at;
        // The same area that ShownArea answers. The row that takes out a toy that is not shelved
        // expects this name in its message.
        s.area = "Play";
        s.physical = true;
        s.grabable = true;
        sprites.push_back(s);
        return s.instanceId;
    }
    void MoveCursor(XPoint at) override { Note("cursor " + P(at)); }
    void Press() override { Note("press"); }
    void Release() override { Note("release"); }
    void Click() override { Note("click"); }
    void StepFrames(int frames) override { Note("step " + std::to_string(frames)); }
    void Shelve(int id) override { Note("shelve #" + std::to_string(id)); }
    void TakeOut(int id, XPoint at) override { Note("takeout #" + std::to_string(id) + " " + P(at)); }
    void ShowArea(const std::string& area) override { Note("show " + area); }
    void SetVariants(int id, int a, int b) override {
        Note("variants #" + std::to_string(id) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    // Each label follows the path as " name=#id", so a row can show which labels the runner handed
    // over. With no labels the call is just "save PATH", which the tests of quoted words compare
    // against.
    void SaveScene(const std::string& path, const SpriteLabels& labels) override {
        std::string names;
        for (const auto& l : labels) names += " " + l.first + "=#" + std::to_string(l.second);
        Note("save " + path + names);
    }
    void CloseScene() override { Note("close"); }
    // Answers with one restored sprite of id 7 under the name "fir". In the save-and-open row the
    // created fir was #1, so "shelve #7" after the open shows that the runner took the returned
    // labels over its own.
    SpriteLabels OpenScene(const std::string& path) override {
        Note("open " + path);
        SpriteFacts restored;
        restored.instanceId = 7;
        sprites = {restored};
        return {{"fir", 7}};
    }
    void DeleteSprite(int id) override { Note("delete #" + std::to_string(id)); }
    void Render(const std::string& path) override { Note("render " + path); }
    std::size_t ClipCount() override { return clips.size(); }
    // The start is held to the size of the list: asked from 5 with 2 clips played, the answer is
    // empty and no iterator passes the end.
    std::vector<ClipFact> ClipsPlayedFrom(std::size_t first) override {
        return {clips.begin() + static_cast<long>(std::min(first, clips.size())), clips.end()};
    }
    std::string ShownArea() override { return "Play"; }
    std::vector<SpriteFacts> LiveSprites() override { return sprites; }
    // Adds to the calls directly and not through Note, so failOn cannot make this query throw.
    int StoredRecordCount(int id) override {
        calls.push_back("stored #" + std::to_string(id));
        return stored;
    }
};

// Every call ends in a newline, the last one too, so expected texts end in "\n" and a run that
// asked nothing gives an empty text.
std::string Joined(const std::vector<std::string>& calls) {
    std::string text;
    for (const std::string& c : calls) text += c + "\n";
    return text;
}

// A script that ParseScript must refuse, so none of its lines is ever run.
struct ParseErrorCase {
    const char* name;
    const char* script;
    // Counted from 1 over all lines of the text, blank and comment lines included: in the first
    // row "fly" follows a blank second line and is reported at 3.
    int line;
    const char* message; // the whole message after "s.scene:LINE: "
};

const ParseErrorCase kParseErrors[] = {
    {"unknown command", "wait 1\n\nfly 3 4\n", 3,
     "expected a command (load, create, cursor, press, release, click, drag, wait, shelf, takeout, show, "
     "variant, delete, save, close, open, render, note, recording), found \"fly\""},
    {"unknown fact", "expect colour fir red\n", 1,
     "expected a fact to expect (hung, stored, place, toy, ornament, hanging, free, anchored, held, "
     "area, sprites, sound), found \"colour\""},
    {"expect alone", "expect\n", 1,
     "expected a fact to expect (hung, stored, place, toy, ornament, hanging, free, anchored, held, "
     "area, sprites, sound), found the end of the line"},
    // A recording must say that it is whole.
    {"a recording cut after a line", "recording\nwait 3\nexpect sprites 0\n", 3,
     "expected \"recording complete N\" at the end of the recording, found none: the recording ends early, at line 3"},
    {"a recording cut in a line", "recording\nwait 3\nexpect spri", 3,
     "expected \"recording complete N\" at the end of the recording, found none: the recording ends early, at line 3"},
    {"a recording cut in its last line", "recording\nwait 3\nrecording complete", 3,
     "expected \"recording complete N\" at the end of the recording, found none: the recording ends early, at line 3"},
    {"a recording with a line taken out", "# made by hand\nrecording\nwait 3\nrecording complete 4\n", 4,
     "expected 4 lines before the end of the recording, found 3: lines were added or taken out"},
    {"a recording begun twice", "recording\nrecording\nrecording complete 2\n", 2,
     "expected \"recording\" only as the first command, found it here"},
    {"word for integer", "cursor 10 ten\n", 1, "expected an integer for Y, found \"ten\""},
    {"integer with tail", "wait 12x\n", 1, "expected an integer for FRAMES, found \"12x\""},
    {"integer too large", "wait 99999999999\n", 1, "expected an integer for FRAMES, found \"99999999999\""},
    {"missing argument", "create fir dist/Yulewood.toy 0 at 5\n", 1,
     "expected Y (\"create NAME PATH INDEX at X Y\"), found the end of the line"},
    {"wrong fixed word", "create fir dist/Yulewood.toy 0 on 5 6\n", 1,
     "expected \"at\" (\"create NAME PATH INDEX at X Y\"), found \"on\""},
    {"extra argument", "press now\n", 1, "expected the end of the line (\"press\"), found \"now\""},
    {"bad flag", "expect anchored fir maybe\n", 1, "expected yes or no, found \"maybe\""},
    {"upper-case flag", "expect held fir YES\n", 1, "expected yes or no, found \"YES\""},
    {"missing flag", "expect held fir\n", 1,
     "expected yes or no (\"expect held NAME yes|no\"), found the end of the line"},
    {"comment does not hide a later error", "# all fine\nwait 1 # one frame\nrender\n", 3,
     "expected FILE (\"render FILE\"), found the end of the line"},
    {"a quote not closed", "save \"my scene.saved\n", 1,
     "expected a closing \" after \"my scene.saved\", found the end of the line"},
    {"a quoted word run into the next", "save \"my scene\".saved\n", 1,
     "expected a blank after the quoted word \"my scene\", found \".saved\""},
    {"a path with a blank, unquoted", "save my scene.saved\n", 1,
     "expected the end of the line (\"save FILE\"), found \"scene.saved\""},
    {"control bytes are shown escaped", "fl\x1b[2Jy 1\n", 1,
     "expected a command (load, create, cursor, press, release, click, drag, wait, shelf, takeout, show, "
     "variant, delete, save, close, open, render, note, recording), found \"fl\\x1B[2Jy\""},
    {"a quote in a word is shown escaped", "wait \"1\\\"\"\n", 1, "expected an integer for FRAMES, found \"1\\\"\""},
};

// A line of 5 MB is quoted by its first 120 bytes, so that the message stays one short line.
TEST(SceneScriptParse, AHugeWordIsQuotedByItsStart) {
    // The word stands where "wait" wants an integer, so the parser has to quote it in its refusal.
    // A plain letter needs no escaping, so 120 quoted bytes are 120 characters of the message.
    const std::string word(5u * 1000u * 1000u, 'w');
    Script script;
    ScriptError error;
    EXPECT_FALSE(ParseScript("s.scene", "wait " + word + "\n", script, error));
    EXPECT_EQ(error.Message(),
              "s.scene:1: expected an integer for FRAMES, found \"" + std::string(120, 'w') + "...\" (5000000 bytes)");
}

// Paths with blanks, quotes and backslashes reach the driver as written, and ScriptWord writes
// any text so that it reads back.
TEST(SceneScriptParse, AQuotedWordHoldsBlanksQuotesAndBackslashes) {
    struct Row {
        const char* name;
        const char* line;
        // The calls expected, without the last newline. The create row holds two, split by "\n",
        // because create has the module loaded before it makes the sprite.
        const char* call;
    } rows[] = {
        {"blanks", "save \"my scene.saved\"\n", "save my scene.saved"},
        {"two blanks and a #", "open \"a  #b.saved\"  # a comment\n", "open a  #b.saved"},
        {"an escaped quote and backslash", "render \"say \\\"hi\\\" \\\\ bye.png\"\n", "render say \"hi\" \\ bye.png"},
        {"a Windows path keeps its backslashes", "load \"C:\\toys\\My Tree.toy\"\n", "load C:\\toys\\My Tree.toy"},
        {"an empty word", "render \"\"\n", "render "},
        {"a create path", "create fir \"my toys/Yulewood.toy\" 0 at 1 2\n",
         "load my toys/Yulewood.toy\ncreate my toys/Yulewood.toy 0 1,2"},
    };
    for (const Row& row : rows) {
        RecordingDriver driver;
        Script script;
        ScriptError error;
        // ASSERT and not EXPECT: a script that did not parse is not worth running, and the test
        // ends at that row.
        ASSERT_TRUE(ParseScript("s.scene", row.line, script, error)) << row.name << ": " << error.Message();
        ScriptContext context{driver, {}, {0, 0}};
        EXPECT_TRUE(RunScript(script, context, error)) << row.name << ": " << error.Message();
        EXPECT_EQ(Joined(driver.calls), std::string(row.call) + "\n") << row.name;
    }
    // The round trip: ScriptWord writes the text, the parser reads it, and the driver has to
    // receive the same bytes. The list holds characters that mean something to the parser, such as
    // quotes, backslashes and a "#", which elsewhere begins a comment. The braces hold C strings,
    // so each turn builds its own std::string.
    for (const std::string text :
         {"plain.saved", "my scene.saved", "\"quoted\"", "back\\slash\\", "#1", "#note", "", "tab\there"}) {
        RecordingDriver driver;
        Script script;
        ScriptError error;
        ASSERT_TRUE(ParseScript("s.scene", "save " + ScriptWord(text) + "\n", script, error))
            << text << ": " << error.Message();
        ScriptContext context{driver, {}, {0, 0}};
        ASSERT_TRUE(RunScript(script, context, error)) << text;
        // at(0) throws when the run asked nothing, which fails the test, where [0] would read past
        // an empty list.
        EXPECT_EQ(driver.calls.at(0), "save " + text) << ScriptWord(text);
    }
    // The round trip above would also pass if every word were quoted; these two lines pin that
    // quotes appear only where a word needs them.
    EXPECT_EQ(ScriptWord("plain.saved"), "plain.saved");
    EXPECT_EQ(ScriptWord("my scene.saved"), "\"my scene.saved\"");
}

TEST(SceneScriptParse, RefusesBadLinesWithFileLineExpectedFound) {
    for (const ParseErrorCase& c : kParseErrors) {
        Script script;
        ScriptError error;
        EXPECT_FALSE(ParseScript("s.scene", c.script, script, error)) << c.name;
        // The name given to ParseScript comes back as the start of the message; the script text
        // itself is passed in, not read from a file.
        EXPECT_EQ(error.Message(), "s.scene:" + std::to_string(c.line) + ": " + c.message) << c.name;
    }
}

// The closing line is the fifth, and its 4 counts the comment and the blank line along with the
// two commands. Lines after it are not part of the count, so a render or a comment may follow.
TEST(SceneScriptParse, AWholeRecordingIsTakenWithLinesOfOnesOwnAfterIt) {
    const std::string recording = "# played by hand\nrecording\nwait 3\n\nrecording complete 4\n";
    for (const std::string& text : {recording, recording + "render after.png\n", recording + "# a note\n"}) {
        Script script;
        ScriptError error;
        EXPECT_TRUE(ParseScript("s.scene", text, script, error)) << text << error.Message();
    }
}

TEST(SceneScriptParse, ReadsEveryCommandOfTheTableWithItsArguments) {
    // One text for several habits of the reader: blanks around a line, a "\r\n" ending, a comment
    // on a line of its own, and integers with either sign.
    const char* text = "  load dist/Bauble.toy   \r\n"
                       "# whole-line comment\n"
                       "create fir dist/Yulewood.toy 0 at -5 +20\n"
                       "expect hanging bob on fir\n"
                       "drag 1 2 3\n";
    Script script;
    ScriptError error;
    ASSERT_TRUE(ParseScript("s.scene", text, script, error)) << error.Message();
    // Five lines give four entries: the comment leaves none but still counts for numbering, so
    // create is entry 1 with number 3 and drag is entry 3 with number 5.
    ASSERT_EQ(script.lines.size(), 4u);
    EXPECT_EQ(script.lines[0].number, 1);
    EXPECT_STREQ(script.lines[0].command->name, "load");
    // An exact comparison, so it also shows that the trailing blanks and the "\r" are not part of
    // the word.
    EXPECT_EQ(script.lines[0].Text(0), "dist/Bauble.toy");
    EXPECT_EQ(script.lines[1].number, 3);
    // Argument indexes count the fixed words too: in "NAME PATH INDEX at X Y" the "at" is 3, which
    // puts X at 4 and Y at 5.
    EXPECT_EQ(script.lines[1].Int(4), -5);
    EXPECT_EQ(script.lines[1].Int(5), 20);
    // The name of an expect command is both words together, and its arguments start after them:
    // bob is 0, "on" is 1 and fir is 2.
    EXPECT_STREQ(script.lines[2].command->name, "expect hanging");
    EXPECT_EQ(script.lines[2].Text(2), "fir");
    EXPECT_EQ(script.lines[3].number, 5);
}

TEST(SceneScriptRun, NoteTakesTheRestOfTheLine) {
    RecordingDriver driver;
    Script script;
    ScriptError error;
    ASSERT_TRUE(ParseScript("s", "note hung:   3 at (1, 2) # not this\nnote\n", script, error) == false);
    EXPECT_EQ(error.Message(), "s:2: expected TEXT... (\"note TEXT...\"), found the end of the line");
    // The same script and error are filled again after the refusal. The single line of output
    // expected below holds only if no note from the first attempt is left in the script.
    ASSERT_TRUE(ParseScript("s", "note hung:   3 at (1, 2) # not this\n", script, error)) << error.Message();
    std::ostringstream out;
    // The fourth member is the stream notes are written to. The other tests leave it out because
    // none of the scripts they run holds a note.
    ScriptContext context{driver, {}, {0, 0}, &out};
    EXPECT_TRUE(RunScript(script, context, error));
    // The text is put together again from its words: the three blanks after "hung:" come out as
    // one, and the comment is gone.
    EXPECT_EQ(out.str(), "hung: 3 at (1, 2)\n");
}

TEST(SceneScriptParse, HelpListsEveryCommand) {
    const std::string help = ScriptHelp();
    // The command table ends with an entry whose name is null; without that entry this loop would
    // run off its end.
    for (const ScriptCommand* c = kScriptCommands; c->name; ++c) {
        // The two blanks before and the one after keep a name from being found inside a longer
        // word. A command without arguments, such as press, needs the blank after it in the help
        // as well.
        EXPECT_NE(help.find(std::string("  ") + c->name + " "), std::string::npos) << c->name;
    }
}

// Each command written as its help line shows it, placeholders filled in and every choice of
// "a|b" tried, is a line the parser takes.
TEST(SceneScriptParse, EveryLineTheHelpShowsIsTaken) {
    const std::string help = ScriptHelp();
    // Builds lines from the command table itself, so a new command is covered without a change
    // here, as long as its placeholders are of a kind known below.
    for (const ScriptCommand* c = kScriptCommands; c->name; ++c) {
        // The argument text is split at blanks into slots. It has to be a real string even for a
        // command that takes none, since a stream cannot be built from null.
        std::istringstream slots(c->arguments);
        std::vector<std::vector<std::string>> choices;
        for (std::string slot; slots >> slot;) {
            std::vector<std::string> words;
            // The placeholders that stand for integers. One added to the table under a new name
            // has to be added here, or its own name goes into the line and the parser refuses it
            // as no integer.
            const bool integer = slot == "X" || slot == "Y" || slot == "N" || slot == "A" || slot == "B" ||
                                 slot == "INDEX" || slot == "FRAMES";
            if (integer) {
                words = {"1"};
            } else if (slot.find('|') != std::string::npos) {
                // "yes|no" becomes the two words yes and no, each tried in a line of its own.
                std::istringstream alternatives(slot);
                for (std::string word; std::getline(alternatives, word, '|');) words.push_back(word);
            } else {
                words = {slot}; // a fixed word, or a text placeholder taken as a word
            }
            choices.push_back(words);
        }
        // As many lines as the longest list of choices: for "expect held NAME yes|no" the lists
        // hold 1 and 2 words, so two lines are tried.
        size_t variants = 1;
        for (const auto& words : choices) variants = std::max(variants, words.size());
        for (size_t v = 0; v < variants; ++v) {
            std::string line = c->name;
            // A shorter list stays at its last word, so NAME is used with yes and again with no.
            // Each choice appears at least once, but the combinations of two lists are not all
            // tried.
            for (const auto& words : choices) line += " " + words[std::min(v, words.size() - 1)];
            // The ends of a recording are taken only together.
            if (std::string(c->name).rfind("recording", 0) == 0) line = "recording\nrecording complete 1";
            Script script;
            ScriptError error;
            EXPECT_TRUE(ParseScript("s.scene", line + "\n", script, error)) << line << ": " << error.Message();
        }
        // The usage text has to stand in the help exactly as the table has it, since the lines
        // above were built from the table and not from the help.
        EXPECT_NE(help.find(std::string(c->name) + " " + c->arguments), std::string::npos) << c->name;
    }
}

struct RunCase {
    const char* name;
    const char* script;
    const char* calls; // what the driver was asked, one call a line
};

// The drag row traced: from (0, 0) to (10, -5) in 3 steps, x is 10*1/3 = 3, 10*2/3 = 6, then 10,
// and y is -1, -3, -5, as integer division cuts toward zero. Each step is a cursor call followed
// by one frame. Two creates from one path ask for two loads, so the runner leaves repeated loads
// to the driver.
const RunCase kRuns[] = {
    {"create loads then makes, labels the sprite", "create fir dist/Yulewood.toy 0 at 40 20\nshelf fir\n",
     "load dist/Yulewood.toy\ncreate dist/Yulewood.toy 0 40,20\nshelve #1\n"},
    {"drag moves in even steps from the last cursor point, a frame each", "cursor 0 0\ndrag 10 -5 3\n",
     "cursor 0,0\ncursor 3,-1\nstep 1\ncursor 6,-3\nstep 1\ncursor 10,-5\nstep 1\n"},
    {"press, release, wait, show, render in order", "press\nwait 4\nrelease\nshow Limbo\nrender out.png\n",
     "press\nstep 4\nrelease\nshow Limbo\nrender out.png\n"},
    {"save hands over the labels; open brings them back",
     "create fir t.toy 0 at 1 2\nsave a.scene\nopen a.scene\nshelf fir\n",
     "load t.toy\ncreate t.toy 0 1,2\nsave a.scene fir=#1\nopen a.scene\nshelve #7\n"},
    {"a sprite named by instance id", "create a t.toy 0 at 1 2\ncreate b t.toy 1 at 3 4\nshelf #2\n",
     "load t.toy\ncreate t.toy 0 1,2\nload t.toy\ncreate t.toy 1 3,4\nshelve #2\n"},
    {"delete by name", "create a t.toy 0 at 1 2\ndelete a\n", "load t.toy\ncreate t.toy 0 1,2\ndelete #1\n"},
};

TEST(SceneScriptRun, AsksTheDriverInScriptOrder) {
    for (const RunCase& c : kRuns) {
        RecordingDriver driver;
        Script script;
        ScriptError error;
        ASSERT_TRUE(ParseScript("s.scene", c.script, script, error)) << c.name << ": " << error.Message();
        ScriptContext context{driver, {}, {0, 0}};
        EXPECT_TRUE(RunScript(script, context, error)) << c.name << ": " << error.Message();
        // The whole list is compared, so an additional request fails a row just as a missing or
        // misplaced one does.
        EXPECT_EQ(Joined(driver.calls), c.calls) << c.name;
    }
}

// The cursor points a drag went through, from the driver's calls.
std::vector<XPoint> CursorPoints(const std::vector<std::string>& calls) {
    std::vector<XPoint> points;
    for (const std::string& call : calls) {
        long long x = 0, y = 0;
        // Both numbers must be read for a call to count; "step 1" and the like give no match and
        // are passed over.
        if (std::sscanf(call.c_str(), "cursor %lld,%lld", &x, &y) == 2)
            points.push_back(XPoint{static_cast<int>(x), static_cast<int>(y)});
    }
    return points;
}

// Long drags and far ones: every step is where the even split puts it, computed here in 64
// bits, so a product or a distance that does not fit 32 bits shows.
TEST(SceneScriptRun, DragStepsStayExactForLongAndFarDrags) {
    // In the first row the product for the last step is 100500 * 100500 = 10100250000, and in the
    // second the distance is 4294967295; both are beyond a 32-bit int. The lowest int is written
    // as -2147483647 - 1 because 2147483648 by itself does not fit an int.
    struct Row {
        const char* name;
        XPoint from, to;
        int frames;
    } rows[] = {
        {"100500 pixels in 100500 frames", {0, 0}, {100500, -100500}, 100500},
        {"across the whole int range", {-2147483647 - 1, 2147483647}, {2147483647, -2147483647 - 1}, 7},
        {"a long way in few frames", {-2000000000, 5}, {2000000000, 5}, 3},
    };
    for (const Row& row : rows) {
        RecordingDriver driver;
        Script script;
        ScriptError error;
        const std::string text = "cursor " + std::to_string(row.from.x) + " " + std::to_string(row.from.y) + "\ndrag " +
                                 std::to_string(row.to.x) + " " + std::to_string(row.to.y) + " " +
                                 std::to_string(row.frames) + "\n";
        ASSERT_TRUE(ParseScript("s.scene", text, script, error)) << row.name << ": " << error.Message();
        ScriptContext context{driver, {}, {0, 0}};
        ASSERT_TRUE(RunScript(script, context, error)) << row.name << ": " << error.Message();
        const std::vector<XPoint> points = CursorPoints(driver.calls);
        // One point comes from the cursor command and one from each frame, so points[0] is the
        // start and points[i] is step i. The count has to hold before the loop below may index up
        // to row.frames.
        ASSERT_EQ(points.size(), static_cast<std::size_t>(row.frames) + 1) << row.name;
        int wrong = 0;
        for (int i = 1; i <= row.frames; ++i) {
            // The cast comes before the subtraction: 2147483647 minus the lowest int would already
            // overflow as an int.
            const long long dx = static_cast<long long>(row.to.x) - row.from.x;
            const long long dy = static_cast<long long>(row.to.y) - row.from.y;
            // Step 1 of 7 across the int range: 4294967295 / 7 is 613566756, which added to
            // -2147483648 gives -1533916892. Each result lies between the two ends, so the cast
            // back to int loses nothing.
            const XPoint expected{static_cast<int>(row.from.x + dx * i / row.frames),
                                  static_cast<int>(row.from.y + dy * i / row.frames)};
            // wrong++ runs only for a wrong point, so all of them are counted but just the first
            // three are printed; a fault in the long drag could otherwise print 100500 messages.
            if (points[i] != expected && wrong++ < 3)
                ADD_FAILURE() << row.name << ": step " << i << " at (" << points[i].x << ", " << points[i].y
                              << "), expected (" << expected.x << ", " << expected.y << ")";
        }
        EXPECT_EQ(wrong, 0) << row.name;
        EXPECT_EQ(points.back(), row.to) << row.name;
    }
}

// A script that parses but fails while it runs, because only the run knows the sprites, the scene
// and the driver's answers. Ranges belong here too: "wait -1" is a well-formed integer and is
// refused when its line is reached.
struct RunErrorCase {
    const char* name;
    const char* script;
    const char* message;
    const char* callsAfterFailure; // nothing after the failing line runs
};

// The calls show how early a line is refused: the second create of "a" fails before its load is
// asked for, and a drag of 0 frames before the cursor moves. In the "driver refuses" row the
// failing load is in the list, because the driver itself threw.
const RunErrorCase kRunErrors[] = {
    {"unknown sprite name", "wait 1\nshelf ghost\nwait 2\n",
     "s.scene:2: expected a sprite name given by create or #ID, found \"ghost\"", "step 1\n"},
    {"name used twice", "create a t.toy 0 at 0 0\ncreate a t.toy 0 at 0 0\n",
     "s.scene:2: expected a new sprite name, found \"a\", which names #1", "load t.toy\ncreate t.toy 0 0,0\n"},
    {"id of no live sprite", "shelf #9\n",
     "s.scene:1: expected a live sprite \"#9\", found no sprite with instance id 9", ""},
    {"negative wait", "wait -1\n", "s.scene:1: expected a frame count of 0 or more, found -1", ""},
    {"drag of no frames", "drag 1 1 0\n", "s.scene:1: expected a frame count of 1 or more, found 0", ""},
    {"take out what is not shelved", "create a t.toy 0 at 0 0\ntakeout a at 1 1\n",
     "s.scene:2: expected a sprite on the shelf, found \"a\" in area \"Play\"", "load t.toy\ncreate t.toy 0 0,0\n"},
    {"driver refuses", "load broken.toy\nrender x.png\n",
     "s.scene:1: expected a working load broken, found a broken one", "load broken.toy\n"},
    {"place differs", "create a t.toy 0 at 5 6\nexpect place a 5 7\n",
     "s.scene:2: expected \"a\" at (5, 7), found (5, 6)", "load t.toy\ncreate t.toy 0 5,6\n"},
    {"area differs", "create a t.toy 0 at 5 6\nexpect area a Limbo\n",
     "s.scene:2: expected \"a\" in area \"Limbo\", found area \"Play\"", "load t.toy\ncreate t.toy 0 5,6\n"},
    {"no saved header", "create a t.toy 0 at 5 6\nexpect stored a 2\n",
     "s.scene:2: expected 2 records saved for \"a\", found no saved header",
     "load t.toy\ncreate t.toy 0 5,6\nstored #1\n"},
    {"sprite count", "expect sprites 1\n", "s.scene:1: expected 1 live sprites, found 0", ""},
};

TEST(SceneScriptRun, StopsAtTheFailingLineWithItsNumber) {
    for (const RunErrorCase& c : kRunErrors) {
        RecordingDriver driver;
        // Set for every row, but only the row that loads broken.toy matches it; the others load
        // t.toy or nothing.
        driver.failOn = "load broken";
        Script script;
        ScriptError error;
        ASSERT_TRUE(ParseScript("s.scene", c.script, script, error)) << c.name << ": " << error.Message();
        ScriptContext context{driver, {}, {0, 0}};
        EXPECT_FALSE(RunScript(script, context, error)) << c.name;
        EXPECT_EQ(error.Message(), c.message) << c.name;
        EXPECT_EQ(Joined(driver.calls), c.callsAfterFailure) << c.name;
    }
}

// "expect sound": each check looks at the clips played since the previous one, and at the
// last clip played. Clips are fed to the driver between the lines of a script as the rows say.
struct SoundCase {
    const char* name;
    std::vector<std::vector<const char*>> clipsBefore; // per check: the clips played just before it
    std::vector<const char*> checks;
    int failingCheck; // index into checks, -1: all hold
    const char* message;
};

const SoundCase kSoundCases[] = {
    {"played since the last check", {{"XMAS3"}}, {"XMAS3"}, -1, ""},
    {"one of several since", {{"XMAS2", "XMAS5", "XMAS4"}}, {"XMAS5"}, -1, ""},
    {"still the last played", {{"XMAS3"}, {}}, {"XMAS3", "XMAS3"}, -1, ""},
    {"not played at all", {{}}, {"XMAS3"}, 0, "s.scene:1: expected the clip XMAS3 played, found no clip played"},
    {"other clips since",
     {{"XMAS3"}, {"XMAS2", "XMAS4"}},
     {"XMAS3", "XMAS3"},
     1,
     "s.scene:2: expected the clip XMAS3 played, found XMAS2 (pan 90), XMAS4 (pan 90) since the last check"},
    {"played before an older check only",
     {{"XMAS3", "XMAS2"}, {}},
     {"XMAS3", "XMAS3"},
     1,
     "s.scene:2: expected the clip XMAS3 played, found nothing since the last check, last XMAS2 (pan 90)"},
    {"none since", {{"XMAS3"}, {}}, {"XMAS3", "none"}, -1, ""},
    {"none, but one played",
     {{"XMAS3"}, {"XMAS6"}},
     {"XMAS3", "none"},
     1,
     "s.scene:2: expected no clip played since the last check, found XMAS6 (pan 90)"},
};

class ClipFeedingDriver : public RecordingDriver {
public:
    // One batch for each check, the next one at the front. An empty batch still uses up its turn,
    // which is how a row says that nothing was played between two checks.
    std::vector<std::vector<const char*>> batches;
    // Each "expect sound" asks for the count once: the next batch is played just before.
    std::size_t ClipCount() override {
        // Once the batches run out, the count is simply what has been played so far.
        if (!batches.empty()) {
            // The 90 is the pan that the expected messages in kSoundCases repeat.
            for (const char* clip : batches.front()) clips.push_back(ClipFact{1, clip, 90});
            batches.erase(batches.begin());
        }
        return clips.size();
    }
};

TEST(SceneScriptRun, ExpectSoundLooksAtClipsSinceTheLastCheck) {
    for (const SoundCase& c : kSoundCases) {
        ClipFeedingDriver driver;
        driver.batches = c.clipsBefore;
        std::string text;
        for (const char* check : c.checks) text += std::string("expect sound ") + check + "\n";
        Script script;
        ScriptError error;
        ASSERT_TRUE(ParseScript("s.scene", text, script, error)) << c.name << ": " << error.Message();
        ScriptContext context{driver, {}, {0, 0}};
        const bool held = RunScript(script, context, error);
        // Only the sign of failingCheck is used; which check failed is proved by the line number
        // in the message.
        EXPECT_EQ(held, c.failingCheck < 0) << c.name;
        if (!held) {
            EXPECT_EQ(error.Message(), c.message) << c.name;
        }
    }
}

// Facts about hung ornaments are read from z-fixes: an ornament hangs on a tree when it is
// fixed in front of it.
TEST(SceneScriptRun, FactsAboutOrnamentsComeFromZFixes) {
    RecordingDriver driver;
    SpriteFacts tree;
    tree.instanceId = 1;
    tree.area = "Play";
    // The sprites are copied from one another and then changed, so each differs from its source
    // only in the facts set after the copy.
    SpriteFacts hung = tree;
    hung.instanceId = 2;
    hung.zFixPartner = 1;
    hung.zFixMode = kZFixInFront;
    hung.drawPoint = {30, 40};
    hung.ornament = true;
    hung.variantA = 3;
    hung.variantB = -2;
    SpriteFacts behind = hung; // fixed behind the tree: not an ornament of it
    behind.instanceId = 3;
    behind.zFixMode = kZFixBehind;
    // Physical but not grabbable, and held. The "loose is not anchored" row depends on that mix:
    // being physical is enough to fail the check.
    SpriteFacts loose = tree;
    loose.instanceId = 4;
    loose.physical = true;
    loose.held = true;
    driver.sprites = {tree, hung, behind, loose};

    // All rows share one driver. That works because they ask about facts and the one accepted
    // variant command is only noted by the driver, so the order of the rows does not matter.
    struct Row {
        const char* name;
        // Without a newline at the end, so these rows also show that a last line left open is read
        // like any other.
        const char* line;
        const char* message; // "" when the expectation holds
    } rows[] = {
        {"count", "expect hung #1 1", ""},
        {"count wrong", "expect hung #1 2", "s:1: expected 2 ornaments hung on \"#1\", found 1 at (30, 40)"},
        {"ornament place", "expect ornament #1 at 30 40 looks 3 -2", ""},
        {"ornament place wrong", "expect ornament #1 at 30 41 looks 3 -2",
         "s:1: expected an ornament hung on \"#1\" at (30, 41), found ornaments at (30, 40)"},
        {"ornament variants wrong", "expect ornament #1 at 30 40 looks 3 2",
         "s:1: expected the ornament at (30, 40) on \"#1\" with variants 3 2, found variants 3 -2"},
        {"variant on an ornament", "variant #2 5 6", ""},
        {"variant on no ornament", "variant #1 5 6", "s:1: expected an ornament toy, found \"#1\" of kind 0"},
        {"hanging", "expect hanging #2 on #1", ""},
        {"fixed behind is not hanging", "expect hanging #3 on #1",
         "s:1: expected \"#3\" hung on \"#1\", found it is z-fixed to #1"},
        {"loose is free", "expect free #4", ""},
        {"hung is not free", "expect free #2",
         "s:1: expected \"#2\" free (physical, z-fixed to nothing), found not physical, z-fixed to #1"},
        {"anchored: neither physical nor grabbable", "expect anchored #1 yes", ""},
        {"loose is not anchored", "expect anchored #4 yes",
         "s:1: expected \"#4\" anchored, found physical and not grabbable"},
        {"sprite count", "expect sprites 4", ""},
        {"held", "expect held #4 yes", ""},
        {"held by nobody", "expect held #1 no", ""},
        {"held, wrongly expected free", "expect held #4 no", "s:1: expected \"#4\" held by nobody, found it is held"},
    };
    for (const Row& row : rows) {
        Script script;
        ScriptError error;
        ASSERT_TRUE(ParseScript("s", row.line, script, error)) << row.name << ": " << error.Message();
        ScriptContext context{driver, {}, {0, 0}};
        const bool held = RunScript(script, context, error);
        // An empty message is the sign that the line has to hold, so a row cannot ask for a
        // failure without giving its text.
        EXPECT_EQ(held, row.message[0] == '\0') << row.name;
        if (!held) {
            EXPECT_EQ(error.Message(), row.message) << row.name;
        }
    }
}

TEST(SceneScriptRun, MissingFileIsReportedWithItsPath) {
    RecordingDriver driver;
    ScriptError error;
    std::ostringstream out;
    EXPECT_FALSE(RunScriptFile("/nonexistent/dir/x.scene", driver, out, error));
    EXPECT_EQ(error.Message().rfind("/nonexistent/dir/x.scene:0: expected a readable script, found ", 0), 0u)
        << error.Message();
    // A script that cannot be read must leave the scene as it was, with nothing asked of the
    // driver.
    EXPECT_TRUE(driver.calls.empty());
}

} // namespace
