// The identity and text records of a toy.
//   RCDATA 1003   the load-info record of shared/formats/LoadInfoFormat.h
//   string table  per block 16 entries of a u16 length and that many UTF-16LE characters
//   TXT           7-bit ASCII, every line ended by CR LF, no NUL
//   BEVENT_<base> per non-empty line sixteen TAB-separated fields: the text (under 256
//                 characters), then fifteen short fields, the third to the sixteenth numbers
//   SOUNDS_<base> "Sounds root path=FOLDER", one clip file name a line, then empty lines only
#include "Checks.h"

#include <cctype>
#include <cstdlib>

#include "TextSource.h"
#include "formats/ByteIo.h"
#include "formats/LoadInfoFormat.h"

namespace toyinspect {

namespace {

// A NUL-filled name field: false (with the reason) when it has no NUL, holds a non-printable
// character, or has anything but NULs after its NUL.
bool ReadNameField(const uint8_t* field, std::string& name, std::string& fault, size_t& faultAt) {
    // Both outputs hold something on failure: name keeps the characters read so far, and faultAt
    // is an index within the field, so the caller adds the field's own offset to get a place in
    // the resource.
    name.clear();
    size_t i = 0;
    for (; i < kLoadInfoNameBytes && field[i] != 0; ++i) {
        // Space to tilde passes. Control bytes and everything from 0x7F up are refused, so the
        // name can go into the report as it stands.
        if (field[i] < 0x20 || field[i] > 0x7E) {
            fault = "a printable character";
            faultAt = i;
            return false;
        }
        name += static_cast<char>(field[i]);
    }
    // This test must come before the scan below: without a NUL, i equals the field's length, and
    // the fault is put on the last byte, inside the field.
    if (i == kLoadInfoNameBytes) {
        fault = "a NUL before the end of the 32-byte field";
        faultAt = i - 1;
        return false;
    }
    for (size_t j = i; j < kLoadInfoNameBytes; ++j) {
        if (field[j] != 0) {
            fault = "NUL bytes after the name";
            faultAt = j;
            return false;
        }
    }
    // An all-NUL field gets through the scan above and is caught here, whereas a leading NUL
    // followed by other bytes has already been reported as a padding fault.
    if (name.empty()) {
        fault = "a name";
        faultAt = 0;
        return false;
    }
    return true;
}

// One line without its CR LF. The offset is that of its first character in the resource, so later
// checks can report a byte position after the splitting is done.
struct TextLine {
    size_t offset;
    std::string text;
};

// Splits a text record into CR LF lines, reporting any byte or line end a text may not hold.
bool ReadTextLines(const Resource& r, Report& report, std::vector<TextLine>& lines) {
    const Bytes& b = r.data;
    bool ok = true;
    size_t start = 0;
    std::string line;
    for (size_t i = 0; i < b.size(); ++i) {
        // The pair is tested before the lone CR or LF below, or every proper line end would be
        // refused. A CR as the very last byte has no partner and falls through to that branch.
        if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') {
            lines.push_back({start, line});
            line.clear();
            // Steps i onto the LF, and the loop's own increment then passes it. For "AB" CR LF at
            // offset 0, i goes from 2 to 3 and the next line starts at 4.
            start = ++i + 1;
        } else if (b[i] == '\r' || b[i] == '\n') {
            report.Problem(r.Label(), int64_t(i), "line ends of CR LF", b[i] == '\r' ? "a CR alone" : "an LF alone");
            return false;
        } else if (b[i] == 0 || b[i] > 0x7E || (b[i] < 0x20 && b[i] != '\t')) {
            report.Problem(r.Label(), int64_t(i), "7-bit ASCII text", "byte " + std::to_string(b[i]));
            return false;
        } else {
            line += static_cast<char>(b[i]);
        }
    }
    // After a final CR LF, start equals the size, so an empty resource passes too, with no lines.
    // Characters left after the last CR LF make the result false and are not added to lines.
    if (start < b.size()) {
        report.Problem(r.Label(), int64_t(b.size()), "the last line ended by CR LF", "the end of the resource");
        ok = false;
    }
    return ok;
}

// Accepts an optional minus and then at least one digit: "-12" and "007" pass, while "", "-", "+5"
// and "1.5" do not. Only the form is tested, not whether the value fits an integer type.
bool IsNumber(const std::string& s) {
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// A text that ReadTextLines refuses is not looked at further, so its fields are judged only when
// the line splitting can be relied on.
void CheckBanner(const Resource& r, Report& report) {
    std::vector<TextLine> lines;
    if (!ReadTextLines(r, report, lines)) return;
    int banners = 0;
    for (const TextLine& line : lines) {
        if (line.text.empty()) continue;
        std::vector<std::string> fields(1);
        // Runs parallel to fields: the offset of each field's first character. In a line at offset
        // 100 that begins "Hi", TAB, "5", the TAB is at i = 2 and the second field starts at 103.
        // Two TABs in a row give an empty field.
        std::vector<size_t> at{line.offset};
        for (size_t i = 0; i < line.text.size(); ++i) {
            if (line.text[i] == '\t') {
                fields.emplace_back();
                at.push_back(line.offset + i + 1);
            } else {
                fields.back() += line.text[i];
            }
        }
        // Must come before the checks below, which index fields and at up to 15. A line refused
        // here does not count as a banner.
        if (fields.size() != 16) {
            report.Problem(r.Label(), int64_t(line.offset), "16 TAB-separated fields", std::to_string(fields.size()));
            continue;
        }
        if (fields[0].size() >= 256)
            report.Problem(r.Label(), int64_t(at[0]), "a text under 256 characters", std::to_string(fields[0].size()));
        // f counts from 0 and messages from 1, so f = 2 is the third field, the first that must be
        // a number. The second is tested for length alone and may be empty. An overlong field is
        // reported once, for its length.
        for (size_t f = 1; f < 16; ++f) {
            if (fields[f].size() >= 16)
                report.Problem(r.Label(), int64_t(at[f]), "field " + std::to_string(f + 1) + " under 16 characters",
                               std::to_string(fields[f].size()));
            else if (f >= 2 && !IsNumber(fields[f]))
                report.Problem(r.Label(), int64_t(at[f]), "field " + std::to_string(f + 1) + " a number",
                               "\"" + fields[f] + "\"");
        }
        // A line with the right number of fields counts even if some of them were faulty, so the
        // "none" below means that no line had sixteen. Only the first one's text is listed.
        ++banners;
        if (banners == 1) report.Line("Banner " + r.name.Text() + ": \"" + fields[0] + "\"");
    }
    if (banners == 0) report.Problem(r.Label(), kNoOffset, "at least one banner line", "none");
}

void CheckSoundsList(const Resource& r, const NamedResources& named, bool carriesClips, Report& report) {
    std::vector<TextLine> lines;
    if (!ReadTextLines(r, report, lines)) return;
    const std::string key = "Sounds root path=";
    // The comparison is case-sensitive and also fails for a line shorter than the key. Passing it
    // is what lets the summary at the end take the folder with substr.
    if (lines.empty() || lines[0].text.compare(0, key.size(), key) != 0) {
        report.Problem(r.Label(), 0, "a first line \"" + key + "FOLDER\"",
                       lines.empty() ? "no line" : "\"" + lines[0].text + "\"");
        return;
    }
    size_t i = 1, clips = 0;
    // Stops at the first empty line and leaves i there for the second loop. Since clips advances
    // in the loop header, a name refused by continue is counted as well.
    for (; i < lines.size() && !lines[i].text.empty(); ++i, ++clips) {
        const std::string& file = lines[i].text;
        const std::string suffix = ".wav";
        // The size test keeps the subtraction from wrapping below zero and refuses a bare ".wav".
        // The ending must be in lower case, so "Bell.WAV" is reported.
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
            report.Problem(r.Label(), int64_t(lines[i].offset), "a clip file name ending in .wav", "\"" + file + "\"");
            continue;
        }
        const std::string clip = UpperCased(file.substr(0, file.size() - suffix.size()));
        if (named.Find("WAV", clip)) continue;
        // If the module has at least one WAV resource, a listed clip without one is a problem. If
        // it has none at all, the same gap is only a note and does not count against the toy.
        if (carriesClips)
            report.Problem(r.Label(), int64_t(lines[i].offset), "a WAV resource " + clip + " for \"" + file + "\"",
                           "none");
        else
            report.Note(r.Label(), "no WAV resource " + clip + " for \"" + file +
                                       "\" (a host that plays clips from the sound folder finds it there)");
    }
    // Goes on from the empty line that ended the list. With "a.wav", an empty line and then
    // "b.wav", the clip count is 1 and "b.wav" is reported here.
    for (; i < lines.size(); ++i) {
        if (!lines[i].text.empty())
            report.Problem(r.Label(), int64_t(lines[i].offset), "only empty lines after the clip list",
                           "\"" + lines[i].text + "\"");
    }
    report.Line("Sounds " + r.name.Text() + ": " + std::to_string(clips) + " clips in \"" +
                lines[0].text.substr(key.size()) + "\"");
}

} // namespace

// Gives the part that follows BEVENT_ and SOUNDS_ in the names of a class's texts: for
// "Sprite_Ball" it is "Ball" passed through UpperCased. A class name without the exact prefix is
// used whole.
std::string ResourceBase(const std::string& className) {
    return UpperCased(className.compare(0, 7, "Sprite_") == 0 ? className.substr(7) : className);
}

// Returns the class names in record order, for looking up the texts that belong to them. The list
// is empty when the record is missing or cannot be decoded.
std::vector<std::string> CheckLoadInfo(const std::vector<Resource>& resources, Report& report) {
    std::vector<std::string> classes;
    ResourceId rcdata;
    rcdata.id = 10;
    const Resource* r = FindResource(resources, rcdata, "1003");
    if (!r) {
        report.Problem("RCDATA 1003", kNoOffset, "the load-info record the host lists the toy's objects from", "none");
        return classes;
    }
    const std::string label = r->Label();
    std::vector<LoadInfoRecord> records;
    FormatFault fault;
    if (!DecodeLoadInfo(r->data, records, fault)) {
        report.Problem(label, fault);
        return classes;
    }
    if (records.empty()) report.Problem(label, 0, "a count of at least 1", "0");
    for (size_t i = 0; i < records.size(); ++i) {
        const LoadInfoRecord& record = records[i];
        const size_t at = LoadInfoRecordAt(i);
        // The decoded strings no longer show what stood after the NUL, so both names are read
        // again from the raw bytes. This has no bounds test of its own and may run only after
        // DecodeLoadInfo has succeeded.
        for (size_t field : {kLoadInfoClassNameAt, kLoadInfoDisplayNameAt}) {
            std::string name, problem;
            size_t faultAt = 0;
            if (!ReadNameField(r->data.data() + at + field, name, problem, faultAt))
                report.Problem(
                    label, int64_t(at + field + faultAt),
                    std::string(field == kLoadInfoClassNameAt ? "in the class name " : "in the display name ") +
                        problem,
                    "byte " + std::to_string(r->data[at + field + faultAt]));
        }
        // A name with a faulty field is still passed on if it decoded to something, so its texts
        // are checked too. An empty one would only lead to a search for the bare prefixes.
        if (!record.className.empty()) classes.push_back(record.className);
        report.Line("Object " + std::to_string(i) + ": class \"" + record.className + "\", shown as \"" +
                    record.displayName + "\", host values " + std::to_string(record.hostValue) + ", " +
                    std::to_string(record.hostWordA) + ", " + std::to_string(record.hostWordB));
    }
    return classes;
}

void CheckStringTables(const std::vector<Resource>& resources, Report& report) {
    for (const Resource& r : resources) {
        if (!r.type.Is(6)) continue;
        const Bytes& b = r.data;
        size_t at = 0;
        std::string shown;
        bool ok = true;
        // Entries have no index, so each one's place follows from the lengths before it. After a
        // length that does not fit, nothing later can be located, and the block is given up.
        for (int entry = 0; entry < 16 && ok; ++entry) {
            if (at + 2 > b.size()) {
                report.Problem(r.Label(), int64_t(at), "the length of string " + std::to_string(entry),
                               "the end of the block");
                ok = false;
                break;
            }
            const size_t length = GetU16(b.data() + at);
            if (at + 2 + 2 * length > b.size()) {
                report.Problem(r.Label(), int64_t(at),
                               "a string of " + std::to_string(length) + " characters within the block",
                               "the end of the block");
                ok = false;
                break;
            }
            std::string text;
            for (size_t c = 0; c < length; ++c) {
                const uint32_t ch = GetU16(b.data() + at + 2 + 2 * c);
                // The report stays ASCII: each UTF-16 unit from 0x80 up becomes one question mark,
                // so a surrogate pair shows as two.
                text += ch < 0x80 ? static_cast<char>(ch) : '?';
            }
            // String ids run on from block to block, starting with block 1: entry 3 of block 2 is
            // (2 - 1) * 16 + 3 = 19. A block with a name instead of a number has no such ids, so
            // its strings are checked but not shown.
            if (length > 0 && !r.name.named)
                shown += " " + std::to_string((r.name.id - 1) * 16 + entry) + "=\"" + text + "\"";
            at += 2 + 2 * length;
        }
        // All sixteen entries must use up the block exactly. An empty string still takes its two
        // length bytes, so the smallest block that passes is 32 bytes.
        if (ok && at != b.size())
            report.Problem(r.Label(), int64_t(at), "the end of the block after 16 strings",
                           std::to_string(b.size() - at) + " more bytes");
        if (ok) report.Line("Strings:" + (shown.empty() ? std::string(" none") : shown));
    }
}

void CheckTexts(const std::vector<Resource>& resources, const std::vector<std::string>& classNames, Report& report) {
    const NamedResources named(resources);
    bool carriesClips = false;
    // Needs a full pass of its own before the texts are checked, because a sounds list may come
    // before the first WAV resource.
    for (const Resource& r : resources) carriesClips = carriesClips || r.type.Is("WAV");
    for (const Resource& r : resources) {
        if (!r.type.Is("TXT")) continue;
        if (r.name.Text().compare(0, 7, "BEVENT_") == 0)
            CheckBanner(r, report);
        else if (r.name.Text().compare(0, 7, "SOUNDS_") == 0)
            CheckSoundsList(r, named, carriesClips, report);
        else {
            // Any other TXT is checked for its bytes and line ends alone; the lines themselves are
            // dropped.
            std::vector<TextLine> lines;
            ReadTextLines(r, report, lines);
        }
    }
    // The opposite direction: from each class to the texts it should have. A missing one is a
    // note, not a problem.
    for (const std::string& cls : classNames) {
        const std::string base = ResourceBase(cls);
        for (const char* prefix : {"BEVENT_", "SOUNDS_"}) {
            if (!named.Find("TXT", prefix + base))
                report.Note("TXT " + std::string(prefix) + base,
                            "class \"" + cls + "\" has no such text; the host shows no " +
                                (prefix[0] == 'B' ? "banner" : "sounds") + " for it");
        }
    }
}

} // namespace toyinspect
