// Writing and reading the scene file; its layout is described in SceneFile.h.
#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FileRead.h"
#include "FileReplace.h"
#include "QuotedInput.h"
#include "HostTypes.h"
#include "SceneFile.h"
#include "ZipCrc32.h"

namespace {

// The parser compares this line whole, so even a trailing blank makes it a different format.
// FormatSceneFile writes this version only; the first one is still read.
const char* const kMagicLine = "yulewood-scene 2";
const char* const kFirstMagicLine = "yulewood-scene 1"; // without a data block
// 32 bytes make lines of 64 hex digits. DataBlock demands the same line lengths when it reads, so
// a different number here would refuse files already saved with longer data.
constexpr std::size_t kDataBytesPerLine = 32;

const char* YesNo(bool on) { return on ? "yes" : "no"; }

std::string Quoted(const std::string& text) { return QuotedInput(text); }

// The words of a line; the last one, if `restAfter` words precede it, takes the rest of the
// line with its blanks.
std::vector<std::string> Words(const std::string& line, std::size_t restAfter) {
    // With restAfter 2, "a b c  d" gives "a", "b" and "c  d". Runs of blanks between the earlier
    // words collapse, and the result never has more than restAfter + 1 words.
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        if (at >= line.size()) break;
        // Blanks before the rest are already skipped here, so a module path cannot begin with one;
        // blanks inside it or at its end are kept.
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

bool ToInt(const std::string& word, long low, long high, long& value) {
    if (word.empty()) return false;
    // strtol sets errno on overflow but never clears it, so a leftover ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // The whole word must be the number: "12x" stops at "x" and fails. ERANGE matters where long
    // is no wider than the range asked for, as a clamped result would pass the comparison. `value`
    // is written only on success.
    if (*end || errno == ERANGE || v < low || v > high) return false;
    value = v;
    return true;
}

bool ToFlag(const std::string& word, bool& value) {
    if (word != "yes" && word != "no") return false;
    value = word == "yes";
    return true;
}

// The "0x" is optional and either case is taken, but the digit count is exact. Checking each
// character first keeps strtoul from accepting a sign or a blank, and the eight digits the callers
// ask for always fit 32 bits.
bool ToHex32(const std::string& word, std::size_t digits, uint32_t& value) {
    const std::string body = word.rfind("0x", 0) == 0 ? word.substr(2) : word;
    if (body.size() != digits) return false;
    for (char c : body) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    value = static_cast<uint32_t>(std::strtoul(body.c_str(), nullptr, 16));
    return true;
}

// Always returns false, so that a caller can fill in the error and fail in one return statement.
bool Refuse(SceneFileError& error, int line, const std::string& expected, const std::string& found) {
    error = SceneFileError{line, expected, found};
    return false;
}

// Field names of a sprite line, in order, for the error messages; version 1 lacks the
// adjectives.
const char* const kSpriteFields[] = {"instance id (-32768 to 32767)",
                                     "area name",
                                     "draw point x",
                                     "draw point y",
                                     "load index (0 or more)",
                                     "flags word (0x and 8 hex digits)",
                                     "physical (yes/no)",
                                     "saveable (yes/no)",
                                     "grabable (yes/no)",
                                     "shelved (yes/no)",
                                     "adjective values (INDEX=VALUE,... with INDEX 0 to 31, or -)",
                                     "label",
                                     "module path"};
constexpr std::size_t kSpriteFieldCount = sizeof(kSpriteFields) / sizeof(kSpriteFields[0]);
// Position of the adjectives entry in kSpriteFields. ParseSprite also starts its optional part at
// 10, so moving the entry means changing all three together.
constexpr std::size_t kAdjectivesField = 10;

// Index 3 with value 7 and index 5 with value -1 become "3=7,5=-1". No adjectives become "-",
// because an empty word would vanish between blanks and shift the fields after it.
std::string AdjectiveWord(const std::vector<std::pair<int, int32_t>>& adjectives) {
    std::string word;
    for (const auto& [index, value] : adjectives)
        word += (word.empty() ? "" : ",") + std::to_string(index) + "=" + std::to_string(value);
    return word.empty() ? "-" : word;
}

// Reads back what AdjectiveWord writes. On failure `out` may hold the pairs read so far.
bool ToAdjectives(const std::string& word, std::vector<std::pair<int, int32_t>>& out) {
    out.clear();
    if (word == "-") return true;
    std::size_t at = 0;
    // The `<=` gives a trailing comma one more round: "3=7," leaves `at` at 4, equal to the size,
    // and the empty pair found there is refused. Without the comma `at` ends one past the size and
    // the loop stops.
    while (at <= word.size()) {
        // find gives npos for the last pair, and min turns that into the end of the word.
        const std::size_t comma = std::min(word.find(',', at), word.size());
        const std::string pair = word.substr(at, comma - at);
        const std::size_t equals = pair.find('=');
        long index = 0, value = 0;
        if (equals == std::string::npos || !ToInt(pair.substr(0, equals), 0, kAdjCount - 1, index) ||
            !ToInt(pair.substr(equals + 1), INT32_MIN, INT32_MAX, value))
            return false;
        if (!out.empty() && out.back().first >= index) return false; // in rising order, once each
        out.emplace_back(static_cast<int>(index), static_cast<int32_t>(value));
        at = comma + 1;
    }
    return true;
}

// `fields` names the line's fields in order: the version's list.
bool ParseSprite(const std::vector<std::string>& w, const std::vector<std::size_t>& fields, int lineNo, SavedSprite& s,
                 SceneFileError& error) {
    // w[0] is "sprite"; w[k + 1] is field fields[k].
    if (w.size() < fields.size() + 1)
        return Refuse(error, lineNo, std::string("a ") + kSpriteFields[fields[w.size() - 1]], "the end of the line");
    // From here w has exactly one word more than there are fields: fewer were refused above,
    // naming the first missing field, and Words folds any surplus into the last one.
    long v = 0;
    // Takes a position in `fields`, not in w: the word at fault is w[k + 1], so a bad w[3] is
    // reported as bad(2).
    auto bad = [&](std::size_t k) {
        return Refuse(error, lineNo, std::string("a ") + kSpriteFields[fields[k]], Quoted(w[k + 1]));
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
    // The two versions part here. In version 2 fields[10] is the adjectives, so k moves to 11 and
    // the label is w[12], the path w[13]. In version 1 fields[10] is already the label, giving
    // w[11] and w[12].
    std::size_t k = 10;
    if (fields[k] == kAdjectivesField) {
        if (!ToAdjectives(w[k + 1], s.adjectives)) return bad(k);
        ++k;
    }
    // "-" stands for no label, which is why WordProblem refuses a label that really is "-".
    s.label = w[k + 1] == "-" ? "" : w[k + 1];
    s.modulePath = w[k + 2];
    return true;
}

// The fields of a sprite line of each version.
std::vector<std::size_t> SpriteFields(bool withAdjectives) {
    // Gives 13 positions with the adjectives and 12 without. The size also tells Words where the
    // module path begins.
    std::vector<std::size_t> fields;
    for (std::size_t f = 0; f < kSpriteFieldCount; ++f)
        if (f != kAdjectivesField || withAdjectives) fields.push_back(f);
    return fields;
}

// A one-word name: printable ASCII without blanks.
bool IsWord(const std::string& name) {
    // The loop below reads unsigned chars, so bytes from 0x80 up count as large values and are
    // refused too.
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c <= 0x20 || c >= 0x7F) return false;
    return true;
}

// Blanks and bytes from 0x80 up pass, so a module path may hold spaces and non-ASCII text, which
// IsWord would refuse.
bool HasControlByte(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// A name or a line as an error message shows it: quoted, escaped, cut short.
std::string Shown(const std::string& name) { return QuotedInput(name); }

std::string WordProblem(const std::string& what, const std::string& name) {
    // "-" is a proper word but marks an empty shown area or label in the file, so it would read
    // back as empty.
    if (IsWord(name) && name != "-") return "";
    return what + " " + Shown(name) + " cannot be saved: it must be one word of printable ASCII, not \"-\"";
}

// Upper-case digits give -1, so the data block has one spelling only, the one HexLine writes.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string HexLine(const uint8_t* bytes, std::size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        line += kDigits[bytes[i] >> 4];
        line += kDigits[bytes[i] & 15];
    }
    return line;
}

// One line of the data block: exactly `size` bytes as lower-case hex.
bool ReadHexLine(const std::string& line, std::size_t size, std::vector<uint8_t>& out) {
    // The exact length is checked before any indexing. Bytes are appended as they are decoded,
    // "2f" giving 47, so a bad digit late in the line leaves the earlier bytes in `out`.
    if (line.size() != size * 2) return false;
    for (std::size_t i = 0; i < size; ++i) {
        const int high = HexDigit(line[2 * i]), low = HexDigit(line[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return true;
}

} // namespace

// FormatSceneFile and the parser's EndLine both use this, so the written and the checked sums can
// only change together.
uint32_t Crc32(const std::string& bytes) { return ZipCrc32(bytes.data(), bytes.size()); }

// Returns the first problem found, or "" when there is none. FormatSceneFile does not check these
// names itself, so this has to run before it, as WriteSceneFile does.
std::string SceneNameProblem(const SavedScene& scene) {
    // An empty shown area or label is allowed, being written as "-"; an empty area name of a
    // sprite is not.
    if (!scene.shownArea.empty()) {
        const std::string problem = WordProblem("the shown area's name", scene.shownArea);
        if (!problem.empty()) return problem;
    }
    for (const SavedSprite& s : scene.sprites) {
        const std::string which = "sprite #" + std::to_string(s.instanceId);
        std::string problem = WordProblem("the area name of " + which, s.area);
        if (problem.empty() && !s.label.empty()) problem = WordProblem("the label of " + which, s.label);
        if (!problem.empty()) return problem;
        // The same rule ToAdjectives keeps when reading: strictly rising indices, so 3 then 3 is
        // refused as well as 5 then 3.
        for (std::size_t i = 0; i < s.adjectives.size(); ++i) {
            const int index = s.adjectives[i].first;
            if (index < 0 || index >= kAdjCount || (i > 0 && s.adjectives[i - 1].first >= index))
                return "the adjective values of " + which + " cannot be saved: index " + std::to_string(index) +
                       " is out of order or not 0 to " + std::to_string(kAdjCount - 1);
        }
        // Words would drop a leading blank, and a line feed would cut the sprite line in two.
        // Blanks further on are fine since the path is the last field.
        if (s.modulePath.empty() || s.modulePath[0] == ' ' || HasControlByte(s.modulePath))
            return "the module path of " + which + " " + Shown(s.modulePath) +
                   " cannot be saved: it must not be empty, begin with a blank or hold a control byte";
    }
    return "";
}

// Builds the whole text in memory, always in version 2, so a scene read from the first version
// changes format when it is saved.
std::string FormatSceneFile(const SavedScene& scene) {
    std::string text = std::string(kMagicLine) + "\n";
    text += "shown " + (scene.shownArea.empty() ? std::string("-") : scene.shownArea) + "\n";
    for (const SavedSprite& s : scene.sprites) {
        char flags[16];
        // Padded to eight digits because ToHex32 insists on that count: 0x2a is written as
        // 0x0000002a.
        std::snprintf(flags, sizeof flags, "0x%08" PRIx32, s.flags);
        text += "sprite " + std::to_string(s.instanceId) + " " + s.area + " " + std::to_string(s.drawPoint.x) + " " +
                std::to_string(s.drawPoint.y) + " " + std::to_string(s.loadIndex) + " " + flags + " " +
                YesNo(s.physical) + " " + YesNo(s.saveable) + " " + YesNo(s.grabable) + " " + YesNo(s.shelved) + " " +
                AdjectiveWord(s.adjectives) + " " + (s.label.empty() ? std::string("-") : s.label) + " " +
                s.modulePath + "\n";
    }
    const std::vector<uint8_t>& data = scene.instanceData;
    // Written even when there is no data: "data 0" with no hex lines after it, as a version 2 file
    // without this line is refused. 70 bytes give lines of 32, 32 and 6.
    text += "data " + std::to_string(data.size()) + "\n";
    for (std::size_t at = 0; at < data.size(); at += kDataBytesPerLine)
        text += HexLine(data.data() + at, std::min(kDataBytesPerLine, data.size() - at)) + "\n";
    char trailer[64];
    // The sum covers everything up to and including the line feed before "end", so it is taken
    // before the trailer is joined on.
    std::snprintf(trailer, sizeof trailer, "end %lu %08" PRIx32 "\n", static_cast<unsigned long>(scene.sprites.size()),
                  Crc32(text));
    return text + trailer;
}

namespace {

// One line of the file without its LF, and where it begins in the file.
struct SceneLine {
    std::string text;
    // EndLine needs this to know which bytes the checksum covers and whether the file stops right
    // after its line.
    std::size_t offset;
};

// "a\nb\n" gives "a" at 0 and "b" at 2, with no empty line after the last line feed. "a\nb" gives
// the same lines; EndLine tells the two apart. A carriage return stays in the text and is refused
// later as a control byte.
std::vector<SceneLine> SplitLines(const std::string& text) {
    std::vector<SceneLine> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back({text.substr(at, end - at), at});
        at = end + 1;
    }
    return lines;
}

// Reads the lines in the order the file holds its sections: the format line, "shown", the
// sprite lines, the data block (version 2), "end".
class SceneFileParser {
public:
    // Text, scene and error are held by reference and must outlive the parser; the lines are
    // copies.
    SceneFileParser(const std::string& text, SavedScene& scene, SceneFileError& error)
        : m_text(text),
          m_lines(SplitLines(text)),
          m_scene(scene),
          m_error(error) {}

    bool Parse() {
        // The scene is filled in place from here on, so after a failure it holds whatever was read
        // up to the bad line.
        m_scene = SavedScene{};
        if (!FormatLine()) return false;
        if (!AtEnd() && !ShownLine()) return false;
        while (!AtEnd()) {
            std::vector<std::string> w;
            if (!LineWords(w)) return false;
            // Sprite lines are taken only before the data block, and "end" only after it, or at
            // once in version 1, which has none.
            if (w[0] == "sprite" && !m_dataSeen) {
                if (!SpriteLine(w)) return false;
            } else if (w[0] == "data" && m_withData && !m_dataSeen) {
                if (!DataBlock(w)) return false;
            } else if (w[0] == "end" && (m_dataSeen || !m_withData)) {
                return EndLine(w);
            } else {
                return Unexpected(w);
            }
        }
        // Reached when the lines run out before "end", as in a file cut short; the line number is
        // one past the last line.
        return Refuse(m_error, static_cast<int>(m_lines.size()) + 1,
                      m_dataSeen || !m_withData ? "\"end COUNT CRC\"" : "\"data SIZE\"", "the end of the file");
    }

private:
    bool AtEnd() const { return m_at >= m_lines.size(); }
    int LineNo() const { return static_cast<int>(m_at) + 1; }
    // Valid only while AtEnd() is false.
    const std::string& Line() const { return m_lines[m_at].text; }

    bool FormatLine() {
        const std::string magics = Quoted(kMagicLine) + " or " + Quoted(kFirstMagicLine);
        if (m_lines.empty()) return Refuse(m_error, 1, magics, "an empty file");
        if (Line() != kMagicLine && Line() != kFirstMagicLine) return Refuse(m_error, 1, magics, Shown(Line()));
        m_withData = Line() == kMagicLine;
        // Lets the caller tell a version 1 file, which carries no data, from a version 2 file
        // whose data is empty.
        m_scene.hasInstanceData = m_withData;
        // Has to be set before the first LineWords call, which splits by this list's size.
        m_spriteFields = SpriteFields(m_withData);
        ++m_at;
        return true;
    }

    // The words of the line, which holds no control byte and is not empty.
    bool LineWords(std::vector<std::string>& w) {
        if (HasControlByte(Line())) return Refuse(m_error, LineNo(), "a line without control bytes", Shown(Line()));
        // Every kind of line is split by the sprite line's count. The other kinds have two or
        // three words, and their own size checks catch extra ones.
        w = Words(Line(), m_spriteFields.size());
        if (w.empty()) return Refuse(m_error, LineNo(), "\"shown\", \"sprite\" or \"end\"", "an empty line");
        return true;
    }

    bool ShownLine() {
        std::vector<std::string> w;
        if (!LineWords(w)) return false;
        if (w[0] != "shown") return Refuse(m_error, LineNo(), "\"shown AREA\"", Shown(Line()));
        if (w.size() != 2) return Refuse(m_error, LineNo(), "\"shown AREA\"", Quoted(Line()));
        m_scene.shownArea = w[1] == "-" ? "" : w[1];
        ++m_at;
        return true;
    }

    bool SpriteLine(const std::vector<std::string>& w) {
        // Filled apart from the scene, so a line that fails halfway adds no sprite.
        SavedSprite sprite;
        if (!ParseSprite(w, m_spriteFields, LineNo(), sprite, m_error)) return false;
        m_scene.sprites.push_back(sprite);
        ++m_at;
        return true;
    }

    // "data SIZE" and the lines of hex after it.
    bool DataBlock(const std::vector<std::string>& w) {
        long size = 0;
        if (w.size() != 2 || !ToInt(w[1], 0, static_cast<long>(kMaxSceneFileBytes), size))
            return Refuse(m_error, LineNo(), "\"data SIZE\"", Quoted(Line()));
        m_dataSeen = true;
        const std::size_t wanted = static_cast<std::size_t>(size);
        std::vector<uint8_t>& data = m_scene.instanceData;
        // The size comes from the file, so it is not reserved blindly: each byte takes two hex
        // digits, and a 200-byte file claiming 1000000 bytes reserves only 100.
        data.reserve(std::min(wanted, m_text.size() / 2));
        while (data.size() < wanted) {
            const std::size_t piece = std::min(kDataBytesPerLine, wanted - data.size());
            const std::string expected = std::to_string(piece) + " bytes of instance data in lower-case hex";
            // Steps first, since m_at is still on the "data" line or the hex line just read.
            ++m_at;
            if (AtEnd()) return Refuse(m_error, LineNo(), expected, "the end of the file");
            if (!ReadHexLine(Line(), piece, data)) return Refuse(m_error, LineNo(), expected, Shown(Line()));
        }
        // Leaves the last hex line, or the "data" line itself when the size is 0 and the loop
        // never ran.
        ++m_at;
        return true;
    }

    // "end COUNT CRC": the count of sprite lines and the checksum of every byte before it,
    // on the file's last line.
    bool EndLine(const std::vector<std::string>& w) {
        long count = 0;
        uint32_t crc = 0;
        if (w.size() != 3 || !ToInt(w[1], 0, INT_MAX, count) || !ToHex32(w[2], 8, crc))
            return Refuse(m_error, LineNo(), "\"end COUNT CRC\"", Quoted(Line()));
        // Compared before the checksum so that a lost or repeated sprite line is reported as such,
        // not as a bare mismatch.
        if (static_cast<std::size_t>(count) != m_scene.sprites.size())
            return Refuse(m_error, LineNo(), std::to_string(count) + " sprite lines",
                          std::to_string(m_scene.sprites.size()));
        const SceneLine& end = m_lines[m_at];
        char expectedCrc[16];
        std::snprintf(expectedCrc, sizeof expectedCrc, "%08" PRIx32, Crc32(m_text.substr(0, end.offset)));
        // Compares the text, not the number: ToHex32 above only checked the form, so upper-case
        // digits or a "0x" are refused here.
        if (w[2] != expectedCrc)
            return Refuse(m_error, LineNo(), std::string("checksum ") + expectedCrc + " of the lines before",
                          Quoted(w[2]));
        // "end" must be the last line, and its length plus one line feed must reach exactly the
        // size of the file.
        if (m_at + 1 != m_lines.size() || end.offset + end.text.size() + 1 != m_text.size())
            return Refuse(m_error, LineNo() + 1, "the end of the file", "more text");
        return true;
    }

    // Names what could have stood here given the sections already read: a "sprite" after the data
    // block is answered with "end COUNT CRC" alone.
    bool Unexpected(const std::vector<std::string>& w) {
        std::string wanted = "\"sprite ...\", \"data SIZE\" or \"end COUNT CRC\"";
        if (!m_withData)
            wanted = "\"sprite ...\" or \"end COUNT CRC\"";
        else if (m_dataSeen)
            wanted = "\"end COUNT CRC\"";
        else if (w[0] == "end")
            wanted = "\"data SIZE\" before \"end\"";
        return Refuse(m_error, LineNo(), wanted, Shown(Line()));
    }

    const std::string& m_text;
    const std::vector<SceneLine> m_lines;
    SavedScene& m_scene;
    SceneFileError& m_error;
    std::size_t m_at = 0; // the line read next
    bool m_withData = false;
    bool m_dataSeen = false;
    // Set by FormatLine; both names the fields for ParseSprite and gives LineWords its split
    // count.
    std::vector<std::size_t> m_spriteFields;
};

} // namespace

// `scene` is emptied and overwritten even when this returns false, so a caller that wants to keep
// its old scene should pass a fresh one.
bool ParseSceneFile(const std::string& text, SavedScene& scene, SceneFileError& error) {
    return SceneFileParser(text, scene, error).Parse();
}

std::string WriteSceneFile(const std::string& path, const SavedScene& scene) {
    // Checked before the file is touched, so a scene with a name that cannot be saved leaves the
    // existing file alone.
    const std::string problem = SceneNameProblem(scene);
    if (!problem.empty()) return "cannot save " + path + ": " + problem;
    return ReplaceFileContents(path, FormatSceneFile(scene));
}

bool ReadSceneFile(const std::string& path, SavedScene& scene, SceneFileError& error) {
    std::string text;
    const std::string refused = ReadWholeFile(path, "a scene file", kMaxSceneFileBytes, text);
    if (!refused.empty()) return Refuse(error, 0, "a readable scene file", refused);
    return ParseSceneFile(text, scene, error);
}
