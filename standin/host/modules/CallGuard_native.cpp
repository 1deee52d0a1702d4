// Catching a fault inside a toy's call natively: SIGSEGV, SIGBUS, SIGILL and SIGFPE handlers
// for the length of the call jump back to where it began.
#include <csetjmp>
#include <csignal>
#include <cstdio>

#include "CallGuardPlatform.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

struct Guard {
    bool active = false;
    sigjmp_buf resume;
    int signal = 0;
    void* address = nullptr;
};

Guard g_guard;

void OnFault(int signal, siginfo_t* info, void*) {
    g_guard.signal = signal;
    g_guard.address = info ? info->si_addr : nullptr;
    siglongjmp(g_guard.resume, 1);
}

} // namespace

// The shell reports a signal that ends a native program well enough.
void EndOnUnguardedFaults(const char*) {}

namespace {

std::string Describe(const Guard& guard) {
    char text[96];
    switch (guard.signal) {
    case SIGSEGV:
    case SIGBUS: std::snprintf(text, sizeof text, "an access violation at address %p", guard.address); return text;
    case SIGFPE: return "a division by zero";
    case SIGILL: return "an illegal instruction";
    default: return "a processor fault";
    }
}

} // namespace

bool RunCatchingFaults(void (*call)(void*), void* context, std::string& fault) {
    if (g_guard.active) {
        call(context);
        return true;
    }
    struct sigaction mine {};
    mine.sa_sigaction = &OnFault;
    mine.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&mine.sa_mask);
    struct sigaction before[kSignalCount];
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &mine, &before[i]);
    bool returned = true;
    if (sigsetjmp(g_guard.resume, 1) == 0) {
        g_guard.active = true;
        call(context);
    } else {
        returned = false;
        fault = Describe(g_guard);
    }
    g_guard.active = false;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &before[i], nullptr);
    return returned;
}
