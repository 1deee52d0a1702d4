// The library entry point. The module wants no thread notifications. With this toolchain
// every DLL has a TLS directory, so the opt-out itself fails; the load goes on regardless.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}
