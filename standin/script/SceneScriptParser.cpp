// Reading a scene script: splitting lines into words, finding each line's command in the
// table and checking its arguments against the command's placeholders.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "SceneScript.h"

namespace {

// Placeholders that stand for an integer argument.
const char* const kIntegerPlaceholders[] = {"X", "Y", "N", "A", "B", "INDEX", "FRAMES"};

// The placeholder that stands for one of the two words it shows.
const char* const kFlagPlaceholder = "yes|no";

bool IsIntegerPlaceholder(const std::string& word) {
    for (const char* p : kIntegerPlaceholders) {
        if (word == p) return true;
    }
    return false;
}

bool IsPlaceholder(const std::string& word) {
    for (char c : word) {
        if (c >= 'a' && c <= 'z') return false;
    }
    return true;
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// A word that begins with "#" starts a comment, unless it is a sprite's instance id "#12".
std::vector<std::string> DropComment(std::vector<std::string> words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool isId = w.size() > 1 && (std::isdigit(static_cast<unsigned char>(w[1])) || w[1] == '-');
        if (w[0] == '#' && !isId) {
            words.resize(i);
            break;
        }
    }
    return words;
}

std::string Quoted(const std::string& word) { return "\"" + word + "\""; }

bool ParseInteger(const std::string& word, long& value) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = v;
    return true;
}

// The row whose name is the line's first word, or its first two words.
const ScriptCommand* FindCommand(const std::vector<std::string>& words, std::size_t& used) {
    for (const ScriptCommand* c = kScriptCommands; c->name; ++c) {
        const std::vector<std::string> name = SplitWords(c->name);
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
        if (prefixLength == 0 && std::strchr(rest, ' ')) continue;
        if (names.find(std::string(rest) + ",") != std::string::npos) continue;
        names += std::string(rest) + ", ";
    }
    if (names.size() >= 2) names.resize(names.size() - 2);
    return names;
}

std::string Usage(const ScriptCommand& c) {
    return std::string("\"") + c.name + (*c.arguments ? " " : "") + c.arguments + "\"";
}

bool CheckArguments(const ScriptCommand& command, const std::vector<std::string>& given,
                    ScriptLine& line, ScriptError& error) {
    const std::vector<std::string> wanted = SplitWords(command.arguments);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::string& slot = wanted[i];
        if (i >= given.size()) {
            const std::string what = slot == kFlagPlaceholder ? "yes or no" : IsPlaceholder(slot) ? slot : Quoted(slot);
            error.expected = what + " (" + Usage(command) + ")";
            error.found = "the end of the line";
            return false;
        }
        if (slot.size() > 3 && slot.compare(slot.size() - 3, 3, "...") == 0) {
            std::string rest;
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
        ++number;
        std::vector<std::string> words = DropComment(SplitWords(raw));
        if (words.empty()) continue;

        error = ScriptError{file, number, "", ""};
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
        const std::vector<std::string> given(words.begin() + static_cast<long>(used), words.end());
        if (!CheckArguments(*command, given, line, error)) return false;
        script.lines.push_back(std::move(line));
    }
    return true;
}

bool ParseScript(const std::string& file, const std::string& text, Script& script,
                 ScriptError& error) {
    const bool parsed = ParseLines(file, text, script, error);
    return CheckRecordingComplete(text, script, parsed, error);
}

bool RunScript(const Script& script, ScriptContext& context, ScriptError& error) {
    for (const ScriptLine& line : script.lines) {
        try {
            RunScriptLine(context, line);
        } catch (const ScriptFailure& failure) {
            error = ScriptError{script.file, line.number, failure.expected, failure.found};
            return false;
        }
    }
    return true;
}

bool RunScriptFile(const std::string& path, SceneDriver& driver, std::ostream& out, ScriptError& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = ScriptError{path, 0, "a readable script", std::strerror(errno)};
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Script script;
    if (!ParseScript(path, text.str(), script, error)) return false;
    ScriptContext context{driver, {}, {0, 0}, &out};
    return RunScript(script, context, error);
}

std::string ScriptHelp() {
    std::string help;
    for (const ScriptCommand* c = kScriptCommands; c->name; ++c) {
        std::string usage = std::string(c->name) + " " + c->arguments;
        if (usage.size() < 34) usage.resize(34, ' ');
        help += "  " + usage + " " + c->help + "\n";
    }
    return help;
}
