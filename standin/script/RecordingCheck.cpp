// Whether a recording is whole; see CheckRecordingComplete in SceneScript.h.
#include <cstring>

#include "SceneScript.h"

namespace {

bool Is(const ScriptLine& line, const char* name) { return std::strcmp(line.command->name, name) == 0; }

int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

bool EndsEarly(const std::string& file, const std::string& text, ScriptError& error) {
    const int last = LineCount(text);
    error = ScriptError{file, last, "\"recording complete N\" at the end of the recording",
                        "none: the recording ends early, at line " + std::to_string(last)};
    return false;
}

} // namespace

bool CheckRecordingComplete(const std::string& text, const Script& script, bool parsed, ScriptError& error) {
    const bool recording = !script.lines.empty() && Is(script.lines.front(), "recording");
    if (!parsed) {
        // A recording cut in the middle of its last line: say so, not what the part reads as.
        if (recording && error.line == LineCount(text) && text.back() != '\n')
            return EndsEarly(script.file, text, error);
        return false;
    }
    bool complete = false;
    for (std::size_t i = 0; i < script.lines.size(); ++i) {
        const ScriptLine& line = script.lines[i];
        if (i > 0 && Is(line, "recording")) {
            error = ScriptError{script.file, line.number, "\"recording\" only as the first command", "it here"};
            return false;
        }
        if (!Is(line, "recording complete")) continue;
        if (line.Int(0) != line.number - 1) {
            error = ScriptError{script.file, line.number,
                                std::to_string(line.Int(0)) + " lines before the end of the recording",
                                std::to_string(line.number - 1) + ": lines were added or taken out"};
            return false;
        }
        complete = true;
    }
    // What follows the end (a "render" line of one's own) is allowed; a missing end is not.
    if (recording && !complete) return EndsEarly(script.file, text, error);
    return true;
}
