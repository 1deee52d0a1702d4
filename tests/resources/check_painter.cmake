# Runs the painter into a scratch folder and compares its pictures with the committed art, byte
# for byte, so the source art and the painter never drift apart.
#   cmake -DPAINTER=... -DSOURCE_DIR=<resources> -DWORK_DIR=... -P check_painter.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${PAINTER} ${SOURCE_DIR}/tree_silhouette.txt ${SOURCE_DIR}/palette.txt
          ${WORK_DIR}/Yulewood_X1.bmp ${WORK_DIR}/Yulewood_X1_away.bmp
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the painter failed (${rc})")
endif()
foreach(picture Yulewood_X1.bmp Yulewood_X1_away.bmp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${picture} ${SOURCE_DIR}/${picture}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${picture}: the painter's picture differs from resources/${picture}; "
                        "repaint with yw_paint and commit the pictures with the change")
  endif()
endforeach()
