// Text resources are 7-bit ASCII lines, each ended by CR LF, with no terminating NUL. The source
// keeps them as plain lines (LF or CR LF ends); empty lines are kept, and a TAB stays a TAB.
#include "Generators.h"

#include "FileBytes.h"

bool WriteTextResource(const std::string& sourcePath, const std::string& outPath, std::string& error) {
    Bytes source;
    if (!ReadFileBytes(sourcePath, source, error)) return false;
    Bytes out;
    int line = 1;
    for (size_t i = 0; i < source.size(); ++i) {
        const uint8_t c = source[i];
        if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n') continue;
        if (c == '\n') {
            out.push_back('\r');
            out.push_back('\n');
            ++line;
            continue;
        }
        if (c == 0 || c > 0x7E || (c < 0x20 && c != '\t')) {
            error = sourcePath + ":" + std::to_string(line) + ": expected printable 7-bit ASCII or TAB, found byte " +
                    std::to_string(c);
            return false;
        }
        out.push_back(c);
    }
    if (!source.empty() && source.back() != '\n') {
        error = sourcePath + ":" + std::to_string(line) + ": expected the last line to end with a line break";
        return false;
    }
    return WriteFileBytes(outPath, out, error);
}
