// The parts of an ornament module made from pictures that do not depend on its design.
#include "DataOrnamentModule.h"

#include "XDownload.h"

bool ListOrnamentLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text, XLibraryList* libraries) {
    // The host reads the module's load-info record (RCDATA 1003); the list is ours to delete.
    const bool listed = XDownload::GetDefaultLoadInfoFromDLL(list, type, text, libraries);
    delete libraries;
    return listed;
}

Filmstrip* ReadOrnamentFilmstrip(const OrnamentDesign& design, LoadInfo& info, XLibraryList* libraries) {
    if (info.m_loadIndex != 0) return nullptr;
    return XDownload::GetFilmstripFromDLL(design.className, libraries);
}
