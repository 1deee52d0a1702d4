// The reference of the load-time benchmark: a toy module with the four exports and nothing
// behind them, compiled and linked as the shipped toys are, with the same entry file. What
// loading it costs is what loading any toy costs at the least.
#include "ToyExports.h"

namespace {

uint32_t GetDLLVersion() { return kToyDllVersion; }

bool GetLoadInfo(pfvector<LoadInfo>&, ELoadType, const char*, XLibraryList* libraries) {
    delete libraries;
    return false;
}

Filmstrip* GetFilmstrip(LoadInfo&, XLibraryList*) { return nullptr; }

XDownload* GetSprite(LoadInfo&, XLibraryList*) { return nullptr; }

} // namespace

extern const ToyExportTable kEmptyToyExports = {&GetDLLVersion, &GetLoadInfo, &GetFilmstrip, &GetSprite};
