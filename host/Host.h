// Host: something that holds sprites and handles clicks. The scene's areas are hosts, and so
// is every AlpoSprite. Shares the virtual base XSmartObject with XSprite.
#pragma once

#include "SmartObject.h"

class HOST_API Host : public virtual XSmartObject {
public:
    Host();
    // One pass of click handling; the first slot of this part's table.
    virtual void RunClicks() = 0;
    ~Host() override;
};
