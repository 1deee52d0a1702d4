// The generic ornament sprite (DataOrnament.h).
#include "DataOrnament.h"

#include <cstddef>

#include "Filmstrip.h"
#include "OrnamentVariantStore.h"

int32_t ChoiceOfValue(int32_t value, int32_t count) {
    if (count <= 1) return 0;
    const int32_t choice = value % count;
    return choice < 0 ? choice + count : choice;
}

DataOrnament::DataOrnament(const OrnamentDesign& design)
    : m_design(design),
      m_variantA(0),
      m_variantB(0),
      m_shownCoinFlip(0) {
    SetAdjValue(kAdjKindCode, m_design.kind);
}

DataOrnament::~DataOrnament() { StoreOrnamentVariantsOnDestroy(*this, m_design.storeName, {m_variantA, m_variantB}); }

void DataOrnament::FixRects(bool force) {
    if (m_design.mirrorOnCoinFlip && m_coinFlip != m_shownCoinFlip) ShowLook();
    ToySprite::FixRects(force);
}

void DataOrnament::InitToyExtraCode(bool fresh, Host* host) {
    ToySprite::InitToyExtraCode(fresh, host);
    SetAdjValue(kAdjKindCode, m_design.kind);
    if (!fresh) // back from a saved scene: it looks as it did when the scene was saved
        ReadStoredOrnamentVariants(*this, m_design.storeName, m_variantA, m_variantB);
    ShowLook();
}

void DataOrnament::SetVariantA(int32_t value) {
    m_variantA = value;
    ShowLook();
}

int32_t DataOrnament::GetVariantA() const { return m_variantA; }

void DataOrnament::SetVariantB(int32_t value) {
    m_variantB = value;
    ShowLook();
}

int32_t DataOrnament::GetVariantB() const { return m_variantB; }

int32_t DataOrnament::LookIndex() const {
    int32_t picture = 0;
    if (m_design.variantA == VariantChoice::kPicture)
        picture = ChoiceOfValue(m_variantA, m_design.pictureCount);
    else if (m_design.variantB == VariantChoice::kPicture)
        picture = ChoiceOfValue(m_variantB, m_design.pictureCount);
    if (!m_design.mirrorOnCoinFlip) return picture;
    return picture * 2 + (m_coinFlip != 0 ? 1 : 0);
}

int32_t DataOrnament::RampIndex() const {
    if (m_design.variantA == VariantChoice::kColour) return ChoiceOfValue(m_variantA, m_design.colourCount);
    if (m_design.variantB == VariantChoice::kColour) return ChoiceOfValue(m_variantB, m_design.colourCount);
    return 0;
}

void DataOrnament::ShowLook() {
    m_shownCoinFlip = m_coinFlip;
    if (m_filmstrip == nullptr) return;
    const size_t frames = static_cast<size_t>(m_design.framesPerLook);
    const size_t first = frames * (1 + static_cast<size_t>(LookIndex()));
    std::vector<FilmPicture>& pictures = m_filmstrip->m_pictures;
    if (pictures.size() < first + frames) return; // a strip that is not the design's: leave it as the host made it
    // Every picture of the design's strip has one size. A look in its own colours is shown by
    // sharing the look's pixels; one in other colours is written over the shown picture's
    // pixels, which the host makes the sprite's own at the first write.
    for (size_t i = 0; i < frames; ++i)
        if (pictures[first + i].m_pixels.size() != pictures[i].m_pixels.size()) return; // not the design's strip either
    const int32_t shades = m_design.shadeCount;
    const uint8_t shift = static_cast<uint8_t>(RampIndex() * shades);
    for (size_t i = 0; i < frames; ++i) {
        const FilmPicture& look = pictures[first + i];
        FilmPicture& shown = pictures[i];
        shown.m_width = look.m_width;
        shown.m_height = look.m_height;
        if (shift == 0 || look.m_pixels.empty()) {
            shown.m_pixels = look.m_pixels;
            continue;
        }
        uint8_t* pixels = shown.m_pixels.WritableData();
        const uint8_t* from = look.m_pixels.data();
        for (size_t at = 0; at < look.m_pixels.size(); ++at)
            pixels[at] = from[at] < shades ? static_cast<uint8_t>(from[at] + shift) : from[at];
    }
}
