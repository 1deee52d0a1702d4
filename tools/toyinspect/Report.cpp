/*
 * Gathers what the checks find and renders it as plain text. The forms of Problem all end in the
 * one that takes a Finding, which alone applies the listing limit. Text puts the plain lines
 * first, then the notes, then the problems, whatever order they were added in.
 */
#include "Report.h"

#include <cstdio>

namespace toyinspect {

std::string Where(const std::string& resource, int64_t offset) {
    return offset == kNoOffset ? resource : resource + ", byte " + std::to_string(offset);
}

std::string Hex(uint32_t value) {
    // The longest result, "0xFFFFFFFF", takes 11 bytes with its NUL.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

void Report::Problem(const std::string& resource, int64_t offset, const std::string& expected,
                     const std::string& found) {
    Problem({Where(resource, offset), "expected " + expected + ", found " + found});
}

void Report::Problem(const std::string& resource, int64_t offset, const std::string& message) {
    Problem({Where(resource, offset), message});
}

// Problems past the limit lose their text but still count, so ProblemCount stays exact.
void Report::Problem(Finding finding) {
    if (m_problems.size() < kMaxListedProblems)
        m_problems.push_back(std::move(finding));
    else
        ++m_unlisted;
}

void Report::Note(const std::string& resource, const std::string& message) { m_notes.push_back({resource, message}); }

std::string Report::Text() const {
    std::string out;
    for (const std::string& line : m_lines) out += line + "\n";
    if (!m_notes.empty()) {
        out += "Notes:\n";
        for (const Finding& n : m_notes) out += "  " + n.where + ": " + n.message + "\n";
    }
    if (m_problems.empty()) {
        out += "No problems found.\n";
    } else {
        // The heading counts unlisted problems too: 1005 found gives "1005 problems:", 1000 of
        // them listed, then "and 5 more, not listed".
        out += std::to_string(ProblemCount()) + (ProblemCount() == 1 ? " problem:\n" : " problems:\n");
        for (const Finding& p : m_problems) out += "  " + p.where + ": " + p.message + "\n";
        if (m_unlisted > 0) out += "  and " + std::to_string(m_unlisted) + " more, not listed\n";
    }
    return out;
}

} // namespace toyinspect
