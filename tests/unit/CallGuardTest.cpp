// The guard around calls into a toy (CallGuard.h): a fault or an exception inside the call is
// said in words and the host goes on; the guard holds for call after call, faulted or not;
// natively, a fault outside any guarded call is still the program's own.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "CallGuard.h"

#if !defined(_WIN32)
#include <csignal>
#include <unistd.h>
#endif

namespace {

void WriteNowhere() {
    static volatile uintptr_t nowhere = 16; // read at run time, so the compiler cannot see it
    *reinterpret_cast<volatile int*>(nowhere) = 1;
}

struct Row {
    const char* name;
    void (*call)();
    bool returns;
    const char* says; // the crash's words begin so
};

const Row kRows[] = {
    {"#0: returns", [] {}, true, ""},
    {"#1: writes to address 16", &WriteNowhere, false, "an access violation"},
    {"#2: throws", [] { throw std::runtime_error("no pictures"); }, false, "a C++ exception: no pictures"},
    {"#3: throws something else", [] { throw 7; }, false, "a C++ exception"},
};

TEST(CallGuardTest, AFaultOrAnExceptionInTheCallIsSaidAndTheGuardHoldsForTheNext) {
    for (int round = 0; round < 3; ++round)
        for (const Row& row : kRows) {
            std::string crash;
            EXPECT_EQ(CallGuarded([&] { row.call(); }, crash), row.returns) << row.name << " round " << round;
            EXPECT_EQ(crash.rfind(row.says, 0), 0u) << row.name << " round " << round << ": " << crash;
            EXPECT_EQ(crash.empty(), row.returns) << row.name;
        }
}

TEST(CallGuardTest, ACallInsideAGuardedCallIsTheOuterCallsFault) {
    std::string outer, inner;
    bool innerReturned = true;
    EXPECT_FALSE(CallGuarded(
        [&] {
            innerReturned = CallGuarded([] {}, inner);
            CallGuarded([] { WriteNowhere(); }, inner);
        },
        outer));
    EXPECT_TRUE(innerReturned);
    EXPECT_EQ(outer.rfind("an access violation", 0), 0u) << outer;
    std::string after;
    EXPECT_FALSE(CallGuarded([] { WriteNowhere(); }, after)) << "the guard holds after an abandoned nested call";
}

#if !defined(_WIN32)
// What the program had for a fault before any guarded call: says so and ends with status 7.
void ProgramsOwnHandler(int) {
    const char text[] = "the program's own handler\n";
    (void)!write(2, text, sizeof text - 1);
    _exit(7);
}

// Sets the program's own handler, then makes a guarded call (the guard's handlers go in
// place), then faults outside it.
void FaultOutsideAfterAGuardedCall(void (*fault)()) {
    std::signal(SIGSEGV, &ProgramsOwnHandler);
    std::string crash;
    if (CallGuarded([] { WriteNowhere(); }, crash)) _exit(1); // not caught: not the fault tested
    fault();
    _exit(0);
}

TEST(CallGuardDeathTest, AFaultOutsideAnyGuardedCallGoesToTheHandlingBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FaultOutsideAfterAGuardedCall(&WriteNowhere), testing::ExitedWithCode(7), "the program's own handler")
        << "a fault";
    EXPECT_EXIT(FaultOutsideAfterAGuardedCall([] { raise(SIGSEGV); }), testing::ExitedWithCode(7),
                "the program's own handler")
        << "a signal sent";
}
#endif

} // namespace
