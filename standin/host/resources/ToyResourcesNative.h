// Stand-in host, native build: a toy's resources held in memory, as the native build has no
// module files to read them from. A test makes a table by hand, or loads the one a resource
// script names (module/Yulewood.rc) from the files the build generated, so the native readers
// see the very bytes that the cross build puts into the toy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ModuleResources {
    struct Entry {
        std::string type; // upper case, or "#10" for a numeric type
        std::string name; // upper case, or "#1003" for a numeric id
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> entries;

    // Names and types are stored upper-cased, as the resource compiler stores them.
    void Add(const std::string& type, const std::string& name, std::vector<uint8_t> bytes);
    // Upper- and lower-case names find the same entry; null when there is none.
    const Entry* Find(const std::string& type, const std::string& name) const;
};

// Loads every file resource of a resource script: lines "NAME TYPE \"FILE\"" (TYPE RCDATA is
// stored as "#10", numeric names as "#N"), each FILE looked for in `fileDirs` in order. Other
// statements (the string table, LANGUAGE, comments) are skipped. False, with `error` naming the
// script line, when a line cannot be read or a file is missing.
bool LoadResourceScript(const std::string& scriptPath, const std::vector<std::string>& fileDirs, ModuleResources& out,
                        std::string& error);
