// The generators of yw_resgen, one per resource format. Each reads its sources, writes its output
// file (atomically) and returns false with a message saying what is wrong and where.
#pragma once

#include <string>
#include <vector>

// One strip entry: the name the host looks it up by and its per-entry value (offset 32).
struct StripEntrySpec {
    std::string name;
    unsigned value;
};

// FLH header and FLM pixels of one strip, from an 8-bit indexed bitmap.
bool WriteStrip(const std::string& picturePath, int originX, int originY, const std::vector<StripEntrySpec>& entries,
                const std::string& flhPath, const std::string& flmPath, std::string& error);
// The palette bitmap: a 1 x 1 picture carrying the palette source's 256 colours.
bool WritePaletteBitmap(const std::string& palettePath, const std::string& outPath, std::string& error);
// The outline rows of a picture: for each row, { left, right } of its non-transparent pixels.
bool WriteOutlineTable(const std::string& picturePath, const std::string& outPath, std::string& error);
// A text resource: the source's lines joined with CR LF (every line ended), 7-bit ASCII, no NUL.
bool WriteTextResource(const std::string& sourcePath, const std::string& outPath, std::string& error);
// The load-info record: a count, then per source line one 72-byte record.
bool WriteLoadInfo(const std::string& sourcePath, const std::string& outPath, std::string& error);
