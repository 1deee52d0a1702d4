# The cross toolchain with the posix thread model, for the 32-bit unit suite only: GoogleTest
# 1.12 needs std::mutex, which the win32 thread model's library lacks. Linked with -static, so
# the test binary imports nothing but KERNEL32.dll and msvcrt.dll. The shipped files keep the
# win32 model (mingw-i686.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
