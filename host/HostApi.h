// The one export macro of the host interface.
//
// Toys import the host's classes, globals and allocator from Wumple.exe; the stand-in host
// (which builds Wumple.exe) exports them; the native build links everything statically, so
// the macro is empty there. Define WUMPLE_HOST_BUILD when compiling the stand-in host.
#pragma once

#if defined(_WIN32)
#if defined(WUMPLE_HOST_BUILD)
#define HOST_API __declspec(dllexport)
#else
#define HOST_API __declspec(dllimport)
#endif
#else
#define HOST_API
#endif
