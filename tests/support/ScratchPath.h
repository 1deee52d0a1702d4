// A path in the temporary folder that no other test, and no other run of the suite at the same
// time (other builds, other checkouts), uses: the test's name and a number drawn per path.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>

inline std::string ScratchPath(const std::string& suffix) {
    static std::mt19937 draw{std::random_device{}()};
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return ::testing::TempDir() + "yw-" + (test ? test->name() : "test") + "-" + std::to_string(draw()) + suffix;
}
