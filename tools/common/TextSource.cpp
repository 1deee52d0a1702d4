/*
 * Reads small text files into numbered lists of words and builds a palette from them.
 * ReadPaletteSource takes its lines from ReadSourceLines, turns each word into a number with
 * ParseInt and reports a bad line through SourceError, using the number counted while reading.
 * Reading stops at the first error.
 */
#include "TextSource.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "FileBytes.h"

bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, std::string& error) {
    Bytes bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
    lines.clear();
    std::string text(bytes.begin(), bytes.end());
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment-only lines count too, so the numbers match the file.
        ++number;
        // The cut is made even inside a word: "12#x" leaves "12".
        size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        SourceLine line{number, {}};
        std::string w;
        while (words >> w) line.words.push_back(w);
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return true;
}

std::string SourceError(const std::string& path, int line, const std::string& expected, const std::string& found) {
    return path + ":" + std::to_string(line) + ": expected " + expected + ", found " + found;
}

bool ParseInt(const std::string& word, long low, long high, long& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    // The whole word must be used up, so "12a" fails. On overflow strtol returns the extreme long
    // values, which narrower limits reject.
    if (*end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

bool ReadPaletteSource(const std::string& path, Palette& palette, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    bool seen[256] = {};
    for (const SourceLine& line : lines) {
        long v[4];
        if (line.words.size() != 4) {
            error =
                SourceError(path, line.number, "INDEX RED GREEN BLUE", std::to_string(line.words.size()) + " words");
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            if (!ParseInt(line.words[i], 0, 255, v[i])) {
                error = SourceError(path, line.number, "a number from 0 to 255", "\"" + line.words[i] + "\"");
                return false;
            }
        }
        // ParseInt has held v[0] to 0 to 255, so it can index both arrays.
        if (seen[v[0]]) {
            error = SourceError(path, line.number, "each index once", "index " + std::to_string(v[0]) + " again");
            return false;
        }
        seen[v[0]] = true;
        // Written line by line, so a later error leaves the palette partly changed.
        palette[v[0]] = Rgb{uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3])};
    }
    for (int i = 0; i < 256; ++i) {
        if (!seen[i]) {
            error = path + ": expected all 256 entries, found no line for index " + std::to_string(i);
            return false;
        }
    }
    return true;
}

std::string UpperCased(std::string s) {
    // toupper is undefined for a negative char, hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
