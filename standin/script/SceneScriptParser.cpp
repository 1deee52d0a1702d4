// Reading a scene script: splitting lines into words, finding each line's command in the
// table and checking its arguments against the command's placeholders.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "FileRead.h"
#include "QuotedInput.h"
#include "SceneScript.h"

namespace {

// Placeholders that stand for an integer argument.
const char* const kIntegerPlaceholders[] = {"X", "Y", "N", "A", "B", "INDEX", "FRAMES"};

// The placeholder that stands for one of the two words it shows.
const char* const kFlagPlaceholder = "yes|no";

// Compares whole words, so "TEXT..." is not taken for "X". A new integer placeholder must be added
// to the list above, or its argument is accepted as text and its number stays 0.
bool IsIntegerPlaceholder(const std::string& word) {
    for (const char* p : kIntegerPlaceholders) {
        if (word == p) return true;
    }
    return false;
}

// One lower case letter makes a word fixed: "at" must be written as it stands, "NAME" is filled
// in. "yes|no" counts as fixed by this test, so callers check for it first.
bool IsPlaceholder(const std::string& word) {
    for (char c : word) {
        if (c >= 'a' && c <= 'z') return false;
    }
    return true;
}

// For the table's own names and argument lists, which have no quotes or comments. An empty
// argument list gives no words.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// The carriage return is included because std::getline leaves it at the end of a line that ends in
// "\r\n"; it would otherwise become part of the last word.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A word that begins with "#" starts a comment, unless it is a sprite's instance id "#12".
bool StartsComment(const std::string& raw, std::size_t at) {
    if (raw[at] != '#') return false;
    // A digit or a minus sign must follow, so "#12" and "#-1" are words, while "# 12" and a "#" at
    // the end of the line start a comment. The cast is needed because std::isdigit is undefined
    // for negative char values.
    const bool isId =
        at + 1 < raw.size() && (std::isdigit(static_cast<unsigned char>(raw[at + 1])) || raw[at + 1] == '-');
    return !isId;
}

// The words of a line, comment dropped. A word in double quotes may hold blanks and "#"; in it
// \" stands for a quote and \\ for a backslash, any other backslash for itself (so Windows
// paths need no doubling). False, with `error` set, for a quote that is not closed or is not
// followed by a blank.
bool SplitLine(const std::string& raw, std::vector<std::string>& words, ScriptError& error) {
    words.clear();
    std::size_t at = 0;
    while (at < raw.size()) {
        if (IsBlank(raw[at])) {
            ++at;
            continue;
        }
        // Asked only where a word begins, so a "#" inside a word, as in a#b, belongs to the word.
        if (StartsComment(raw, at)) break;
        std::string word;
        // A double quote matters only as the first character of a word; further in, it is an
        // ordinary character.
        if (raw[at] != '"') {
            while (at < raw.size() && !IsBlank(raw[at])) word += raw[at++];
            words.push_back(word);
            continue;
        }
        ++at;
        bool closed = false;
        while (at < raw.size()) {
            const char c = raw[at++];
            if (c == '"') {
                closed = true;
                break;
            }
            // A backslash followed by anything else falls through and is kept, so "C:\toys" reads
            // as written. A backslash just before the closing quote must be doubled, or the pair
            // is read as a quote inside the word.
            if (c == '\\' && at < raw.size() && (raw[at] == '"' || raw[at] == '\\')) {
                word += raw[at++];
                continue;
            }
            word += c;
        }
        if (!closed) {
            error.expected = "a closing \" after " + QuotedInput(word);
            error.found = "the end of the line";
            return false;
        }
        // Text such as "ab"c is refused, so that nobody has to guess whether it is one word or
        // two.
        if (at < raw.size() && !IsBlank(raw[at])) {
            error.expected = "a blank after the quoted word " + QuotedInput(word);
            error.found = QuotedInput(raw.substr(at));
            return false;
        }
        // An empty pair of quotes adds an empty word, so a text argument can be empty.
        words.push_back(word);
    }
    return true;
}

std::string Quoted(const std::string& word) { return QuotedInput(word); }

bool ParseInteger(const std::string& word, long& value) {
    // std::strtol stops at once on an empty text and would pass the end test below with the value
    // 0.
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // The whole word must be a number, so "12x" fails. The int limits matter where long has 64
    // bits: 3000000000 would fit it, but ScriptLine::Int narrows to int. errno is cleared first
    // because std::strtol sets it only on failure.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = v;
    return true;
}

// The row whose name is the line's first word, or its first two words.
const ScriptCommand* FindCommand(const std::vector<std::string>& words, std::size_t& used) {
    for (const ScriptCommand* c = kScriptCommands; c->name; ++c) {
        const std::vector<std::string> name = SplitWords(c->name);
        // Keeps words[i] in range below. It also means that "expect" alone matches no row, which
        // ParseLines then reports in its own way.
        if (name.size() > words.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size(); ++i) same = same && name[i] == words[i];
        if (same) {
            used = name.size();
            return c;
        }
    }
    return nullptr;
}

// "a command (load, create, ...)" or "a fact to expect (hung, ...)".
std::string ListOfNames(const char* prefix) {
    std::string names;
    const std::size_t prefixLength = std::strlen(prefix);
    for (const ScriptCommand* c = kScriptCommands; c->name; ++c) {
        if (std::strncmp(c->name, prefix, prefixLength) != 0) continue;
        const char* rest = c->name + prefixLength;
        // With an empty prefix, names of two words are left out, so the list of commands is not
        // filled with the "expect" facts.
        if (prefixLength == 0 && std::strchr(rest, ' ')) continue;
        if (names.find(std::string(rest) + ",") != std::string::npos) continue;
        names += std::string(rest) + ", ";
    }
    // Drops the last ", ". An empty list is left alone.
    if (names.size() >= 2) names.resize(names.size() - 2);
    return names;
}

std::string Usage(const ScriptCommand& c) {
    return std::string("\"") + c.name + (*c.arguments ? " " : "") + c.arguments + "\"";
}

bool CheckArguments(const ScriptCommand& command, const std::vector<std::string>& given, ScriptLine& line,
                    ScriptError& error) {
    // Each slot adds one entry to both line.words and line.numbers, fixed words included. Handlers
    // rely on this: an argument's index is its place in the command's argument list.
    const std::vector<std::string> wanted = SplitWords(command.arguments);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::string& slot = wanted[i];
        // Comes before the test for "...", so "note" with no text at all is an error.
        if (i >= given.size()) {
            const std::string what = slot == kFlagPlaceholder ? "yes or no" : IsPlaceholder(slot) ? slot : Quoted(slot);
            error.expected = what + " (" + Usage(command) + ")";
            error.found = "the end of the line";
            return false;
        }
        if (slot.size() > 3 && slot.compare(slot.size() - 3, 3, "...") == 0) {
            std::string rest;
            // The words were already split, so they are joined with one blank each. The slot takes
            // everything to the end of the line, so nothing is left to check after it.
            for (std::size_t k = i; k < given.size(); ++k) rest += (k == i ? "" : " ") + given[k];
            line.words.push_back(rest);
            line.numbers.push_back(0);
            return true;
        }
        const std::string& word = given[i];
        long number = 0;
        if (IsIntegerPlaceholder(slot)) {
            if (!ParseInteger(word, number)) {
                error.expected = "an integer for " + slot;
                error.found = Quoted(word);
                return false;
            }
        } else if (slot == kFlagPlaceholder) {
            // Must be tested before the fixed words, since "yes|no" has lower case letters and
            // would otherwise have to be typed literally.
            if (word != "yes" && word != "no") {
                error.expected = "yes or no";
                error.found = Quoted(word);
                return false;
            }
        } else if (!IsPlaceholder(slot) && word != slot) {
            error.expected = Quoted(slot) + " (" + Usage(command) + ")";
            error.found = Quoted(word);
            return false;
        }
        line.words.push_back(word);
        line.numbers.push_back(number);
    }
    // Each slot has its word by now; what is left over is an error, and the first extra word is
    // shown.
    if (given.size() > wanted.size()) {
        error.expected = "the end of the line (" + Usage(command) + ")";
        error.found = Quoted(given[wanted.size()]);
        return false;
    }
    return true;
}

} // namespace

std::string ScriptError::Message() const {
    return file + ":" + std::to_string(line) + ": expected " + expected + ", found " + found;
}

// The lines of the script, each checked against the table.
static bool ParseLines(const std::string& file, const std::string& text, Script& script, ScriptError& error) {
    script.file = file;
    script.lines.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank lines and comment lines are counted too, so the number matches what an editor
        // shows.
        ++number;
        // Sets the place before any check, so the functions called below need to fill in only
        // `expected` and `found`.
        error = ScriptError{file, number, "", ""};
        std::vector<std::string> words;
        if (!SplitLine(raw, words, error)) return false;
        if (words.empty()) continue;

        std::size_t used = 0;
        const ScriptCommand* command = FindCommand(words, used);
        if (!command) {
            if (words[0] == "expect") {
                error.expected = "a fact to expect (" + ListOfNames("expect ") + ")";
                error.found = words.size() > 1 ? Quoted(words[1]) : "the end of the line";
            } else {
                error.expected = "a command (" + ListOfNames("") + ")";
                error.found = Quoted(words[0]);
            }
            return false;
        }
        ScriptLine line;
        line.number = number;
        line.command = command;
        // The words of the command's name are taken off, so argument 0 is the first word after it,
        // whether the name has one word or two.
        const std::vector<std::string> given(words.begin() + static_cast<long>(used), words.end());
        if (!CheckArguments(*command, given, line, error)) return false;
        script.lines.push_back(std::move(line));
    }
    return true;
}

bool ParseScript(const std::string& file, const std::string& text, Script& script, ScriptError& error) {
    const bool parsed = ParseLines(file, text, script, error);
    // The recording check runs even when a line was refused, because a cut recording can break in
    // the middle of a line; its answer is the final one.
    return CheckRecordingComplete(text, script, parsed, error);
}

// Lines that ran before the failing one keep their effect; nothing is undone. Only a ScriptFailure
// is turned into `error`; another exception passes to the caller.
bool RunScript(const Script& script, ScriptContext& context, ScriptError& error) {
    for (const ScriptLine& line : script.lines) {
        try {
            RunScriptLine(context, line);
        } catch (const ScriptFailure& failure) {
            // What the host said before the line failed (a save that found entries nobody read).
            std::string said;
            for (const std::string& notice : context.driver.TakeNotices()) said += (said.empty() ? "" : "; ") + notice;
            if (!said.empty() && context.out)
                *context.out << "frame " << context.driver.FramesRun() << ": " << said << "\n" << std::flush;
            error = ScriptError{script.file, line.number, failure.expected, failure.found};
            return false;
        }
    }
    return true;
}

bool RunScriptFile(const std::string& path, SceneDriver& driver, std::ostream& out, ScriptError& error) {
    std::string text;
    const std::string refused = ReadWholeFile(path, "a scene script", kMaxScriptBytes, text);
    if (!refused.empty()) {
        error = ScriptError{path, 0, "a readable script", refused};
        return false;
    }
    Script script;
    if (!ParseScript(path, text, script, error)) return false;
    // Each run starts with no labels, the cursor at (0, 0) and no clips checked, whatever the
    // driver was used for before.
    ScriptContext context{driver, {}, {0, 0}, &out};
    return RunScript(script, context, error);
}

std::string ScriptHelp() {
    std::string help;
    for (const ScriptCommand* c = kScriptCommands; c->name; ++c) {
        std::string usage = std::string(c->name) + " " + c->arguments;
        // Only pads: a longer usage text keeps its full length and pushes its help text to the
        // right, where an unconditional resize would cut it.
        if (usage.size() < 34) usage.resize(34, ' ');
        help += "  " + usage + " " + c->help + "\n";
    }
    return help;
}

std::string ScriptSyntaxHelp() {
    return "  Words are separated by blanks; a word that begins with # starts a comment (but #ID names a sprite).\n"
           "  A word with blanks in it is written in double quotes: save \"my scene.saved\". Inside the quotes\n"
           "  \\\" stands for a quote and \\\\ for a backslash; any other backslash stands for itself.\n";
}

std::string ScriptWord(const std::string& text) {
    // Tests for an empty text first, as StartsComment reads the first character. An instance id
    // such as "#12" stays plain, and so does a word with a quote further in, which SplitLine reads
    // as it stands.
    bool plain = !text.empty() && text[0] != '"' && !StartsComment(text, 0);
    for (char c : text) plain = plain && !IsBlank(c);
    if (plain) return text;
    std::string word = "\"";
    for (char c : text) {
        // Doubling each backslash matters most at the end: the text `a b\` becomes "a b\\", while
        // a single one would turn the closing quote into part of the word.
        if (c == '"' || c == '\\') word += '\\';
        word += c;
    }
    return word + "\"";
}
