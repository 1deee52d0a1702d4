# The ornament generator's unit tests run in the native suite: it links ornamentgen's library
# and writes its PNG fixtures with stb_image_write. Included by tests/CMakeLists.txt; set up
# once the test binary exists (it is defined after this file is included).
if(NOT YW_CROSS)
  function(yw_ornaments_unit_test_setup)
    if(TARGET yw_unit_tests AND TARGET yw_ornamentgen_core)
      target_link_libraries(yw_unit_tests PRIVATE yw_ornamentgen_core)
      yw_use_stb(yw_unit_tests)
    endif()
  endfunction()
  cmake_language(DEFER CALL yw_ornaments_unit_test_setup)
endif()
