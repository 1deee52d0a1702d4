// The shared root of the host's objects: a list link and the reference-counted smart object.
// XSprite and Host share one XSmartObject as a virtual base, so the most derived class
// constructs and destroys it.
#pragma once

#include <cstdint>

#include "HostApi.h"

class HOST_API XDLink {
public:
    XDLink();
    XDLink* m_next;
    XDLink* m_prev;
};

class HOST_API XSmartObject : public XDLink {
public:
    XSmartObject();
    virtual ~XSmartObject();
    int32_t m_refCount;
};
