// The system's own words for a Windows error code.
#include <windows.h>

#include "SystemErrorWords.h"

// Asks FormatMessageA for the system's message and strips the line break, full stops and spaces
// that end it; a failed lookup returns length 0, leaves no words and gives "Windows error N"
// instead.
std::string SystemErrorText(int code) {
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    std::string words(text, length);
    while (!words.empty() &&
           (words.back() == '\n' || words.back() == '\r' || words.back() == '.' || words.back() == ' '))
        words.pop_back();
    return words.empty() ? "Windows error " + std::to_string(code) : words;
}
