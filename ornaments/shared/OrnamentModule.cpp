// The parts of a sample ornament module that do not depend on its sprite class.
#include "OrnamentModule.h"

bool ListOrnamentLoadInfo(pfvector<LoadInfo>& list, ELoadType type, const char* text,
                          XLibraryList* libraries)
{
    // The host reads the module's load-info record (RCDATA 1003); the list is ours to delete.
    const bool listed = XDownload::GetDefaultLoadInfoFromDLL(list, type, text, libraries);
    delete libraries;
    return listed;
}

Filmstrip* ReadOrnamentFilmstrip(const char* className, LoadInfo& info,
                                 XLibraryList* libraries)
{
    if (info.m_loadIndex != 0)
        return nullptr;
    return XDownload::GetFilmstripFromDLL(className, libraries);
}
