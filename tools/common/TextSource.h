// Line-by-line reading of the tools' small text sources, with "FILE:LINE: ..." messages.
#pragma once

#include <string>
#include <vector>

#include "IndexedBitmap.h"

struct SourceLine {
    int number;                     // 1-based line number in the file
    std::vector<std::string> words; // split at blanks; a '#' starts a comment
};

// The non-empty lines of `path`, comments removed.
bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, std::string& error);
// "FILE:LINE: expected EXPECTED, found FOUND"
std::string SourceError(const std::string& path, int line, const std::string& expected, const std::string& found);
// Parses a decimal integer in [low, high]; false when the word is not one.
bool ParseInt(const std::string& word, long low, long high, long& value);
// `s` with ASCII letters in upper case, as resource names are ("Bauble_X1" -> "BAUBLE_X1").
std::string UpperCased(std::string s);

// A palette source: 256 lines "INDEX RED GREEN BLUE", every index exactly once.
bool ReadPaletteSource(const std::string& path, Palette& palette, std::string& error);
