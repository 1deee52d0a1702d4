// ToySprite: a sprite that a toy module offers. The host calls InitToy once after making it.
#pragma once

#include "AlpoSprite.h"

class HOST_API ToySprite : public AlpoSprite {
public:
    ToySprite();
    ~ToySprite() override;

    bool GetIsToyz() const override;
    void RunClicksGrabbed(const char* script) override;
    void RunClicksDropped(const char* script, const char* target) override;
    // Sets the toy up in area `host`, then calls InitToyExtraCode with the same arguments.
    virtual void InitToy(bool fresh, Host* host);
    // The toy's own part of the setting up.
    virtual void InitToyExtraCode(bool fresh, Host* host);
};
