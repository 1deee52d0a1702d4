// Writing and reading the scene file; its layout is described in SceneFile.h.
#include <cerrno>
#include <cctype>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "FileReplace.h"
#include "SceneFile.h"
#include "ZipCrc32.h"

namespace {

const char* const kMagicLine = "yulewood-scene 1";

const char* YesNo(bool on) { return on ? "yes" : "no"; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The words of a line; the last one, if `restAfter` words precede it, takes the rest of the
// line with its blanks.
std::vector<std::string> Words(const std::string& line, std::size_t restAfter) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        // Only trailing blanks were left; going on would add an empty word.
        if (at >= line.size()) break;
        // Tested before each word: with restAfter 12, once w[0] to w[11] are taken, w[12] gets the
        // remainder, inner and trailing blanks included. The result therefore never has more than
        // restAfter + 1 words.
        if (words.size() == restAfter) {
            words.push_back(line.substr(at));
            break;
        }
        const std::size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? line.size() : end;
    }
    return words;
}

// Reads a whole word as a decimal number within low..high; `value` is written only on success.
bool ToInt(const std::string& word, long low, long high, long& value) {
    if (word.empty()) return false;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // number. The check matters where long has 32 bits: there 3000000000 comes back as 2147483647,
    // which would pass a range test up to INT_MAX.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // A character left at `end` means the word was not all number, as in "12a".
    if (*end || errno == ERANGE || v < low || v > high) return false;
    value = v;
    return true;
}

bool ToFlag(const std::string& word, bool& value) {
    if (word != "yes" && word != "no") return false;
    value = word == "yes";
    return true;
}

// The "0x" is optional and does not count as digits: with `digits` 8, "0x0000001f" and "0000001f"
// both give 31. Both callers ask for 8 digits, so the value fits 32 bits.
bool ToHex32(const std::string& word, std::size_t digits, uint32_t& value) {
    const std::string body = word.rfind("0x", 0) == 0 ? word.substr(2) : word;
    if (body.size() != digits) return false;
    for (char c : body) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    value = static_cast<uint32_t>(std::strtoul(body.c_str(), nullptr, 16));
    return true;
}

// Returns false so that a parser can record the damage and leave in one statement.
bool Refuse(SceneFileError& error, int line, const std::string& expected, const std::string& found) {
    error = SceneFileError{line, expected, found};
    return false;
}

// Field names of a sprite line, in order, for the error messages.
const char* const kSpriteFields[] = {
    "instance id (-32768 to 32767)", "area name", "draw point x", "draw point y",
    "load index (0 or more)", "flags word (0x and 8 hex digits)", "physical (yes/no)",
    "saveable (yes/no)", "grabable (yes/no)", "shelved (yes/no)", "label", "module path"};
// kSpriteFields[i] describes word i + 1, since word 0 is the keyword. A field added or moved has
// to change here, in ParseSprite, in the format string of FormatSceneFile and in the 12 that
// ParseSceneFile gives to Words.
constexpr std::size_t kSpriteFieldCount = sizeof(kSpriteFields) / sizeof(kSpriteFields[0]);

bool ParseSprite(const std::vector<std::string>& w, int lineNo, SavedSprite& s, SceneFileError& error) {
    // w[0] is "sprite".
    if (w.size() < kSpriteFieldCount + 1) {
        // The index is that of the first missing field: "sprite 1 Play" has three words, so field
        // 2, "draw point x", is reported.
        return Refuse(error, lineNo, std::string("a ") + kSpriteFields[w.size() - 1], "the end of the line");
    }
    // Numbers pass through this long and are checked against the range of their field first, so
    // the casts below lose nothing.
    long v = 0;
    auto bad = [&](std::size_t field) {
        return Refuse(error, lineNo, std::string("a ") + kSpriteFields[field], Quoted(w[field + 1]));
    };
    if (!ToInt(w[1], INT16_MIN, INT16_MAX, v)) return bad(0);
    s.instanceId = static_cast<int>(v);
    s.area = w[2];
    if (!ToInt(w[3], INT_MIN, INT_MAX, v)) return bad(2);
    s.drawPoint.x = static_cast<int>(v);
    if (!ToInt(w[4], INT_MIN, INT_MAX, v)) return bad(3);
    s.drawPoint.y = static_cast<int>(v);
    if (!ToInt(w[5], 0, INT_MAX, v)) return bad(4);
    s.loadIndex = static_cast<int>(v);
    if (!ToHex32(w[6], 8, s.flags)) return bad(5);
    if (!ToFlag(w[7], s.physical)) return bad(6);
    if (!ToFlag(w[8], s.saveable)) return bad(7);
    if (!ToFlag(w[9], s.grabable)) return bad(8);
    if (!ToFlag(w[10], s.shelved)) return bad(9);
    s.label = w[11] == "-" ? "" : w[11];
    s.modulePath = w[12];
    return true;
}

} // namespace

uint32_t Crc32(const std::string& bytes) { return ZipCrc32(bytes.data(), bytes.size()); }

std::string FormatSceneFile(const SavedScene& scene) {
    std::string text = std::string(kMagicLine) + "\n";
    text += "shown " + (scene.shownArea.empty() ? std::string("-") : scene.shownArea) + "\n";
    char buffer[160];
    for (const SavedSprite& s : scene.sprites) {
        std::snprintf(buffer, sizeof buffer, "sprite %d %s %d %d %d 0x%08" PRIx32 " %s %s %s %s ",
                      s.instanceId, s.area.c_str(), s.drawPoint.x, s.drawPoint.y, s.loadIndex,
                      s.flags, YesNo(s.physical), YesNo(s.saveable), YesNo(s.grabable),
                      YesNo(s.shelved));
        text += buffer + (s.label.empty() ? std::string("-") : s.label) + " " + s.modulePath + "\n";
    }
    // The checksum is taken before this line is appended, so it covers everything up to and
    // including the LF of the line above. The parser must check the same span.
    std::snprintf(buffer, sizeof buffer, "end %lu %08" PRIx32 "\n", static_cast<unsigned long>(scene.sprites.size()), Crc32(text));
    return text + buffer;
}

// Splits the text into lines, then takes them in fixed order: magic line, "shown", any number of
// sprites, "end". Only the "end" branch returns true. On false, `scene` may already hold the
// sprites read so far, so use it only after true.
bool ParseSceneFile(const std::string& text, SavedScene& scene, SceneFileError& error) {
    scene = SavedScene{};
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        // A last line without LF is kept, so that a cut file is reported at the line where it
        // breaks off.
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (lines.empty()) return Refuse(error, 1, Quoted(kMagicLine), "an empty file");
    if (lines[0] != kMagicLine) return Refuse(error, 1, Quoted(kMagicLine), Quoted(lines[0]));

    // Starts at 17, the 16 characters of the magic line and its LF, and grows by each accepted
    // line, so at "end" it is the length of the text under the checksum.
    std::size_t before = std::strlen(kMagicLine) + 1; // bytes before the current line
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::string& line = lines[i];
        // Twelve words, the keyword and eleven fields, come before the module path, which keeps
        // its blanks.
        const std::vector<std::string> w = Words(line, 12);
        if (w.empty()) return Refuse(error, lineNo, "\"shown\", \"sprite\" or \"end\"", "an empty line");
        if (w[0] == "shown" && i == 1) {
            if (w.size() != 2) return Refuse(error, lineNo, "\"shown AREA\"", Quoted(line));
            scene.shownArea = w[1] == "-" ? "" : w[1];
        } else if (w[0] == "sprite" && i > 1) {
            SavedSprite sprite;
            if (!ParseSprite(w, lineNo, sprite, error)) return false;
            scene.sprites.push_back(sprite);
        } else if (w[0] == "end" && i > 1) {
            long count = 0;
            uint32_t crc = 0;
            if (w.size() != 3 || !ToInt(w[1], 0, INT_MAX, count) || !ToHex32(w[2], 8, crc)) {
                return Refuse(error, lineNo, "\"end COUNT CRC\"", Quoted(line));
            }
            // Checked before the checksum, so that a lost or doubled sprite line is reported as a
            // wrong count.
            if (static_cast<std::size_t>(count) != scene.sprites.size()) {
                return Refuse(error, lineNo, std::to_string(count) + " sprite lines",
                              std::to_string(scene.sprites.size()));
            }
            char expectedCrc[16];
            std::snprintf(expectedCrc, sizeof expectedCrc, "%08" PRIx32, Crc32(text.substr(0, before)));
            // Compared as text, so only the writer's form passes: eight lower-case digits without
            // "0x".
            if (w[2] != expectedCrc) {
                return Refuse(error, lineNo, std::string("checksum ") + expectedCrc + " of the lines before",
                              Quoted(w[2]));
            }
            // `after` equals the text size only when the "end" line has its LF and nothing
            // follows. The checksum does not cover this line, so its ending needs this test of its
            // own.
            const std::size_t after = before + line.size() + 1;
            if (i + 1 != lines.size() || after != text.size()) {
                return Refuse(error, lineNo + 1, "the end of the file", "more text");
            }
            return true;
        } else {
            return Refuse(error, lineNo, i == 1 ? "\"shown AREA\"" : "\"sprite ...\" or \"end COUNT CRC\"",
                          Quoted(line));
        }
        before += line.size() + 1;
    }
    // The lines ran out before an "end" line, as when a file is cut between two sprite lines; the
    // error names the line after the last.
    return Refuse(error, static_cast<int>(lines.size()) + 1, "\"end COUNT CRC\"", "the end of the file");
}

std::string WriteSceneFile(const std::string& path, const SavedScene& scene) {
    // The whole text is built in memory before the disk is touched.
    return WriteFileInOneStep(path, FormatSceneFile(scene));
}

bool ReadSceneFile(const std::string& path, SavedScene& scene, SceneFileError& error) {
    // Binary mode keeps the bytes as they are on disk; translated line ends would upset the byte
    // count and the checksum.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse(error, 0, "a readable scene file", std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSceneFile(text.str(), scene, error);
}
