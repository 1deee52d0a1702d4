// The four functions one ornament module exports. Every ornament module of the cross build
// defines its own table, in a cross-only file of its folder (e.g. BaubleExports_win32.cpp);
// the exports all ornaments share (OrnamentExports_win32.cpp) forward to it.
#pragma once

#include "ToyExports.h"

struct OrnamentExportTable {
    GetDLLVersionFn version;
    GetLoadInfoFn loadInfo;
    GetFilmstripFn filmstrip;
    GetSpriteFn sprite;
};

// This module's table; exactly one per module.
extern const OrnamentExportTable kOrnamentExports;
