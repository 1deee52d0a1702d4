// yw_resgen: writes the toy's resources from their sources in resources/.
//
//   yw_resgen strip PICTURE.bmp LEFT,TOP OUT.flh OUT.flm NAME=VALUE...
//   yw_resgen palette PALETTE.txt OUT.bmp
//   yw_resgen outline PICTURE.bmp OUT.inc
//   yw_resgen text SOURCE.txt OUT.txt
//   yw_resgen loadinfo SOURCE.txt OUT.bin
//
// Each command writes its output atomically and exits 1 with a message on bad input; --help
// says what each one writes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CommandLine.h"
#include "Generators.h"
#include "TextSource.h"

namespace {

// Passed to both ShowHelp and BadUsage, so a change to a command's arguments in main or RunStrip
// has to be repeated here.
const char kUsage[] =
    "usage: yw_resgen COMMAND ...   writes one of the toy's resources from its source\n"
    "  strip PICTURE.bmp LEFT,TOP OUT.flh OUT.flm NAME=VALUE...\n"
    "      the strip header and pixels of an 8-bit indexed bitmap: one entry per NAME=VALUE (a\n"
    "      name of 1 to 15 characters, its per-entry value), every entry showing the picture in a\n"
    "      rectangle whose top-left corner is (LEFT, TOP)\n"
    "  palette PALETTE.txt OUT.bmp\n"
    "      the palette bitmap (1 x 1, 256 colours) of a source of lines \"INDEX RED GREEN BLUE\"\n"
    "  outline PICTURE.bmp OUT.inc\n"
    "      the hit test's outline table: per row, the first and last pixel that is not index 253\n"
    "  text SOURCE.txt OUT.txt\n"
    "      a text resource: the source's lines ended by CR LF, 7-bit ASCII, no NUL\n"
    "  loadinfo SOURCE.txt OUT.bin\n"
    "      the load-info record (RCDATA 1003), one object per line \"CLASS DISPLAY VALUE WORD_A WORD_B\"\n"
    "In palette and load-info sources # starts a comment; a text source is taken as it stands.\n"
    "Each output is written whole or not at all.\n"
    "Exit status: 0 written, 1 a bad source (FILE:LINE and what was expected), 2 bad arguments.\n";

// Splits at the first comma, so "12,34" gives x 12 and y 34. The upper limit of 32767 keeps 32767
// - originX and 32767 - originY from going negative in WriteStrip's size check.
bool ParseOrigin(const std::string& word, int& x, int& y) {
    size_t comma = word.find(',');
    long a, b;
    if (comma == std::string::npos || !ParseInt(word.substr(0, comma), 0, 32767, a) ||
        !ParseInt(word.substr(comma + 1), 0, 32767, b))
        return false;
    // x and y are set only once both halves have parsed, so a false return leaves the caller's
    // values as they were.
    x = int(a);
    y = int(b);
    return true;
}

// Parses all the arguments before calling WriteStrip, so a malformed origin or entry is reported
// before the picture is read.
bool RunStrip(int argc, char** argv, std::string& error) {
    // Seven counts the program name, the command, the picture, the origin, the two outputs and at
    // least one entry, so argv[2] to argv[6] exist from here on.
    if (argc < 7) {
        error = "strip: expected PICTURE.bmp LEFT,TOP OUT.flh OUT.flm NAME=VALUE...";
        return false;
    }
    int x, y;
    if (!ParseOrigin(argv[3], x, y)) {
        error = std::string("strip: expected an origin LEFT,TOP, found \"") + argv[3] + "\"";
        return false;
    }
    std::vector<StripEntrySpec> entries;
    // Entries start at argv[6], after the fixed arguments, and keep their command-line order. Each
    // splits at its first '=', so "ABC=5" gives the name ABC and the value 5.
    for (int i = 6; i < argc; ++i) {
        std::string word = argv[i];
        size_t eq = word.find('=');
        long value;
        // The limit 0x7FFFFFFF fits a 32-bit long as well as unsigned, so the cast below loses
        // nothing.
        if (eq == std::string::npos || !ParseInt(word.substr(eq + 1), 0, 0x7FFFFFFF, value)) {
            error = "strip: expected an entry NAME=VALUE, found \"" + word + "\"";
            return false;
        }
        entries.push_back({word.substr(0, eq), unsigned(value)});
    }
    return WriteStrip(argv[2], x, y, entries, argv[4], argv[5], error);
}

} // namespace

int main(int argc, char** argv) {
    if (AsksForHelp(argc, argv)) return ShowHelp(kUsage);
    // Without a command this is the empty string, which matches no branch below and ends in
    // BadUsage.
    const std::string command = argc > 1 ? argv[1] : "";
    std::string error;
    bool ok;
    // strip takes an open-ended list of entries, so RunStrip checks its count. The other commands
    // need exactly one source and one output, argc 4, and any other count falls through to the
    // usage text.
    if (command == "strip")
        ok = RunStrip(argc, argv, error);
    else if (command == "palette" && argc == 4)
        ok = WritePaletteBitmap(argv[2], argv[3], error);
    else if (command == "outline" && argc == 4)
        ok = WriteOutlineTable(argv[2], argv[3], error);
    else if (command == "text" && argc == 4)
        ok = WriteTextResource(argv[2], argv[3], error);
    else if (command == "loadinfo" && argc == 4)
        ok = WriteLoadInfo(argv[2], argv[3], error);
    else
        return BadUsage(kUsage);
    if (!ok) {
        std::fprintf(stderr, "yw_resgen %s: %s\n", command.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
