# Tests of the toy's resources and the tools that make them. Included by tests/CMakeLists.txt.
if(NOT YW_CROSS)
  add_test(NAME resources.painter_reproduces_art
           COMMAND ${CMAKE_COMMAND} -DPAINTER=$<TARGET_FILE:yw_paint>
                   -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/resources
                   -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/painter_check
                   -P ${CMAKE_CURRENT_LIST_DIR}/resources/check_painter.cmake)
  # Every tool answers --help, and a command line it cannot use, with its usage.
  add_test(NAME resources.tools_answer_help
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/resources/tools_answer_help.py
                   ${YW_TOOLS_DIR} $<TARGET_FILE:wumple>)

  # The unit tests read the generated resources through the resource script; set them up once
  # the test binary exists (it is defined after this file is included).
  function(yw_resources_unit_test_setup)
    if(TARGET yw_unit_tests)
      target_compile_definitions(yw_unit_tests PRIVATE
        YW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" YW_GENERATED_DIR="${YW_GENERATED_DIR}")
      add_dependencies(yw_unit_tests yw_resources)
      target_link_libraries(yw_unit_tests PRIVATE yw_toyinspect_core yw_resgen_core yw_paint_core)
      if(TARGET yw_clips)
        add_dependencies(yw_unit_tests yw_clips) # the resource script names the clips too
      endif()
    endif()
  endfunction()
  cmake_language(DEFER CALL yw_resources_unit_test_setup)
endif()

if(YW_CROSS)
  # toyinspect (built natively) on the shipped toy and on damaged copies of it.
  add_test(NAME resources.toyinspect COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/resources/inspect_toy.py)
  set_tests_properties(resources.toyinspect PROPERTIES ENVIRONMENT
    "YW_TOYINSPECT=${YW_TOOLS_DIR}/toyinspect;YW_DIST_DIR=${YW_DIST_DIR};YW_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endif()

if(YW_CROSS)
  # When the unit tests are also built for Windows, the tree's resource tests read the built toy.
  function(yw_resources_cross_unit_test_setup)
    if(TARGET yw_unit_tests)
      target_compile_definitions(yw_unit_tests PRIVATE YW_DIST_DIR="${YW_DIST_DIR}")
      if(TARGET Yulewood)
        add_dependencies(yw_unit_tests Yulewood)
      endif()
    endif()
  endfunction()
  cmake_language(DEFER CALL yw_resources_cross_unit_test_setup)
endif()
