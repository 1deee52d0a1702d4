// The generic ornament sprite: which look its variant values and the coin flip give, and how
// it copies and recolours that look into the pictures the host plays. The strip is made here:
// F = 2 pictures per look, each picture 2 x 1 pixels whose indices tell look and frame apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DataOrnament.h"
#include "Filmstrip.h"
#include "StandinTest.h"

namespace {

using DataOrnamentTest = StandinTest;

// Two ramps of 3 shades (slots 0..5), two pictures, mirrored on the coin flip: looks
// 0 (picture 0), 1 (picture 0 mirrored), 2 (picture 1), 3 (picture 1 mirrored).
constexpr OrnamentDesign kDesign = {
    "Sprite_Test_X1", "Test", 64, VariantChoice::kColour, VariantChoice::kPicture, 2, 3, 2, true, 2,
};

// Look k, frame f: pixel 0 is shade f of ramp 0, pixel 1 is 10 + k (not a ramp slot).
Filmstrip* MakeStrip() {
    auto* strip = new Filmstrip();
    for (int look = -1; look < 4; ++look) // -1: the shown pictures, as the host builds them
        for (int frame = 0; frame < 2; ++frame)
            strip->m_pictures.push_back(FilmPicture{2, 1, {uint8_t(frame), uint8_t(10 + (look < 0 ? 0 : look))}});
    return strip;
}

std::vector<uint8_t> Shown(const DataOrnament& toy, int frame) {
    const SharedBytes& pixels = toy.m_filmstrip->m_pictures[frame].m_pixels;
    return {pixels.begin(), pixels.end()};
}

TEST_F(DataOrnamentTest, VariantValuesPickTheLookAndTheRamp) {
    const struct {
        int32_t a, b, coin;
        int32_t look, ramp;
    } rows[] = {
        {0, 0, 0, 0, 0},  // #0: the first look, the first ramp
        {1, 0, 0, 0, 1},  // #1: variant A picks the ramp
        {2, 0, 0, 0, 0},  // #2: ... modulo the two ramps
        {-1, 0, 0, 0, 1}, // #3: a negative value picks from the end
        {0, 1, 0, 2, 0},  // #4: variant B picks the picture
        {0, -3, 0, 2, 0}, // #5: -3 mod 2 is 1
        {0, 1, -1, 3, 0}, // #6: the coin flip mirrors it
        {1, 4, -1, 1, 1}, // #7: all three at once
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        DataOrnament toy(kDesign);
        toy.m_filmstrip = MakeStrip();
        toy.m_coinFlip = rows[i].coin;
        toy.SetVariantA(rows[i].a);
        toy.SetVariantB(rows[i].b);
        EXPECT_EQ(toy.GetVariantA(), rows[i].a) << "#" << i;
        EXPECT_EQ(toy.GetVariantB(), rows[i].b) << "#" << i;
        EXPECT_EQ(toy.LookIndex(), rows[i].look) << "#" << i;
        EXPECT_EQ(toy.RampIndex(), rows[i].ramp) << "#" << i;
        for (int frame = 0; frame < 2; ++frame)
            EXPECT_EQ(Shown(toy, frame),
                      (std::vector<uint8_t>{uint8_t(frame + 3 * rows[i].ramp), uint8_t(10 + rows[i].look)}))
                << "#" << i << " frame " << frame;
        // The look pictures themselves stay as the module carries them.
        EXPECT_EQ(toy.m_filmstrip->m_pictures[2 + 2 * 3 + 1].m_pixels, (SharedBytes{1, 13})) << "#" << i;
    }
}

TEST_F(DataOrnamentTest, ACoinFlipWrittenBehindItsBackShowsByTheNextFrame) {
    DataOrnament toy(kDesign);
    toy.m_filmstrip = MakeStrip();
    toy.SetVariantB(1);
    ASSERT_EQ(Shown(toy, 0)[1], 12);
    toy.m_coinFlip = -1; // as the tree writes it when it re-creates a kind 64 ornament
    toy.FixRects(false);
    EXPECT_EQ(Shown(toy, 0)[1], 13);
    toy.m_coinFlip = 0;
    toy.FixRects(false);
    EXPECT_EQ(Shown(toy, 0)[1], 12);
}

TEST_F(DataOrnamentTest, AStripThatIsNotTheDesignsIsLeftAlone) {
    DataOrnament toy(kDesign);
    toy.m_filmstrip = new Filmstrip();
    toy.m_filmstrip->m_pictures.push_back(FilmPicture{2, 1, {7, 8}});
    toy.SetVariantA(1);
    EXPECT_EQ(Shown(toy, 0), (std::vector<uint8_t>{7, 8}));
    DataOrnament bare(kDesign); // no strip at all
    bare.SetVariantB(1);
    EXPECT_EQ(bare.GetVariantB(), 1);
}

} // namespace
