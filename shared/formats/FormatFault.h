// What a decoder found wrong with a resource: where (a byte offset into the resource, or none
// when the fault is the resource as a whole, such as its size), what it expected there and
// what it found. toyinspect reports it as it stands; the stand-in host only refuses the
// resource.
#pragma once

#include <cstdint>
#include <string>

struct FormatFault {
    static constexpr int64_t kWhole = -1; // the fault is not at one byte

    int64_t offset = kWhole;
    std::string expected;
    std::string found;

    // "byte 12: expected ..., found ..." or "expected ..., found ...".
    std::string Text() const {
        return (offset == kWhole ? std::string() : "byte " + std::to_string(offset) + ": ") + "expected " + expected +
               ", found " + found;
    }
};
