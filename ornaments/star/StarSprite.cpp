// The star ornament sprite.
#include "StarSprite.h"

#include "Filmstrip.h"
#include "OrnamentStrip.h"
#include "OrnamentVariantStore.h"

namespace {
// The star's entries in the instance-data store begin with this name.
constexpr const char* kStoreName = "Star";
} // namespace

Sprite_Star_X1::Sprite_Star_X1() : m_variantA(0), m_variantB(0), m_shownCoinFlip(0)
{
    SetAdjValue(kAdjKindCode, kKindStar);
}

Sprite_Star_X1::~Sprite_Star_X1()
{
    StoreOrnamentVariantsOnDestroy(*this, kStoreName, {m_variantA, m_variantB});
}

void Sprite_Star_X1::FixRects(bool force)
{
    // The tree writes m_coinFlip directly, so the star looks for a change once a frame.
    if (m_coinFlip != m_shownCoinFlip)
        ShowVariants();
    ToySprite::FixRects(force);
}

void Sprite_Star_X1::InitToyExtraCode(bool fresh, Host* host)
{
    ToySprite::InitToyExtraCode(fresh, host);
    SetAdjValue(kAdjKindCode, kKindStar);
    if (!fresh) // back from a saved scene: it looks as it did when the scene was saved
        ReadStoredOrnamentVariants(*this, kStoreName, m_variantA, m_variantB);
    ShowVariants();
}

void Sprite_Star_X1::SetVariantA(int32_t value)
{
    m_variantA = value;
    ShowVariants();
}

int32_t Sprite_Star_X1::GetVariantA() const
{
    return m_variantA;
}

void Sprite_Star_X1::SetVariantB(int32_t value)
{
    m_variantB = value;
    ShowVariants();
}

int32_t Sprite_Star_X1::GetVariantB() const
{
    return m_variantB;
}

StarLook Sprite_Star_X1::Look() const
{
    return StarLook{ColourOfVariant(m_variantA), FormOfVariant(m_variantB), m_coinFlip != 0};
}

void Sprite_Star_X1::ShowVariants()
{
    m_shownCoinFlip = m_coinFlip;
    if (m_filmstrip == nullptr)
        return;
    const StarLook look = Look();
    RepaintOrnamentStrip(*m_filmstrip, kStarShape, &look);
}
