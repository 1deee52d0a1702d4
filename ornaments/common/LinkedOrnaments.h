// The ornaments linked into the native programs: one row per folder of ornaments/, made by the
// build (${YW_GENERATED_DIR}/ornaments/LinkedOrnaments.cpp). Each is registered under the path
// its file has in a host's toy folder, with the resources its generated script names.
#pragma once

#include <cstddef>

#include "ToyExports.h"

struct LinkedOrnament {
    const char* path;              // "toys/NAME.toy"
    const ToyExportTable* exports; // kNAMEExports of its NAME_design.cpp
    const char* script;            // its generated resource script, under the generated folder
    const char* files;             // the folder of the files it names, under the generated folder
};

extern const LinkedOrnament kLinkedOrnaments[];
extern const size_t kLinkedOrnamentCount;
