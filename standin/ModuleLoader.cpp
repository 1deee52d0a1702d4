// XDownload::DLLNew: making an object of another module by its path.
//
// Not modelled yet: every request answers null, which is what a caller sees when the module
// cannot be found. The module loader proper replaces this file.
#include "XDownload.h"

XDownload* XDownload::DLLNew(ELoadType, const char*, int32_t) { return nullptr; }
