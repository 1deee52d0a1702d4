// The bauble ornament (kind 62): variant A picks its colour. Variant B is kept as given but
// not shown, since a kind 62 ornament has only one variant value.
#pragma once

#include <cstdint>

#include "BaubleArt.h"
#include "OrnamentToy.h"

class Sprite_Bauble_X1 : public OrnamentToy {
public:
    // The class name its module lists in the load-info record and the resources.
    static constexpr const char* kClassName = "Sprite_Bauble_X1";

    Sprite_Bauble_X1();
    ~Sprite_Bauble_X1() override;

    void InitToyExtraCode(bool fresh, Host* host) override;

    void SetVariantA(int32_t value) override;
    int32_t GetVariantA() const override;
    void SetVariantB(int32_t value) override;
    int32_t GetVariantB() const override;

    // The look its variant values give.
    BaubleLook Look() const;

private:
    // Repaints the sprite's strip, when it has one, to show the current variant.
    void ShowVariant();

    int32_t m_variantA;
    int32_t m_variantB;
};
