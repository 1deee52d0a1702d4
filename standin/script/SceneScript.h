// Scene scripts: a plain text file that runs a scene, one command a line (this example runs as
// a test, tests/unit/ScriptExampleTest.cpp):
//
//   # a word that begins with "#" starts a comment, except an instance id such as #12
//   load toys/Bauble.toy
//   create fir toys/Yulewood.toy 0 at 40 20
//   create bauble toys/Bauble.toy 0 at 600 100
//   wait 30                    # the bauble falls to the floor
//   expect free bauble
//   expect sprites 2
//
// A line is words separated by blanks. A word with blanks in it (a path) is written in double
// quotes: save "my scene.saved"; inside the quotes \" is a quote and \\ a backslash, any other
// backslash stands for itself. The first word (two for "expect ...") names a command
// of the table in SceneScriptCommands.cpp; the rest are its arguments, whose placeholders say
// their kind: X, Y, N, A, B, INDEX and FRAMES are integers, yes|no takes one of those two
// words, a placeholder ending in "..." takes the rest of the line, the others one word of text.
// Fixed words of an argument list ("at") must be written as they stand.
//
// The whole script is read and checked before its first line runs, so a script with a typing
// error changes nothing. Errors read "FILE:LINE: expected ..., found ...".
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "SceneDriver.h"

struct ScriptLine;

struct ScriptContext {
    SceneDriver& driver;
    SpriteLabels labels;
    XPoint cursor{0, 0};          // where the script last put the cursor
    std::ostream* out = nullptr;  // where notes go; none when null
    std::size_t clipsChecked = 0; // clips played before the last "expect sound"
    // What the line being run did, in words (SceneEvents.h); its handler may add its own.
    std::vector<std::string> events = {};
    bool sceneReplaced = false; // the line closed the scene or opened another
};

using ScriptHandler = void (*)(ScriptContext& context, const ScriptLine& line);

// Whether the runner says what a line changed in the scene: it looks at the scene before and
// after the line for that, which costs a look at every sprite. A line that changes nothing a
// person sees, or whose handler says itself what it made, is quiet and costs nothing more.
enum class LineWords { kChanges, kQuiet };

struct ScriptCommand {
    const char* name;      // one word, or "expect" and a fact
    const char* arguments; // placeholders and fixed words, blank separated
    ScriptHandler handler;
    LineWords words;
    const char* help;
};

// One checked line of a script.
struct ScriptLine {
    int number = 0;
    const ScriptCommand* command = nullptr;
    std::vector<std::string> words; // the arguments, as written
    std::vector<long> numbers;      // words[i] as an integer where its placeholder is one, else 0

    int Int(std::size_t i) const { return static_cast<int>(numbers.at(i)); }
    const std::string& Text(std::size_t i) const { return words.at(i); }
};

struct Script {
    std::string file;
    std::vector<ScriptLine> lines;
};

// What went wrong, and where.
struct ScriptError {
    std::string file;
    int line = 0;
    std::string expected;
    std::string found;

    std::string Message() const; // "FILE:LINE: expected ..., found ..."
};

// The biggest script the runner reads.
constexpr std::size_t kMaxScriptBytes = 16u * 1024u * 1024u;

// The table of commands, ended by a row whose name is null.
extern const ScriptCommand kScriptCommands[];

// Checks `text` (the contents of `file`) line by line. False, with `error` set, at the first
// line that is not a command of the table with the arguments it takes.
bool ParseScript(const std::string& file, const std::string& text, Script& script, ScriptError& error);

// A script that begins with "recording" (as the play window writes them) must end with
// "recording complete N", N the count of lines before it: a recording that was cut or had lines
// taken out fails before it runs ("the recording ends early, at line N"). Called by ParseScript
// with what the lines gave (`parsed`, and `error` when false); gives the final answer.
bool CheckRecordingComplete(const std::string& text, const Script& script, bool parsed, ScriptError& error);

// Runs the lines of `script` in order; stops at the first that fails, with `error` set.
bool RunScript(const Script& script, ScriptContext& context, ScriptError& error);

// Runs one line: its handler, then what it changed in words into context.events, and as one
// line "frame N: WORDS; WORDS" to context.out, as the play window says it. Throws the handler's
// ScriptFailure.
void RunScriptLine(ScriptContext& context, const ScriptLine& line);

// Reads, checks and runs the script at `path`, notes going to `out`. False, with `error` set,
// when any step fails.
bool RunScriptFile(const std::string& path, SceneDriver& driver, std::ostream& out, ScriptError& error);

// One line per command: its name, arguments and help text.
std::string ScriptHelp();
// How words are written: blanks, quotes, comments.
std::string ScriptSyntaxHelp();
// `text` as one word of a script line: as it is when it can be, else in double quotes with
// its quotes and backslashes escaped, so that the parser reads `text` back.
std::string ScriptWord(const std::string& text);
