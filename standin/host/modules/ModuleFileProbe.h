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

// Checks the file at `path` by its headers and its size alone: it reads the headers (a few KiB
// for any ordinary DLL), not the code and resources behind them, so that looking at a module
// before each load costs the same however large it is. Leaves `imports` empty.
ModuleFileFacts ProbeModuleFile(const std::string& path);
// The DLLs the file at `path` imports from (it reads at most its first 64 MiB), for saying
// which one is missing when a load failed; empty when the file cannot be read.
std::vector<std::string> ModuleFileImports(const std::string& path);
// The checks and the import names for bytes already in memory; `fileSize` is the size of the
// whole file, of which `bytes` may be the start.
ModuleFileFacts ProbeModuleBytes(const std::vector<unsigned char>& bytes, unsigned long long fileSize);
