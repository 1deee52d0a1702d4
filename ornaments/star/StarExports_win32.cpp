// What the star module exports (the exports themselves: ../shared/OrnamentExports_win32.cpp).
#include "OrnamentExportTable.h"
#include "StarModule.h"

const OrnamentExportTable kOrnamentExports = {
    &star::GetDLLVersion,
    &star::GetLoadInfo,
    &star::GetFilmstrip,
    &star::GetSprite,
};
