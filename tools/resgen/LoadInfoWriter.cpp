// The load-info record of formats/LoadInfoFormat.h, from a source of one line per object:
//   CLASS DISPLAY VALUE WORD_A WORD_B      (names without blanks)
#include "Generators.h"

#include "FileBytes.h"
#include "TextSource.h"
#include "formats/LoadInfoFormat.h"

// Collects the records of the whole source before encoding, so a bad line anywhere returns false
// before WriteFileBytes is reached.
bool WriteLoadInfo(const std::string& sourcePath, const std::string& outPath, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(sourcePath, lines, error)) return false;
    std::vector<LoadInfoRecord> records;
    for (const SourceLine& line : lines) {
        // The exact count is what makes words[0] to words[4] valid below.
        if (line.words.size() != 5) {
            error = SourceError(sourcePath, line.number, "CLASS DISPLAY VALUE WORD_A WORD_B",
                                std::to_string(line.words.size()) + " words");
            return false;
        }
        // Only the first two words, CLASS and DISPLAY, are names.
        for (int i = 0; i < 2; ++i) {
            if (!LoadInfoNameFits(line.words[i])) {
                error = SourceError(sourcePath, line.number, "a name of at most 31 characters",
                                    "\"" + line.words[i] + "\"");
                return false;
            }
        }
        long value, wordA, wordB;
        // The ranges make the narrowing casts below lossless: 65535 passes as WORD_A, while 65536
        // is refused here instead of wrapping to 0 in uint16_t.
        if (!ParseInt(line.words[2], 0, 0x7FFFFFFF, value) || !ParseInt(line.words[3], 0, 65535, wordA) ||
            !ParseInt(line.words[4], 0, 65535, wordB)) {
            // Quotes the source words, not the parsed numbers, since a failed parse may leave some
            // of those unset.
            error = SourceError(sourcePath, line.number, "a value and two words as decimal numbers",
                                "\"" + line.words[2] + " " + line.words[3] + " " + line.words[4] + "\"");
            return false;
        }
        records.push_back({line.words[0], line.words[1], uint32_t(value), uint16_t(wordA), uint16_t(wordB)});
    }
    Bytes out;
    if (!EncodeLoadInfo(records, out, error)) return false;
    return WriteFileBytes(outPath, out, error);
}
