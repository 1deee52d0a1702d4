// The bauble ornament sprite.
#include "BaubleSprite.h"

#include "Filmstrip.h"
#include "OrnamentStrip.h"

Sprite_Bauble_X1::Sprite_Bauble_X1() : m_variantA(0), m_variantB(0)
{
    SetAdjValue(kAdjKindCode, kKindBauble);
}

Sprite_Bauble_X1::~Sprite_Bauble_X1() = default;

void Sprite_Bauble_X1::InitToyExtraCode(bool fresh, Host* host)
{
    ToySprite::InitToyExtraCode(fresh, host);
    SetAdjValue(kAdjKindCode, kKindBauble);
    ShowVariant();
}

void Sprite_Bauble_X1::SetVariantA(int32_t value)
{
    m_variantA = value;
    ShowVariant();
}

int32_t Sprite_Bauble_X1::GetVariantA() const
{
    return m_variantA;
}

void Sprite_Bauble_X1::SetVariantB(int32_t value)
{
    m_variantB = value;
}

int32_t Sprite_Bauble_X1::GetVariantB() const
{
    return m_variantB;
}

BaubleLook Sprite_Bauble_X1::Look() const
{
    return BaubleLook{ColourOfVariant(m_variantA)};
}

void Sprite_Bauble_X1::ShowVariant()
{
    if (m_filmstrip == nullptr)
        return;
    const BaubleLook look = Look();
    RepaintOrnamentStrip(*m_filmstrip, kBaubleShape, &look);
}
