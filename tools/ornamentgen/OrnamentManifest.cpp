// Reading an ornament's manifest (format in OrnamentManifest.h).
#include "OrnamentManifest.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>

#include "FileBytes.h"
#include "FolderNames.h"
#include "TextSource.h"

namespace {

// A manifest is a few dozen lines; anything far larger is not one.
constexpr uintmax_t kMaxManifestBytes = 64 * 1024;
constexpr size_t kMaxBaseLength = 24; // "Sprite_" + base fits the 32-byte class field
constexpr size_t kMaxNameLength = 31;
constexpr size_t kMaxBannerLength = 200;
constexpr size_t kMaxFrames = 64;
constexpr size_t kMaxLooks = 64;
constexpr long kMaxLean = 64;

// Fills one manifest from its lines. Statement must be called for each line in file order, and
// Finish once after the last. Statement checks what a single line and those before it can show,
// Finish what depends on the whole, so a variant may name a ramp that comes later. Both stop at
// the first problem, return false and leave its message in Error. The manifest is held by
// reference and must outlive the parser.
class Parser {
public:
    Parser(const std::string& path, OrnamentManifest& m) : m_path(path), m_m(m) {}

    bool Fail(int line, const std::string& expected, const std::string& found) {
        m_error = SourceError(m_path, line, expected, found);
        return false;
    }
    const std::string& Error() const { return m_error; }

    bool Statement(const SourceLine& line);
    bool Finish(int lastLine);

private:
    bool Once(const SourceLine& line);
    bool Words(const SourceLine& line, size_t fewest, size_t most, const char* what);
    bool PictureFile(int line, const std::string& word, std::string& file);
    bool Variant(const SourceLine& line, VariantSpec& spec);
    bool Ramp(const SourceLine& line);
    bool Swing(const SourceLine& line);

    std::string m_path;
    OrnamentManifest& m_m;
    std::string m_error;
    std::set<std::string> m_seen;
    // Line of "coin mirror", kept for the message in Finish; 0 until one is read.
    int m_coinLine = 0;
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Joins the words from index `from` with single blanks, so a run of blanks in the source shrinks
// to one. Gives "" when there are no such words.
std::string Rest(const SourceLine& line, size_t from) {
    std::string text;
    for (size_t i = from; i < line.words.size(); ++i) text += (text.empty() ? "" : " ") + line.words[i];
    return text;
}

bool IsBaseName(const std::string& s) {
    if (s.empty() || s.size() > kMaxBaseLength || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or unsigned (above 0x7E).
// An empty string passes, so callers test for that themselves.
bool IsPrintable(const std::string& s) {
    for (char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// Builds the number digit by digit, with red in the top byte: "#FF8000" gives 0xFF8000. After a
// failure `colour` may hold a partial value, so it counts only when the result is true.
bool ParseColour(const std::string& word, uint32_t& colour) {
    if (word.size() != 7 || word[0] != '#') return false;
    colour = 0;
    for (size_t i = 1; i < 7; ++i) {
        const int c = std::tolower(static_cast<unsigned char>(word[i]));
        const int digit = std::isdigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        colour = colour * 16 + static_cast<uint32_t>(digit);
    }
    return true;
}

// Refuses a repeated statement. The variant letter joins the key, so "variant A" and "variant B"
// may each appear once, while "HangingA swing" and "HangingA pictures" share one key and exclude
// each other. Ramps may repeat, and Ramp checks their names instead. The line needs at least one
// word, which ManifestLines guarantees.
bool Parser::Once(const SourceLine& line) {
    std::string key = line.words[0];
    if (key == "HangingA" || key == "HungA" || key == "variant")
        key += line.words.size() > 1 && key == "variant" ? " " + line.words[1] : "";
    if (key == "ramp") return true;
    if (!m_seen.insert(key).second) return Fail(line.number, "one \"" + key + "\" line", "a second one");
    return true;
}

// Counts the words after the keyword: "base Ball" counts as 1.
bool Parser::Words(const SourceLine& line, size_t fewest, size_t most, const char* what) {
    const size_t n = line.words.size() - 1;
    if (n < fewest || n > most)
        return Fail(line.number, std::string(line.words[0]) + " " + what, Quoted(Rest(line, 0)));
    return true;
}

bool Parser::PictureFile(int line, const std::string& word, std::string& file) {
    // A plain name in the ornament's own folder: the build never reads outside it.
    const bool plain = word.find('/') == std::string::npos && word.find('\\') == std::string::npos && word != "." &&
                       word != ".." && word[0] != '.';
    // The length is tested first because size() - 4 would wrap for a shorter word. The ending is
    // compared exactly, so "hung.PNG" is refused, and "a.png" is as short as a name can be.
    if (!plain || word.size() < 5 || word.compare(word.size() - 4, 4, ".png") != 0)
        return Fail(line, "a PNG file in the ornament's folder (a plain name ending \".png\")", Quoted(word));
    file = word;
    return true;
}

bool Parser::Ramp(const SourceLine& line) {
    // The ramp's name is counted too, so 1 to 251 shades fit.
    if (!Words(line, 2, 252, "NAME #RRGGBB #RRGGBB ...")) return false;
    ColourRamp ramp{line.words[1], {}, line.number};
    for (const ColourRamp& other : m_m.ramps)
        if (other.name == ramp.name)
            return Fail(line.number, "a ramp name not used before", Quoted(ramp.name) + " again");
    for (size_t i = 2; i < line.words.size(); ++i) {
        uint32_t colour = 0;
        if (!ParseColour(line.words[i], colour)) return Fail(line.number, "a colour #RRGGBB", Quoted(line.words[i]));
        ramp.shades.push_back(colour);
    }
    // Comparing with the first ramp is enough to keep all ramps the same length, since each later
    // one passed this test before it was added.
    if (!m_m.ramps.empty() && m_m.ramps[0].shades.size() != ramp.shades.size())
        return Fail(line.number,
                    std::to_string(m_m.ramps[0].shades.size()) + " shades, as ramp " + Quoted(m_m.ramps[0].name) +
                        " has",
                    std::to_string(ramp.shades.size()));
    m_m.ramps.push_back(ramp);
    return true;
}

// Reads the frames of HangingA, as leans or as picture files, one for each word after the second:
// "HangingA swing 2 0 -2" has five words and so 3 frames. Once lets a single such line through, so
// only one of the two lists gets filled here.
bool Parser::Swing(const SourceLine& line) {
    if (line.words.size() < 2)
        return Fail(line.number, "HangingA swing LEAN... or HangingA pictures FILE...", Quoted(Rest(line, 0)));
    const std::string& how = line.words[1];
    const size_t frames = line.words.size() - 2;
    if ((how != "swing" && how != "pictures") || frames == 0 || frames > kMaxFrames)
        return Fail(line.number,
                    "HangingA swing LEAN... or HangingA pictures FILE... (1 to " + std::to_string(kMaxFrames) +
                        " frames)",
                    Quoted(Rest(line, 0)));
    m_m.swingLine = line.number;
    m_m.swingLeans.clear();
    for (size_t i = 2; i < line.words.size(); ++i) {
        if (how == "swing") {
            long lean = 0;
            if (!ParseInt(line.words[i], -kMaxLean, kMaxLean, lean))
                return Fail(line.number, "a lean in pixels from -64 to 64", Quoted(line.words[i]));
            m_m.swingLeans.push_back(static_cast<int>(lean));
        } else {
            std::string file;
            if (!PictureFile(line.number, line.words[i], file)) return false;
            m_m.swingPictures.push_back(file);
        }
    }
    return true;
}

// Reads the looks of variant A or B into `spec`. File names are checked here, but ramp names are
// stored as they come, since their ramp line may follow later; Finish looks them up. Asking for 4
// words guarantees at least one item, which Finish relies on when it takes items[0].
bool Parser::Variant(const SourceLine& line, VariantSpec& spec) {
    if (line.words.size() < 4 || (line.words[2] != "colours" && line.words[2] != "pictures"))
        return Fail(line.number, "variant A|B colours RAMP... or variant A|B pictures FILE...", Quoted(Rest(line, 0)));
    if (line.words.size() - 3 > kMaxLooks)
        return Fail(line.number, "at most " + std::to_string(kMaxLooks) + " looks",
                    std::to_string(line.words.size() - 3));
    spec.pick = line.words[2] == "colours" ? VariantPick::kColour : VariantPick::kPicture;
    spec.line = line.number;
    for (size_t i = 3; i < line.words.size(); ++i) {
        std::string item = line.words[i];
        if (spec.pick == VariantPick::kPicture && !PictureFile(line.number, item, item)) return false;
        spec.items.push_back(item);
    }
    return true;
}

// Handles one line by its first word. Once runs before the rest, so a second line with the same
// key fails as a repeat even if its content is wrong too. Values go straight into the manifest,
// which may be half filled when a statement fails.
bool Parser::Statement(const SourceLine& line) {
    const std::string& key = line.words[0];
    if (!Once(line)) return false;
    if (key == "base") {
        if (!Words(line, 1, 1, "NAME")) return false;
        if (!IsBaseName(line.words[1]))
            return Fail(line.number, "a base name: an ASCII letter, then ASCII letters, digits or '_', at most 24",
                        Quoted(line.words[1]));
        m_m.base = line.words[1];
    } else if (key == "name") {
        m_m.name = Rest(line, 1);
        if (m_m.name.empty() || m_m.name.size() > kMaxNameLength || !IsPrintable(m_m.name) ||
            m_m.name.find_first_of("\"\\") != std::string::npos)
            return Fail(line.number, "a display name of 1 to 31 printable ASCII characters, no '\"' or '\\'",
                        Quoted(m_m.name));
    } else if (key == "kind") {
        long kind = 0;
        if (!Words(line, 1, 1, "62|64") || !ParseInt(line.words[1], 0, 1000, kind) || (kind != 62 && kind != 64))
            return Fail(line.number, "kind 62 (one variant value) or kind 64 (two): the tree hangs only these",
                        Quoted(Rest(line, 1)));
        m_m.kind = static_cast<int>(kind);
    } else if (key == "banner") {
        m_m.banner = Rest(line, 1);
        if (m_m.banner.empty() || m_m.banner.size() > kMaxBannerLength || !IsPrintable(m_m.banner))
            return Fail(line.number, "a banner text of 1 to 200 printable ASCII characters", Quoted(m_m.banner));
    } else if (key == "HungA") {
        if (line.words.size() != 3 || line.words[1] != "picture")
            return Fail(line.number, "HungA picture FILE", Quoted(Rest(line, 0)));
        m_m.hungLine = line.number;
        return PictureFile(line.number, line.words[2], m_m.hungPicture);
    } else if (key == "HangingA") {
        return Swing(line);
    } else if (key == "ramp") {
        return Ramp(line);
    } else if (key == "variant") {
        if (line.words.size() < 2 || (line.words[1] != "A" && line.words[1] != "B"))
            return Fail(line.number, "variant A or variant B", Quoted(Rest(line, 0)));
        return Variant(line, line.words[1] == "A" ? m_m.variantA : m_m.variantB);
    } else if (key == "coin") {
        if (!Words(line, 1, 1, "mirror|none") || (line.words[1] != "mirror" && line.words[1] != "none"))
            return Fail(line.number, "coin mirror or coin none", Quoted(Rest(line, 0)));
        m_m.mirrorOnCoin = line.words[1] == "mirror";
        if (m_m.mirrorOnCoin) m_coinLine = line.number;
    } else {
        return Fail(line.number, "a statement (base, name, kind, banner, HungA, HangingA, ramp, variant, coin)",
                    Quoted(key));
    }
    return true;
}

// Makes the checks that need the whole manifest. The required lines come first, so that the later
// checks can count on a kind and a hung picture. `lastLine` gives a place to the message about a
// missing line, which has no line of its own.
bool Parser::Finish(int lastLine) {
    const struct {
        bool missing;
        const char* what;
    } required[] = {
        {m_m.base.empty(), "a \"base\" line"},
        {m_m.name.empty(), "a \"name\" line"},
        {m_m.kind == 0, "a \"kind\" line"},
        {m_m.banner.empty(), "a \"banner\" line"},
        {m_m.hungPicture.empty(), "a \"HungA picture FILE\" line"},
    };
    for (const auto& r : required)
        if (r.missing) return Fail(lastLine, r.what, "none by the end of the file");
    // Both lists are empty only when there was no HangingA line.
    if (m_m.swingLeans.empty() && m_m.swingPictures.empty()) m_m.swingLeans = DefaultSwingLeans();
    if (m_m.kind == 62 && m_m.variantB.pick != VariantPick::kNothing)
        return Fail(m_m.variantB.line, "no variant B on kind 62, which has one variant value (use kind 64)",
                    "variant B");
    if (m_m.kind == 62 && m_m.mirrorOnCoin)
        return Fail(m_coinLine, "no coin on kind 62: the tree flips a coin only for kind 64", "coin mirror");
    if (m_m.variantA.pick == VariantPick::kColour && m_m.variantB.pick == VariantPick::kColour)
        return Fail(m_m.variantB.line, "one variant that picks colours", "a second one");
    for (const VariantSpec* spec : {&m_m.variantA, &m_m.variantB}) {
        if (spec->pick == VariantPick::kColour) {
            for (const std::string& item : spec->items) {
                bool known = false;
                for (const ColourRamp& ramp : m_m.ramps) known = known || ramp.name == item;
                if (!known) return Fail(spec->line, "the name of a ramp given by a \"ramp\" line", Quoted(item));
            }
        }
        if (spec->pick == VariantPick::kPicture) {
            // With "HungA picture hung.png", the line "variant A pictures hung.png red.png"
            // passes, while the same two files in the other order are refused.
            if (spec->items[0] != m_m.hungPicture)
                return Fail(spec->line, "the hung picture " + Quoted(m_m.hungPicture) + " first (value 0)",
                            Quoted(spec->items[0]));
            if (!m_m.swingPictures.empty())
                return Fail(m_m.swingLine,
                            "HangingA swing LEAN... (drawn swing frames cannot follow "
                            "the pictures a variant picks)",
                            "HangingA pictures");
        }
    }
    return true;
}

// A UTF-8 byte-order mark, which some editors put at the start of a text file, is skipped;
// UTF-16 text, which others save as "Unicode", is named.
bool SkipByteOrderMark(const std::string& path, Bytes& bytes, std::string& error) {
    // A null text means the mark is skipped; the other marks are refused with their text.
    const struct {
        const char* mark;
        size_t length;
        const char* text;
    } marks[] = {
        {"\xEF\xBB\xBF", 3, nullptr},
        {"\xFF\xFE", 2, "UTF-16 text (it begins with the bytes FF FE)"},
        {"\xFE\xFF", 2, "UTF-16 text (it begins with the bytes FE FF)"},
    };
    for (const auto& m : marks) {
        if (bytes.size() < m.length || std::memcmp(bytes.data(), m.mark, m.length) != 0) continue;
        if (m.text != nullptr) {
            error = path + ": expected a manifest in ASCII text, found " + m.text +
                    ": save it as plain text (ASCII or UTF-8)";
            return false;
        }
        // Only the mark goes: EF BB BF 62 61 becomes 62 61. The loop then carries on, so a UTF-16
        // mark right behind it is still refused.
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(m.length));
    }
    return true;
}

// The non-empty lines, split at blanks. A word beginning with '#' starts a comment, unless
// only hexadecimal digits follow it: that is meant as a colour, and a wrong one is reported.
std::vector<SourceLine> ManifestLines(const Bytes& bytes) {
    std::vector<SourceLine> lines;
    SourceLine line{1, {}};
    bool comment = false;
    std::string word;
    // Closes the current word and decides whether it opens a comment. "#" alone and "#note" do;
    // "#add" has only hexadecimal digits after the '#', so it stays a word for the statement to
    // judge. Words after a comment's start are dropped.
    const auto endWord = [&] {
        if (!word.empty() && word[0] == '#' &&
            (word.size() == 1 || word.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos))
            comment = true;
        if (!comment && !word.empty()) line.words.push_back(word);
        word.clear();
    };
    // One pass beyond the end acts as a final newline, so a last line without one is still stored.
    for (size_t i = 0; i <= bytes.size(); ++i) {
        const char c = i < bytes.size() ? static_cast<char>(bytes[i]) : '\n';
        if (c == '\n') {
            endWord();
            if (!line.words.empty()) lines.push_back(line);
            line = SourceLine{line.number + 1, {}};
            comment = false;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // Taking '\r' as a blank lets files with CR LF line ends read like the others.
            endWord();
        } else if (!comment) {
            // A '#' inside a word is an ordinary character here: "a#b" stays whole.
            word += c;
        }
    }
    return lines;
}

} // namespace

// Eight frames that lean 4 pixels one way, come back through 0 and lean 4 the other way. The list
// is built on first use and shared by reference.
const std::vector<int>& DefaultSwingLeans() {
    static const std::vector<int> leans = {2, 4, 2, 0, -2, -4, -2, 0};
    return leans;
}

// Stricter than IsBaseName, as '_' is refused: "Bauble1" passes, "Bauble_1" and "1Bauble" do not.
bool IsValidToyName(const std::string& name) {
    if (name.empty() || name.size() > 16 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Loads, splits and parses the file into a local manifest, which replaces the caller's only after
// Finish succeeds. A failed read therefore leaves the caller's manifest as it was.
bool ReadOrnamentManifest(const std::string& path, OrnamentManifest& manifest, std::string& error) {
    const std::filesystem::path file(path);
    std::error_code failed;
    // With an error code, a lookup that fails does not throw but counts as a missing file.
    if (!std::filesystem::exists(file, failed)) {
        const std::string other = NameInOtherCase(file.parent_path().string(), file.filename().string());
        error = path + ": expected the ornament's manifest, found " +
                (other.empty() ? std::string("no such file")
                               : "only " + other + ", whose name differs in case: name it " + file.filename().string() +
                                     ", all in lower case");
        return false;
    }
    Bytes bytes;
    if (!ReadFileBytesAtMost(path, kMaxManifestBytes, "a manifest of at most 64 KiB", bytes, error)) return false;
    if (!SkipByteOrderMark(path, bytes, error)) return false;
    const std::vector<SourceLine> lines = ManifestLines(bytes);
    OrnamentManifest read;
    read.path = path;
    Parser parser(path, read);
    // Stays 1 for a file without statements, so Finish still has a line to name. Otherwise it ends
    // as the last line that holds a statement, even if blank or comment lines follow.
    int last = 1;
    for (const SourceLine& line : lines) {
        last = line.number;
        if (!parser.Statement(line)) {
            error = parser.Error();
            return false;
        }
    }
    if (!parser.Finish(last)) {
        error = parser.Error();
        return false;
    }
    manifest = std::move(read);
    return true;
}
