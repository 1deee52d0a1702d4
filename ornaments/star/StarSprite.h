// The star ornament (kind 64): variant A picks its colour, variant B its form, and the tree's
// coin flip (m_coinFlip, written behind the sprite's back when the tree re-creates it) mirrors
// it.
#pragma once

#include <cstdint>

#include "OrnamentToy.h"
#include "StarArt.h"

class Sprite_Star_X1 : public OrnamentToy {
public:
    // The class name its module lists in the load-info record and the resources.
    static constexpr const char* kClassName = "Sprite_Star_X1";

    Sprite_Star_X1();
    ~Sprite_Star_X1() override;

    void FixRects(bool force) override;
    void InitToyExtraCode(bool fresh, Host* host) override;

    void SetVariantA(int32_t value) override;
    int32_t GetVariantA() const override;
    void SetVariantB(int32_t value) override;
    int32_t GetVariantB() const override;

    // The look its variant values and the coin flip give.
    StarLook Look() const;

private:
    // Repaints the sprite's strip, when it has one, to show the current look.
    void ShowVariants();

    int32_t m_variantA;
    int32_t m_variantB;
    int32_t m_shownCoinFlip; // the coin flip the strip was last painted with
};
