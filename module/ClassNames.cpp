// The class-name table: one row per load index. The four record rows share one string.
#include "ClassNames.h"

namespace {
const char kTreeClass[] = "Sprite_Yulewood_X1";
const char kRecordClass[] = "XDownload";
} // namespace

const char* const g_ClassNames[kLoadIndexCount] = {
    kTreeClass,   // 0: the fir tree
    kRecordClass, // 1: plain download record
    kRecordClass, // 2: plain download record
    kRecordClass, // 3: plain download record
    kRecordClass, // 4: plain download record
};
