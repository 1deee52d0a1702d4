// An ornament toy of the tests: kind 62 or 64, variant values that come back unchanged, and
// counts of how often the tree read them.
#pragma once

#include "OrnamentToy.h"

class TestOrnament : public OrnamentToy {
public:
    explicit TestOrnament(int32_t kind = kKindBauble, int width = 16, int height = 16) {
        SetAdjValue(kAdjKindCode, kind);
        m_rect = XRect{0, 0, width, height};
    }

    void SetVariantA(int32_t value) override { m_variantA = value; }
    int32_t GetVariantA() const override {
        ++m_readsA;
        return m_variantA;
    }
    void SetVariantB(int32_t value) override { m_variantB = value; }
    int32_t GetVariantB() const override {
        ++m_readsB;
        return m_variantB;
    }

    int32_t m_variantA = 0;
    int32_t m_variantB = 0;
    mutable int m_readsA = 0;
    mutable int m_readsB = 0;
};
