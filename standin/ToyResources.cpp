// Reading a toy's resources: the library list and the three readers toys rely on.
//
// For now the stand-in reads no resources at all: the readers answer "none" (false, null),
// which toys must handle anyway. The real readers replace this file.
#include "BannerAble.h"
#include "XDownload.h"

#include <cstring>

XLibraryList::XLibraryList(const ModuleResources* module, const char* modulePath)
    : m_module(module), m_modulePath{} {
    if (modulePath) std::strncpy(m_modulePath, modulePath, sizeof m_modulePath - 1);
}

XLibraryList::~XLibraryList() = default;

bool XDownload::GetDefaultLoadInfoFromDLL(pfvector<LoadInfo>&, ELoadType, const char*,
                                          XLibraryList*) {
    return false;
}

Filmstrip* XDownload::GetFilmstripFromDLL(const char*, XLibraryList*) { return nullptr; }

bool BannerAble::GetBannerDataFromFile(pfvector<Banner>&, const char*, XLibraryList*) {
    return false;
}
