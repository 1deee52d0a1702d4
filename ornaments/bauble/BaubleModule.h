// The bauble module: the sample ornaments' module functions for the bauble's sprite, as one
// table. The cross build exports them by name through it (toydll/, Bauble.def); natively the
// program registers it under the bauble's path. Its strip shows the first colour as stored.
#pragma once

#include "ToyExports.h"

extern const ToyExportTable kBaubleExports;
