// The module's random numbers: the classic C-library sequence from state 1.
#include <gtest/gtest.h>

#include "ModuleRandom.h"

namespace {

TEST(ModuleRandomTest, DrawsTheClassicSequenceFromItsStart) {
    // The first values of the C library generator of this form, started at 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    ModuleRandRestart();
    EXPECT_EQ(ModuleRandState(), 1u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ModuleRand(), expected[i]) << "value " << i;
}

TEST(ModuleRandomTest, StateIsVisibleAndRestartGoesBackToOne) {
    ModuleRandRestart();
    ModuleRand();
    EXPECT_EQ(ModuleRandState(), 2745024u); // 1 * 214013 + 2531011
    ModuleRand();
    ModuleRandRestart();
    EXPECT_EQ(ModuleRandState(), 1u);
    EXPECT_EQ(ModuleRand(), 41);
}

} // namespace
