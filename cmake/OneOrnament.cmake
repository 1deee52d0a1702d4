# The build of one ornament folder, made by scripts/ornament.sh (make ornament NAME=... [FOLDER=...])
# for a folder outside ornaments/: only the folder's generator, its resource compile and the
# toy's link, in a build folder of its own, with the cross toolchain.
#   YW_ONE_ORNAMENT   the ornament folder (its name is the toy's)
#   YW_NATIVE_BUILD_DIR  the native build, whose ornamentgen makes the resources
#   YW_WUMPLE_IMPLIB  the import library of the cross build's Wumple.exe, which the toy imports
#                     the host from
# The toy is written to YW_DIST_DIR as the cross build writes its toys.
if(NOT YW_CROSS OR NOT EXISTS "${YW_ONE_ORNAMENT}/ornament.txt" OR NOT EXISTS "${YW_WUMPLE_IMPLIB}")
  message(FATAL_ERROR "YW_ONE_ORNAMENT: expected the cross toolchain, an ornament folder with an "
                      "ornament.txt and YW_WUMPLE_IMPLIB, found \"${YW_ONE_ORNAMENT}\" and "
                      "\"${YW_WUMPLE_IMPLIB}\"")
endif()
add_subdirectory(host)
add_subdirectory(toydll)
add_library(Wumple SHARED IMPORTED)
set_target_properties(Wumple PROPERTIES IMPORTED_IMPLIB "${YW_WUMPLE_IMPLIB}")
add_subdirectory(ornaments)
