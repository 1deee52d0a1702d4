// XDownload and XSound: binding an object to the module it came from, and asking for sounds.
// Every request goes to SoundLog() (TestHooks.h); a clip request is also looked up in the
// toy's own clips and played from there (ToyClips.h).
#include "XDownload.h"

#include <cstring>

#include "TestHooks.h"
#include "ToyClips.h"
#include "XSprite.h"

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

DxSHandle XSound::PlaySoundIndex(int32_t index, bool loop, int32_t volume, int32_t pan, int32_t delay) {
    LogHostCall(this, "XSound::PlaySoundIndex");
    LogSound(SoundRequest{SoundRequest::kClip, this, index, loop, volume, pan, delay, 0});
    const auto* sprite = dynamic_cast<const XSprite*>(this);
    PlayToyClip(this, sprite ? sprite->m_instanceId : 0, index, volume, pan);
    static uint32_t handles = 0;
    return static_cast<DxSHandle>(++handles & 0x7FFFFFFFu); // a handle nobody may rely on
}
