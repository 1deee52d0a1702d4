// Windows: msvcrt's heap walked block by block, the process's private bytes and handle count,
// the number a new handle gets, and the lowest free TLS slot (TlsAlloc hands out the lowest, so
// a DLL that takes one at load and never gives it back moves it up).
#include "ProcessGauges.h"

// psapi.dll's names, which Windows has had since NT 4 (kernel32's K32 ones came with 7).
#define PSAPI_VERSION 1
#include <windows.h>
#include <malloc.h>
#include <psapi.h>

ProcessGauges ReadProcessGauges() {
    ProcessGauges gauges;
    _HEAPINFO block{};
    while (_heapwalk(&block) == _HEAPOK)
        if (block._useflag == _USEDENTRY) gauges.heapInUseBytes += block._size;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        gauges.memoryBytes = counters.PagefileUsage;
    DWORD handles = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &handles) && handles > 0) gauges.handles = handles;
    if (HANDLE fresh = CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        gauges.handleSlot = reinterpret_cast<uintptr_t>(fresh) / 4; // handle values step by 4
        CloseHandle(fresh);
    }
    const DWORD slot = TlsAlloc();
    if (slot != TLS_OUT_OF_INDEXES) {
        gauges.tlsIndex = slot;
        TlsFree(slot);
    }
    return gauges;
}
