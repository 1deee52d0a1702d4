// What the bauble module exports (the exports themselves: ../shared/OrnamentExports_win32.cpp).
#include "BaubleModule.h"
#include "OrnamentExportTable.h"

const OrnamentExportTable kOrnamentExports = {
    &bauble::GetDLLVersion,
    &bauble::GetLoadInfo,
    &bauble::GetFilmstrip,
    &bauble::GetSprite,
};
