// The pieces of the C++ runtime that a toy's code refers to and that the toy carries itself,
// since it is linked without libstdc++ and without exception support (cmake/YwToy.cmake).
//
// A pure virtual function called before its class's constructor has run, or after its
// destructor: libsupc++'s handler would call std::terminate, and that brings in the exception
// runtime and its thread-local state. The trap stops the host at the faulty call instead, where
// a debugger (or the host's crash report) shows it.
extern "C" void __cxa_pure_virtual() { __builtin_trap(); }
