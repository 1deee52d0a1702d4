// Stand-in host: calling into a toy so that a crash inside the call is reported in words
// instead of ending the host.
//
//   std::string crash;
//   if (!CallGuarded([&] { sprite = getSprite(info, libraries); }, crash))
//       out << "crashed in GetSprite (" << crash << ")";
//
// A crash is a processor fault inside the call: an access violation, an illegal or privileged
// instruction, an integer division by zero, a stack overflow (Windows: a structured
// exception, caught by a vectored handler; natively: SIGSEGV, SIGBUS, SIGILL, SIGFPE). The
// call is abandoned where it faulted: what it had allocated stays allocated and objects it was
// building stay half built, so the caller must not use them. A C++ exception that escapes the
// call is reported too. Calls are not nested: a guarded call made inside another is made
// unguarded.
#pragma once

#include <string>
#include <type_traits>

// A processor fault outside any guarded call (on Windows: inside the system's module loader,
// say) ends the program at once with "PROGRAM: crashed outside any call into a toy (...)" on
// its error output and exit status 3, instead of the system's crash dialog or debugger. What
// was written before it is flushed first. Natively the system's own report of the signal
// stands.
void ReportCrashesOutsideGuards(const char* program);

// Runs call(context); true when it returned. False when it crashed or threw, with `crash`
// saying what happened ("an access violation reading address 0x00000010").
bool CallGuardedRaw(void (*call)(void*), void* context, std::string& crash);

template <class Call>
bool CallGuarded(Call&& call, std::string& crash) {
    using Callable = std::remove_reference_t<Call>;
    auto trampoline = [](void* context) { (*static_cast<Callable*>(context))(); };
    return CallGuardedRaw(trampoline, const_cast<void*>(static_cast<const void*>(&call)), crash);
}
