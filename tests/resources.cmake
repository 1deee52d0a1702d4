# Tests of the toys' resources and the tools that make them. Included by tests/CMakeLists.txt.
if(YW_CROSS)
  # toyinspect (built natively) on the shipped tree toy and on damaged copies of it; on the
  # sample ornaments, which any toy must pass too.
  yw_add_test(pe NAME toyinspect.Yulewood
              COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/resources/inspect_toy.py
              ENVIRONMENT "YW_TOYINSPECT=${YW_TOOLS_DIR}/toyinspect" ${YW_TEST_ENVIRONMENT})
  foreach(toy Bauble Star)
    yw_add_test(pe NAME toyinspect.${toy}
                COMMAND ${YW_TOOLS_DIR}/toyinspect --no-previews ${YW_DIST_DIR}/${toy}.toy)
  endforeach()
else()
  yw_add_test(unit NAME painter_reproduces_art
              COMMAND ${CMAKE_COMMAND} -DPAINTER=$<TARGET_FILE:yw_paint>
                      -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/resources
                      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/painter_check
                      -P ${CMAKE_CURRENT_LIST_DIR}/resources/check_painter.cmake)
  # Every tool and script answers --help, and a command line it cannot use, with its usage.
  yw_add_test(unit NAME tools_answer_help
              COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/resources/tools_answer_help.py
                      ${YW_TOOLS_DIR} $<TARGET_FILE:wumple> ${CMAKE_SOURCE_DIR})
  # The ornament folders as the build sees them, in a copy of the repository: folders that
  # cannot be ornaments named, the kit's message last in a failed build, stale toys removed.
  if(NOT YW_SANITIZE)
    yw_add_test(unit NAME kit_folders
                COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/build/kit_folders.py ${CMAKE_SOURCE_DIR}
                        ${YW_TOOLS_DIR} ${CMAKE_BINARY_DIR}
                TIMEOUT 1500)
  endif()
endif()
