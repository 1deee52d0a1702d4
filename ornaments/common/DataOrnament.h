// The one generic ornament sprite: an OrnamentToy whose looks come from its module's design
// and strip (OrnamentDesign.h). Every ornament made from pictures is a DataOrnament.
//
// Variant values come back unchanged from their getters; a free ornament keeps them across a
// saved scene (OrnamentVariantStore.h). The tree writes m_coinFlip behind the sprite's back
// when it re-creates a kind 64 ornament, so the sprite looks for a change once a frame.
#pragma once

#include <cstdint>

#include "OrnamentDesign.h"
#include "OrnamentToy.h"

class DataOrnament : public OrnamentToy {
public:
    explicit DataOrnament(const OrnamentDesign& design);
    ~DataOrnament() override;

    void FixRects(bool force) override;
    void InitToyExtraCode(bool fresh, Host* host) override;

    void SetVariantA(int32_t value) override;
    int32_t GetVariantA() const override;
    void SetVariantB(int32_t value) override;
    int32_t GetVariantB() const override;

    const OrnamentDesign& Design() const { return m_design; }
    // The look its variant values and the coin flip give (OrnamentDesign.h), and the ramp.
    int32_t LookIndex() const;
    int32_t RampIndex() const;

protected:
    // Copies the current look into the pictures the host plays, when the sprite has a strip.
    // Not virtual: the sprite's table is the contract's, ToySprite's and the four variant
    // operations, and nothing after them.
    void ShowLook();

private:
    const OrnamentDesign& m_design;
    int32_t m_variantA;
    int32_t m_variantB;
    int32_t m_shownCoinFlip; // the coin flip the strip was last shown with
};

// Which of `count` choices value `value` picks: ((value mod count) + count) mod count.
int32_t ChoiceOfValue(int32_t value, int32_t count);
