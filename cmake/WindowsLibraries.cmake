# The Windows system libraries the stand-in links, as imported targets, since every name given
# to target_link_libraries must be a target (CMAKE_LINK_LIBRARIES_ONLY_TARGETS):
#   Windows::winmm     waveOut, the clips' output
#   Windows::gdi32     the play window's drawing
#   Windows::comdlg32  the play window's open and save dialogs
# Included by the top CMakeLists.txt in the Windows builds.
foreach(name winmm gdi32 comdlg32)
  add_library(Windows::${name} INTERFACE IMPORTED)
  set_target_properties(Windows::${name} PROPERTIES IMPORTED_LIBNAME ${name})
endforeach()
