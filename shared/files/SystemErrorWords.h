// An operating system's error code in words: a caller's own table first, for the codes whose
// system text would mislead in its context (reading or saving), then the system's own text.
#pragma once

#include <cstddef>
#include <string>

struct ErrorWords {
    int code;
    const char* text;
};

// The system's text for `code` (strerror, or FormatMessage on Windows), without a closing
// full stop; "Windows error N" where the system has none. SystemErrorWords_<os>.cpp.
std::string SystemErrorText(int code);

template <std::size_t N>
std::string DescribeErrorCode(int code, const ErrorWords (&table)[N]) {
    for (const ErrorWords& w : table)
        if (w.code == code) return w.text;
    return SystemErrorText(code);
}
