// What a toy must offer to be hung on the tree: kind code 62 (one variant value) or 64 (two),
// four variant operations right after the ToySprite table, and two members the tree writes.
#pragma once

#include <cstdint>

#include "ToySprite.h"

enum EOrnamentKind : int32_t {
    kKindBauble = 62, // one variant value
    kKindTree = 63,
    kKindStar = 64, // two variant values
};

class OrnamentToy : public ToySprite {
public:
    virtual void SetVariantA(int32_t value) = 0;
    virtual int32_t GetVariantA() const = 0;
    virtual void SetVariantB(int32_t value) = 0;
    virtual int32_t GetVariantB() const = 0;

    uint8_t m_hangingStarted = 0; // the tree has started this hanging's swing
    int32_t m_coinFlip = 0;       // written by the tree when it re-creates a kind-64 ornament
};
