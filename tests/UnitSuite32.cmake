# The unit suite in 32 bits (tests/unit32/CMakeLists.txt): configured and built as a project of
# its own with the posix-thread cross toolchain once this cross build has generated its files
# and built the toy (the resource tests read it), then run under Wine as one CTest test.
# Included by tests/CMakeLists.txt in the cross build.
if(NOT (TARGET Yulewood AND TARGET yw_outline_table))
  return()
endif()
include(ExternalProject)
set(unit32_dir ${CMAKE_BINARY_DIR}/unit32)
ExternalProject_Add(yw_unit32
  SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/unit32
  BINARY_DIR ${unit32_dir}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686-posix.cmake
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DYW_ROOT=${CMAKE_SOURCE_DIR}
             -DYW_GENERATED_DIR=${YW_GENERATED_DIR}
             -DYW_DIST_DIR=${YW_DIST_DIR}
  # $(MAKE) shares the outer make's job slots (the presets use the Makefile generator).
  BUILD_COMMAND $(MAKE) -C ${unit32_dir} yw_unit_tests
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)
add_dependencies(yw_unit32 yw_outline_table yw_resources Yulewood)
# The generated files the suite reads: the clips, and the ornaments' resources (their modules'
# in-memory tables are loaded from them).
foreach(target yw_clips yw_ornament_bauble_resources yw_ornament_star_resources Bauble Star)
  if(TARGET ${target})
    add_dependencies(yw_unit32 ${target})
  endif()
endforeach()
add_test(NAME wine.unit_suite_32 COMMAND ${YW_RUN_IN_WINE} ${unit32_dir}/yw_unit_tests.exe --gtest_brief=1)
set_tests_properties(wine.unit_suite_32 PROPERTIES TIMEOUT 600)
