// The tools' answer to a request for help and to a bad command line. Every tool keeps one
// usage text, which says what it does, its arguments and options, and its exit statuses:
// asked for it (--help or -h, alone), it prints the text to standard output and exits 0; given
// a command line it cannot use, it prints the text to standard error and exits 2.
#pragma once

#include <cstdio>
#include <cstring>

constexpr int kExitBadUsage = 2;

inline bool AsksForHelp(int argc, char** argv) {
    return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

inline int ShowHelp(const char* usage) {
    std::fputs(usage, stdout);
    return 0;
}

inline int BadUsage(const char* usage) {
    std::fputs(usage, stderr);
    return kExitBadUsage;
}
