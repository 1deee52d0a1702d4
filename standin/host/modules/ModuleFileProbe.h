// Stand-in host: why a file cannot be a toy module, in words, before Windows is asked to load
// it (Windows itself answers with bare error numbers, and Wine's loader may crash on a file
// that Windows would refuse).
//
// A toy module is a 32-bit Windows DLL whose whole structure, as far as a loader relies on it,
// is sound: its headers, its section table against the file, its alignments and the data
// directories the loader reads (formats/PeFormat.h, whose words the problem is).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ModuleFileFacts {
    std::string problem;              // empty when the file can be handed to the loader
    std::vector<std::string> imports; // the DLLs it imports from, as its import table names them
    uint32_t imageSize = 0;           // the address space it asks for (SizeOfImage)
};

// The largest file looked at: a toy is well under a MiB.
constexpr uint64_t kMaxModuleFileBytes = 64ull << 20;

// Reads the regular file at `path` (at most kMaxModuleFileBytes) and checks it.
ModuleFileFacts ProbeModuleFile(const std::string& path);
// The checks for the bytes of a whole file.
ModuleFileFacts ProbeModuleBytes(const std::vector<uint8_t>& bytes);
