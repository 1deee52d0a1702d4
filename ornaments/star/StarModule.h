// The star module: the sample ornaments' module functions for the star's sprite, as one
// table. The cross build exports them by name through it (toydll/, Star.def); natively the
// program registers it under the star's path. Its strip shows the first colour and form as
// stored.
#pragma once

#include "ToyExports.h"

extern const ToyExportTable kStarExports;
