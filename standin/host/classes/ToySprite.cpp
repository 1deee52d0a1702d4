// ToySprite: the base of every toy's sprite class.
#include "ToySprite.h"

#include "TestHooks.h"

// The grab and drop handlers log their own name and then run the ScriptSprite version, so a grab
// leaves two log entries, derived first, and stops the sprite.
ToySprite::ToySprite() = default;
ToySprite::~ToySprite() = default;

bool ToySprite::GetIsToyz() const { return true; }

void ToySprite::RunClicksGrabbed(const char* script) {
    LogHostCall(this, "ToySprite::RunClicksGrabbed");
    ScriptSprite::RunClicksGrabbed(script);
}

void ToySprite::RunClicksDropped(const char* script, const char* target) {
    LogHostCall(this, "ToySprite::RunClicksDropped");
    ScriptSprite::RunClicksDropped(script, target);
}

void ToySprite::InitToy(bool fresh, Host* host) {
    LogHostCall(this, "ToySprite::InitToy");
    // A null host keeps the one already set. The assignment comes first so that the extra code
    // finds it in m_host.
    if (host) m_host = host;
    InitToyExtraCode(fresh, host);
}

void ToySprite::InitToyExtraCode(bool, Host*) { LogHostCall(this, "ToySprite::InitToyExtraCode"); }
