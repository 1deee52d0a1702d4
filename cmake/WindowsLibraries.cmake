# The libraries the Windows builds link by name, as imported targets, since every name given to
# target_link_libraries must be a target (CMAKE_LINK_LIBRARIES_ONLY_TARGETS):
#   Windows::winmm     waveOut, the clips' output
#   Windows::gdi32     the play window's drawing
#   Windows::comdlg32  the play window's open and save dialogs
#   Windows::psapi     the host's memory gauges
#   Windows::kernel32, Windows::msvcrt  what a toy imports, linked without the default libraries
#   Gcc::supc++, Gcc::gcc  the compiler's pieces a toy links in then (cmake/YwToy.cmake)
# Included by the top CMakeLists.txt in the Windows builds.
foreach(name winmm gdi32 comdlg32 psapi kernel32 msvcrt)
  add_library(Windows::${name} INTERFACE IMPORTED)
  set_target_properties(Windows::${name} PROPERTIES IMPORTED_LIBNAME ${name})
endforeach()
foreach(name supc++ gcc)
  add_library(Gcc::${name} INTERFACE IMPORTED)
  set_target_properties(Gcc::${name} PROPERTIES IMPORTED_LIBNAME ${name})
endforeach()
