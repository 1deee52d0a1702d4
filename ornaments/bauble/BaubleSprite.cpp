// The bauble ornament sprite.
#include "BaubleSprite.h"

#include "Filmstrip.h"
#include "OrnamentStrip.h"
#include "OrnamentVariantStore.h"

namespace {
// The bauble's entries in the instance-data store begin with this name.
constexpr const char* kStoreName = "Bauble";
} // namespace

Sprite_Bauble_X1::Sprite_Bauble_X1() : m_variantA(0), m_variantB(0)
{
    SetAdjValue(kAdjKindCode, kKindBauble);
}

Sprite_Bauble_X1::~Sprite_Bauble_X1()
{
    StoreOrnamentVariantsOnDestroy(*this, kStoreName, {m_variantA, m_variantB});
}

void Sprite_Bauble_X1::InitToyExtraCode(bool fresh, Host* host)
{
    ToySprite::InitToyExtraCode(fresh, host);
    SetAdjValue(kAdjKindCode, kKindBauble);
    if (!fresh) // back from a saved scene: it looks as it did when the scene was saved
        ReadStoredOrnamentVariants(*this, kStoreName, m_variantA, m_variantB);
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
