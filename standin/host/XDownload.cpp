// XDownload and XSound: binding an object to the module it came from, and asking for sounds.
// The stand-in plays nothing: it appends every request to SoundLog() (TestHooks.h).
#include "XDownload.h"

#include <cstring>

#include "TestHooks.h"

XDownload::XDownload() : m_modulePath{}, m_loadIndex(0), m_libraries(nullptr) {}
XDownload::~XDownload() = default;

void XDownload::DoInitDownload(LoadInfo& info, XLibraryList* libraries) {
    LogHostCall(this, "XDownload::DoInitDownload");
    std::strncpy(m_modulePath, info.m_modulePath, sizeof m_modulePath - 1);
    m_modulePath[sizeof m_modulePath - 1] = '\0';
    m_loadIndex = info.m_loadIndex;
    m_libraries = libraries; // not owned: the module loader keeps the list
}

XSound::XSound() = default;
XSound::~XSound() = default;

DxSHandle XSound::PlaySoundIndex(int32_t index, bool loop, int32_t volume, int32_t pan,
                                 int32_t delay) {
    LogHostCall(this, "XSound::PlaySoundIndex");
    SoundLog().push_back(
        SoundRequest{SoundRequest::kClip, this, index, loop, volume, pan, delay, 0});
    return static_cast<DxSHandle>(SoundLog().size()); // a handle nobody may rely on
}
