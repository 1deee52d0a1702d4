# The unit suite in 32 bits: the project configured again, as a build of its own (YW_UNIT32,
# build/cross/unit32), with the posix-thread cross toolchain; the same folders and lists as
# the native suite (tests/unit.cmake), with the native host model. Built once this build has
# generated its files and built the toys (the resource tests read them), and only when asked
# for (the target yw_unit32: make test builds it, make does not); its test cases are found and
# run under Wine, each a test of this build (unit.Suite.Name, labels unit and wine), in a Wine
# prefix the suite keeps. Included by tests/CMakeLists.txt in the cross build.
include(ExternalProject)
set(unit32_dir ${CMAKE_BINARY_DIR}/unit32)
ExternalProject_Add(yw_unit32
  EXCLUDE_FROM_ALL ON
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${unit32_dir}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686-posix.cmake
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DYW_UNIT32=ON
             -DYW_GENERATED_DIR=${YW_GENERATED_DIR}
             -DYW_DIST_DIR=${YW_DIST_DIR}
  # Built by this build's make ($(MAKE)), so that it takes its jobs from the same pool.
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)
# What the suite reads: the tree's outline table and resources, the clips, the ornaments'
# resources (the linked toys' tables are loaded from them), the built toys.
set(ornament_targets "")
foreach(name IN LISTS YW_ORNAMENTS)
  list(APPEND ornament_targets yw_ornament_${name}_files ${name})
endforeach()
add_dependencies(yw_unit32 yw_outline_table yw_resources yw_clips Yulewood ${ornament_targets})
# The suite's tests, as its build found them (it names the file: tests/unit.cmake); before
# that build a single failing test says how to build it.
set(unit32_tests ${unit32_dir}/yw_unit32_tests.cmake)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/unit32_tests.cmake CONTENT [[
include("@unit32_tests@" OPTIONAL RESULT_VARIABLE found)
if(NOT found)
  add_test(unit.32bit_suite_NOT_BUILT "@CMAKE_COMMAND@" -E echo
           "the 32-bit unit suite is not built: make test, or cmake --build --preset cross --target yw_unit32")
  set_tests_properties(unit.32bit_suite_NOT_BUILT PROPERTIES WILL_FAIL ON LABELS "unit;wine")
endif()
]] @ONLY)
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/unit32_tests.cmake)
