// The text of a key of the host's instance-data store, made by a toy without the C runtime's
// formatted printing (which would bring locale and stdio into the toy): words and signed
// decimal numbers appended into a fixed 64-byte buffer. What does not fit is cut off, as
// snprintf would cut it: at most 63 characters and always a NUL after them.
#pragma once

#include <cstddef>
#include <cstdint>

class KeyText {
public:
    static constexpr std::size_t kSize = 64;

    KeyText() { text[0] = '\0'; }

    KeyText& Append(const char* words) {
        while (*words != '\0' && length < kSize - 1) text[length++] = *words++;
        text[length] = '\0';
        return *this;
    }

    KeyText& AppendDecimal(int32_t value) {
        // Digits from the lowest up, of the magnitude taken in 32 unsigned bits, so that the
        // most negative value has one too.
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        char digits[11];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) digits[count++] = '-';
        while (count > 0 && length < kSize - 1) text[length++] = digits[--count];
        text[length] = '\0';
        return *this;
    }

    char text[kSize];
    std::size_t length = 0;
};
