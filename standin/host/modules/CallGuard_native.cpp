// Catching a fault inside a toy's call natively: SIGSEGV, SIGBUS, SIGILL and SIGFPE handlers
// jump back to where the call began. They are put in place at the first guarded call and stay
// (a script makes a few calls into toys for every line, and four handlers set and put back
// around each call were most of what a line cost); a fault outside any call puts back the
// handling there was before and takes the fault again under it.
#include <csetjmp>
#include <csignal>
#include <cstdio>

#include "CallGuardPlatform.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

struct Guard {
    bool active = false;
    bool installed = false;
    sigjmp_buf resume;
    int signal = 0;
    void* address = nullptr;
    struct sigaction before[kSignalCount];
};

Guard g_guard;

void PutBackTheHandlingBefore() {
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_guard.before[i], nullptr);
    g_guard.installed = false;
}

void OnFault(int signal, siginfo_t* info, void*) {
    if (!g_guard.active) {
        // Not in a toy: the program's own fault, for the handling it had before. A fault
        // happens again when the handler returns; a signal someone sent is sent again.
        PutBackTheHandlingBefore();
        if (!info || info->si_code <= 0) raise(signal);
        return;
    }
    g_guard.signal = signal;
    g_guard.address = info ? info->si_addr : nullptr;
    siglongjmp(g_guard.resume, 1);
}

void InstallHandlers() {
    struct sigaction mine {};
    mine.sa_sigaction = &OnFault;
    mine.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&mine.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &mine, &g_guard.before[i]);
    g_guard.installed = true;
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
    if (!g_guard.installed) InstallHandlers();
    bool returned = true;
    if (sigsetjmp(g_guard.resume, 1) == 0) {
        g_guard.active = true;
        call(context);
    } else {
        returned = false;
        fault = Describe(g_guard);
    }
    g_guard.active = false;
    return returned;
}
