// How a message shows text that came from outside (a line of a script or a scene file, a name,
// a path): in double quotes, at most kMostQuoted of its bytes, printable ASCII as it is and
// every other byte as \xNN (a quote or backslash as \" and \\), so that a message is one
// short line whatever the input held: a 5 MB line gives a message of two hundred bytes, a
// control byte cannot reach the terminal. A cut text ends in "..." and says how long it was:
//   "create fir toys/Yule..." (5000012 bytes)
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

constexpr std::size_t kMostQuoted = 120;

inline std::string QuotedInput(const std::string& text, std::size_t most = kMostQuoted) {
    std::string shown = "\"";
    const std::size_t count = text.size() < most ? text.size() : most;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    if (count == text.size()) return shown + "\"";
    return shown + "...\" (" + std::to_string(text.size()) + " bytes)";
}
