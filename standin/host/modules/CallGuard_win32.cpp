// Catching a fault inside a toy's call on Windows (and Wine): a vectored exception handler
// sees the fault first, points the faulting thread at a resume function on its own stack, and
// that function jumps back to where the call began. The chain of structured exception frames
// is put back as it was before the call, since the frames the toy pushed are gone.
#include <windows.h>

#include <cstdio>

#include "CallGuardPlatform.h"

namespace {

struct Guard {
    bool active = false;
    void* resume[5] = {}; // __builtin_setjmp buffer
    DWORD code = 0;
    ULONG_PTR access = 0; // 0 read, 1 write, 8 execute (access violations)
    ULONG_PTR address = 0;
    bool hasAddress = false;
};

Guard g_guard;

bool IsFault(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW: return true;
    default: return false;
    }
}

// The head of the thread's chain of structured exception frames, at fs:[0] (NT_TIB's first
// field). Read directly: NtCurrentTeb() draws a false -Warray-bounds from GCC 12.
void* ExceptionChain() {
    void* head;
    asm volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void SetExceptionChain(void* head) { asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

[[noreturn]] void ResumeAfterFault() { __builtin_longjmp(g_guard.resume, 1); }

LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (!g_guard.active || !IsFault(record->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
    g_guard.active = false;
    g_guard.code = record->ExceptionCode;
    g_guard.hasAddress = record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2;
    if (g_guard.hasAddress) {
        g_guard.access = record->ExceptionInformation[0];
        g_guard.address = record->ExceptionInformation[1];
    }
    // Continue on the faulting stack, well below anything the fault touched.
    CONTEXT* context = info->ContextRecord;
    context->Esp = (context->Esp - 512) & ~static_cast<DWORD>(15);
    context->Eip = reinterpret_cast<DWORD>(&ResumeAfterFault);
    return EXCEPTION_CONTINUE_EXECUTION;
}

std::string Describe(const Guard& guard) {
    char text[96];
    switch (guard.code) {
    case EXCEPTION_ACCESS_VIOLATION:
        if (!guard.hasAddress) return "an access violation";
        std::snprintf(text, sizeof text, "an access violation %s address 0x%08lX",
                      guard.access == 1   ? "writing"
                      : guard.access == 8 ? "executing"
                                          : "reading",
                      static_cast<unsigned long>(guard.address));
        return text;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return "a division by zero";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "an illegal instruction";
    case EXCEPTION_PRIV_INSTRUCTION: return "a privileged instruction";
    case EXCEPTION_STACK_OVERFLOW: return "a stack overflow";
    default:
        std::snprintf(text, sizeof text, "a processor fault (exception 0x%08lX)",
                      static_cast<unsigned long>(guard.code));
        return text;
    }
}

const char* g_program = "";

LONG WINAPI OnUnguardedFault(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    Guard seen;
    seen.code = record->ExceptionCode;
    seen.hasAddress = record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2;
    if (seen.hasAddress) {
        seen.access = record->ExceptionInformation[0];
        seen.address = record->ExceptionInformation[1];
    }
    std::fflush(nullptr);
    std::fprintf(stderr, "%s: crashed outside any call into a toy (%s)\n", g_program, Describe(seen).c_str());
    std::fflush(stderr);
    // Ended here and now: a fault inside the loader may leave its lock taken, so nothing that
    // waits for it (DLL detach notices) may run.
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

void EndOnUnguardedFaults(const char* program) {
    g_program = program;
    SetUnhandledExceptionFilter(&OnUnguardedFault);
}

bool RunCatchingFaults(void (*call)(void*), void* context, std::string& fault) {
    static const PVOID handler = AddVectoredExceptionHandler(1, &OnException);
    if (handler == nullptr || g_guard.active) {
        call(context);
        return true;
    }
    void* const chain = ExceptionChain();
    if (__builtin_setjmp(g_guard.resume) == 0) {
        g_guard.active = true;
        call(context);
        g_guard.active = false;
        return true;
    }
    SetExceptionChain(chain);
    fault = Describe(g_guard);
    return false;
}
