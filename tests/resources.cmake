# Tests of the toy's resources and the tools that make them. Included by tests/CMakeLists.txt.
if(NOT YW_CROSS)
  add_test(NAME resources.painter_reproduces_art
           COMMAND ${CMAKE_COMMAND} -DPAINTER=$<TARGET_FILE:yw_paint>
                   -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/resources
                   -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/painter_check
                   -P ${CMAKE_CURRENT_LIST_DIR}/resources/check_painter.cmake)
endif()
