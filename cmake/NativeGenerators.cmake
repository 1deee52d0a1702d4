# The programs the build runs (the generators) and the clips they make come from one build, the
# native one; every other build (cross, sanitize, fuzz) names that build's folder in
# YW_NATIVE_BUILD_DIR and depends on it through targets, never through a path to a file that
# may be stale:
#
#   native build  yw_generators         the generators (yw_resgen, ornamentgen), toyinspect for
#                                       the cross build's tests, and the clips (resources/clips),
#                                       encoded here once per clone; the generators are exported
#                                       to YwGenerators.cmake in its folder
#                 yw_tools              yw_generators, every other program of tools/ and the
#                                       native wumple: what `make` builds natively
#   other builds  yw_native_generators  runs the native build's yw_generators, so that an edited
#                                       generator or clip recipe is rebuilt before it is used;
#                                       the clips are copied from there (resources/clips); the
#                                       generators are imported as native::NAME, depending on it
# Either way YW_RESGEN and YW_ORNAMENTGEN name the generator targets the build runs.
set(YW_GENERATORS yw_resgen ornamentgen)
set(YW_RESGEN yw_resgen)
set(YW_ORNAMENTGEN ornamentgen)
set(YW_NATIVE_BUILD_DIR "" CACHE PATH "The native build, which makes the generators and the clips")
set(yw_generators_export YwGenerators.cmake)

# yw_export_generators(): in the native build, once every program and the clips exist.
function(yw_export_generators)
  if(YW_NATIVE_BUILD_DIR OR YW_CROSS OR YW_UNIT32)
    return()
  endif()
  add_custom_target(yw_generators)
  add_dependencies(yw_generators ${YW_GENERATORS} toyinspect yw_clips)
  export(TARGETS ${YW_GENERATORS} NAMESPACE native:: FILE ${CMAKE_BINARY_DIR}/${yw_generators_export})
  yw_programs_below(${PROJECT_SOURCE_DIR}/tools tools)
  add_custom_target(yw_tools)
  add_dependencies(yw_tools yw_generators ${tools} wumple)
endfunction()

# yw_programs_below(DIR VAR): the executables defined in DIR and the folders below it.
function(yw_programs_below dir var)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    yw_programs_below(${folder} below)
    list(APPEND found ${below})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

if(NOT YW_NATIVE_BUILD_DIR OR YW_UNIT32)
  return() # the native build itself; the unit32 build reads what the cross build made
endif()
if(NOT EXISTS ${YW_NATIVE_BUILD_DIR}/${yw_generators_export})
  message(FATAL_ERROR "This build runs the generators of the native build in ${YW_NATIVE_BUILD_DIR}, "
                      "which is not configured: run `cmake --preset native` first (make does)")
endif()

# One nested build of the native tree at a time (cmake/native-generators.sh): the cross,
# sanitize and fuzz builds, and the tests that build the shipped files again, may ask at once.
# It has job slots of its own.
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
set(YW_GENERATOR_JOBS ${cores} CACHE STRING "Parallel jobs of the native build's generators")
add_custom_target(yw_native_generators
  COMMAND ${PROJECT_SOURCE_DIR}/cmake/native-generators.sh ${CMAKE_COMMAND} ${YW_NATIVE_BUILD_DIR}
          ${YW_GENERATOR_JOBS}
  COMMENT "Generators and clips of the native build (${YW_NATIVE_BUILD_DIR})"
  VERBATIM)

include(${YW_NATIVE_BUILD_DIR}/${yw_generators_export})
foreach(generator IN LISTS YW_GENERATORS)
  add_dependencies(native::${generator} yw_native_generators)
endforeach()
set(YW_RESGEN native::yw_resgen)
set(YW_ORNAMENTGEN native::ornamentgen)
