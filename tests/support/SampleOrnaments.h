// The export tables of the two sample ornaments, ornaments/Bauble and ornaments/Star: each is
// defined by the design the build generates from the folder (NAME_design.cpp).
#pragma once

#include "ToyExports.h"

extern const ToyExportTable kBaubleExports;
extern const ToyExportTable kStarExports;
