// The platform-neutral part of a guarded call: C++ exceptions escaping a toy.
#include "CallGuard.h"

#include <exception>

#include "CallGuardPlatform.h"

// Guarded calls have two layers: an inner function turns C++ exceptions into text, and
// RunCatchingFaults around it deals with the platform's faults. Either one makes the call return
// false.
void ReportCrashesOutsideGuards(const char* program) { EndOnUnguardedFaults(program); }

bool CallGuardedRaw(void (*call)(void*), void* context, std::string& crash) {
    struct Caught {
        void (*call)(void*);
        void* context;
        std::string thrown;
    } caught{call, context, {}};
    // It captures nothing, so that it converts to a plain function pointer; its state travels
    // through the void pointer.
    auto catching = [](void* c) {
        Caught& self = *static_cast<Caught*>(c);
        try {
            self.call(self.context);
        } catch (const std::exception& e) {
            self.thrown = std::string("a C++ exception: ") + e.what();
        } catch (...) {
            self.thrown = "a C++ exception";
        }
    };
    if (!RunCatchingFaults(catching, &caught, crash)) return false;
    // Both handlers store non-empty text, so an empty string here means that nothing was thrown.
    if (!caught.thrown.empty()) {
        crash = caught.thrown;
        return false;
    }
    return true;
}
