// Stand-in host: why a file cannot be a toy module, in words, before Windows is asked to load
// it (Windows itself answers with bare error numbers).
//
// A toy module is a 32-bit Windows DLL: an "MZ" header whose e_lfanew (offset 60) points at
// "PE\0\0", a file header for machine 0x14C (i386) with the DLL flag (0x2000), a PE32 optional
// header (magic 0x10B), and every section's raw data inside the file.
#pragma once

#include <string>
#include <vector>

struct ModuleFileFacts {
    std::string problem;              // empty when the file looks like a loadable toy module
    std::vector<std::string> imports; // the DLLs it imports from, as its import table names them
};

// Reads the file at `path` (at most its first 64 MiB).
ModuleFileFacts ProbeModuleFile(const std::string& path);
// The same for bytes already in memory; `fileSize` is the size of the whole file.
ModuleFileFacts ProbeModuleBytes(const std::vector<unsigned char>& bytes, unsigned long long fileSize);
