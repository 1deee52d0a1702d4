// BannerAble: a sprite that can show a one-line banner, read from its module's banner record.
#pragma once

#include <cstdint>

#include "HostTypes.h"

// One banner line: its text and the fifteen host fields that follow it.
struct Banner {
    char m_text[256];
    char m_fields[15][16];
};

class HOST_API BannerAble {
public:
    BannerAble();
    virtual ~BannerAble();
    // Fills `banners` from the banner record named after `className`; false when there is none.
    virtual bool GetBannerDataFromFile(pfvector<Banner>& banners, const char* className, XLibraryList* libraries);
};
