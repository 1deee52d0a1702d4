// The load-info record the host lists a module's objects from (little-endian):
//   0   u32       number of records
//   4   records of 72 bytes:
//       0  char[32]  sprite class name, NUL-filled
//       32 char[32]  display name, NUL-filled
//       64 u32       host value
//       68 u16       host word A
//       70 u16       host word B
// The source has one line per record: CLASS DISPLAY VALUE WORD_A WORD_B (names without blanks).
#include "Generators.h"

#include "FileBytes.h"
#include "TextSource.h"

namespace {
constexpr size_t kNameBytes = 32;
}

bool WriteLoadInfo(const std::string& sourcePath, const std::string& outPath, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(sourcePath, lines, error)) return false;
    Bytes out;
    PutU32(out, uint32_t(lines.size()));
    for (const SourceLine& line : lines) {
        if (line.words.size() != 5) {
            error = SourceError(sourcePath, line.number, "CLASS DISPLAY VALUE WORD_A WORD_B",
                                std::to_string(line.words.size()) + " words");
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            if (line.words[i].size() >= kNameBytes) {
                error = SourceError(sourcePath, line.number, "a name of at most 31 characters",
                                    "\"" + line.words[i] + "\"");
                return false;
            }
        }
        long value, wordA, wordB;
        if (!ParseInt(line.words[2], 0, 0x7FFFFFFF, value) || !ParseInt(line.words[3], 0, 65535, wordA) ||
            !ParseInt(line.words[4], 0, 65535, wordB)) {
            error = SourceError(sourcePath, line.number, "a value and two words as decimal numbers",
                                "\"" + line.words[2] + " " + line.words[3] + " " + line.words[4] + "\"");
            return false;
        }
        PutFixedText(out, line.words[0], kNameBytes);
        PutFixedText(out, line.words[1], kNameBytes);
        PutU32(out, uint32_t(value));
        PutU16(out, uint32_t(wordA));
        PutU16(out, uint32_t(wordB));
    }
    return WriteFileBytes(outPath, out, error);
}
