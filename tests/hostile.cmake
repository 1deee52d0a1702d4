# The stand-in host against hostile files and paths (hostile/test_hostile_files.py): a table of
# rows, each with the exact message and what must be left on the disk; natively with wumple,
# in the cross build with Wumple.exe under Wine (labels scene and wine). Included by
# tests/CMakeLists.txt.
set(hostile_test ${CMAKE_CURRENT_LIST_DIR}/hostile/test_hostile_files.py)
if(YW_CROSS)
  yw_add_test(scene NAME hostile_files
              COMMAND ${YW_PYTHON} ${hostile_test} --host ${YW_DIST_DIR}/Wumple.exe --toys ${YW_DIST_DIR} --wine
              LABELS wine TIMEOUT 900)
else()
  yw_add_test(scene NAME hostile_files COMMAND ${YW_PYTHON} ${hostile_test} --host $<TARGET_FILE:wumple>
              TIMEOUT 300)
endif()
