// The suite's own process stays on the thread it started with. Under Wine, a thread that is
// still starting when its process exits can take the whole process down with a segmentation
// fault after every test has passed; so what the tests use from the test framework (traces,
// caught failures) must not start one. GoogleTest's Windows build does, unless it is
// built without its thread support (tests/unit.cmake).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "ThreadCount.h"

namespace {

TEST(SuiteThreadsTest, ATraceStartsNoThread) {
    const std::size_t before = ProcessThreadCount();
    ASSERT_GT(before, 0u) << "the threads of the process cannot be counted here";
    {
        SCOPED_TRACE("a trace of the test's own");
        EXPECT_EQ(ProcessThreadCount(), before) << "the trace started a thread";
    }
    EXPECT_EQ(ProcessThreadCount(), before) << "a thread was left behind by the trace";
}

TEST(SuiteThreadsTest, ACaughtFailureStartsNoThread) {
    const std::size_t before = ProcessThreadCount();
    ASSERT_GT(before, 0u) << "the threads of the process cannot be counted here";
    EXPECT_NONFATAL_FAILURE(ADD_FAILURE() << "expected", "expected");
    EXPECT_EQ(ProcessThreadCount(), before) << "catching the failure started a thread";
}

} // namespace
