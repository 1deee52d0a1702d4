/*
 * Turns a text table into per-row spans and tier ends, checking each line as it comes and stopping
 * at the first error. The first word of a line decides its path: a tier list goes to
 * ParseTierEnds, anything else must be the next row, whose words go through ParseSpan. Tier lines
 * may stand anywhere, because the row expected next is simply the count of rows stored so far.
 */
#include "Silhouette.h"

#include <cstring>

#include "TextSource.h"

namespace {

constexpr const char* kMaterials = "gtrfh";

// The shortest word that can pass is g:0-0, five characters. `span` is written only on success.
bool ParseSpan(const std::string& word, int width, SilhouetteSpan& span) {
    if (word.size() < 5 || word[1] != ':' || !std::strchr(kMaterials, word[0])) return false;
    size_t dash = word.find('-', 2);
    if (dash == std::string::npos) return false;
    long first, last;
    if (!ParseInt(word.substr(2, dash - 2), 0, width - 1, first)) return false;
    if (!ParseInt(word.substr(dash + 1), 0, width - 1, last)) return false;
    if (last < first) return false;
    span = SilhouetteSpan{int(first), int(last), word[0]};
    return true;
}

bool ParseTierEnds(const std::string& path, const SourceLine& line, int height, std::vector<int>& out,
                   std::string& error) {
    // A repeated tiers line replaces the earlier list.
    out.clear();
    for (size_t i = 1; i < line.words.size(); ++i) {
        long row;
        // Each row must exceed the one before, so 40 40 is refused.
        if (!ParseInt(line.words[i], 0, height - 1, row) || (!out.empty() && row <= out.back())) {
            error = SourceError(path, line.number, "ascending rows from 0 to " + std::to_string(height - 1),
                                "\"" + line.words[i] + "\"");
            return false;
        }
        out.push_back(int(row));
    }
    return true;
}

} // namespace

bool ReadSilhouette(const std::string& path, int width, int height, Silhouette& out, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    // Cleared only once the file is read; a later error leaves the rows accepted so far in `out`.
    out = Silhouette{};
    out.width = width;
    out.height = height;
    for (const SourceLine& line : lines) {
        const std::string& head = line.words[0];
        if (head == "tiers-left" || head == "tiers-right") {
            if (!ParseTierEnds(path, line, height, head == "tiers-left" ? out.leftTierEnds : out.rightTierEnds, error))
                return false;
            continue;
        }
        long row;
        const long expectedRow = long(out.rows.size());
        // Catches gaps, repeats and disorder alike: after rows 0 and 1 only 2 is accepted.
        if (!ParseInt(head, 0, height - 1, row) || row != expectedRow) {
            error = SourceError(path, line.number, "row " + std::to_string(expectedRow), "\"" + head + "\"");
            return false;
        }
        std::vector<SilhouetteSpan> spans;
        for (size_t i = 1; i < line.words.size(); ++i) {
            SilhouetteSpan span;
            if (!ParseSpan(line.words[i], width, span)) {
                error = SourceError(path, line.number,
                                    "a span M:FIRST-LAST with M one of g t r f h and 0 <= FIRST <= LAST < " +
                                        std::to_string(width),
                                    "\"" + line.words[i] + "\"");
                return false;
            }
            // Neighbours may touch: after g:0-4, t:5-9 is accepted, t:4-9 is not.
            if (!spans.empty() && span.first <= spans.back().last) {
                error = SourceError(path, line.number, "spans left to right, apart", "\"" + line.words[i] + "\"");
                return false;
            }
            spans.push_back(span);
        }
        if (spans.empty()) {
            error = SourceError(path, line.number, "at least one span", "none");
            return false;
        }
        out.rows.push_back(std::move(spans));
    }
    // The loop sees wrong row numbers but not missing last rows, which show only in the count.
    if (int(out.rows.size()) != height) {
        error = path + ": expected " + std::to_string(height) + " rows, found " + std::to_string(out.rows.size());
        return false;
    }
    return true;
}
