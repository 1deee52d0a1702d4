// What toyinspect found: problems (the toy is faulty) and notes (worth knowing), each saying
// where (resource and byte offset) and, for problems, what was expected and what was found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/FormatFault.h"

namespace toyinspect {

constexpr int64_t kNoOffset = FormatFault::kWhole;
// Problems kept and listed; any more are only counted, so that a file made of faults cannot
// fill the memory with its report.
constexpr size_t kMaxListedProblems = 1000;

struct Finding {
    std::string where;   // "FLH YULEWOOD_X1, byte 4" or "file, byte 60"
    std::string message; // "expected 101, found 100"
};

class Report {
public:
    void Problem(const std::string& resource, int64_t offset, const std::string& expected, const std::string& found);
    void Problem(const std::string& resource, int64_t offset, const std::string& message);
    void Problem(const std::string& resource, const FormatFault& fault) {
        Problem(resource, fault.offset, fault.expected, fault.found);
    }
    void Problem(Finding finding);
    void Note(const std::string& resource, const std::string& message);
    void Line(const std::string& text) { m_lines.push_back(text); }

    // The problems listed (at most kMaxListedProblems), and how many were found in all.
    const std::vector<Finding>& Problems() const { return m_problems; }
    size_t ProblemCount() const { return m_problems.size() + m_unlisted; }
    const std::vector<Finding>& Notes() const { return m_notes; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The whole report in plain words, as toyinspect prints it.
    std::string Text() const;

private:
    std::vector<Finding> m_problems;
    size_t m_unlisted = 0;
    std::vector<Finding> m_notes;
    std::vector<std::string> m_lines;
};

std::string Where(const std::string& resource, int64_t offset);
std::string Hex(uint32_t value);

} // namespace toyinspect
