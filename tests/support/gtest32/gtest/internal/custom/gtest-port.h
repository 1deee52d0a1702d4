// GoogleTest's platform hook, for its own build in the 32-bit unit suite (tests/unit.cmake),
// which builds GoogleTest without its thread support (GTEST_IS_THREADSAFE=0). Its Windows
// death tests hold their pipe, event and process handles in AutoHandle, which GoogleTest
// defines only together with that support; this is the same small owner of a handle.
#ifndef GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_
#define GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_

#if defined(_WIN32) && defined(GTEST_IS_THREADSAFE) && !GTEST_IS_THREADSAFE
#include <windows.h>

namespace testing {
namespace internal {

class AutoHandle {
public:
    typedef void* Handle;
    AutoHandle() : handle_(INVALID_HANDLE_VALUE) {}
    explicit AutoHandle(Handle handle) : handle_(handle) {}
    ~AutoHandle() { Reset(); }
    AutoHandle(const AutoHandle&) = delete;
    AutoHandle& operator=(const AutoHandle&) = delete;

    Handle Get() const { return handle_; }
    void Reset() { Reset(INVALID_HANDLE_VALUE); }
    // Closes the handle held (when it is one that can be closed) and holds the one given.
    void Reset(Handle handle) {
        if (handle == handle_) return;
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
        handle_ = handle;
    }

private:
    Handle handle_;
};

} // namespace internal
} // namespace testing
#endif

#endif // GOOGLETEST_INCLUDE_GTEST_INTERNAL_CUSTOM_GTEST_PORT_H_
