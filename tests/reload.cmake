# Reloading toys (standin/app/ToyReload.h) over and over, and what Windows' loader does with a
# toy file that is loaded, freed and loaded again. Included by tests/CMakeLists.txt.
#   unit.reload_soak   natively: 500 reloads of the bauble beside a decorated tree (the toys are
#                      linked in, so this is the scene kept and opened again, not a DLL)
#   wine.reload_soak   the same under Wine: 500 DLLs loaded from fresh copies and unloaded; the
#                      heap, handles and TLS indexes of the first and last 50 reloads compared
#   wine.reload_soak_tree  the same for the tree's own module: the tree comes back 500 times
#                      with its four ornaments
#   wine.loader_check  Wumple.exe --loader-check on every shipped toy
if(YW_CROSS)
  yw_add_test(wine NAME reload_soak
              COMMAND ${CMAKE_CURRENT_LIST_DIR}/reload/in_toy_folder.sh ${YW_DIST_DIR}
                      ${YW_RUN_IN_WINE} ${YW_DIST_DIR}/Wumple.exe --reload-soak toys/Bauble.toy 500
              TIMEOUT 600)
  yw_add_test(wine NAME reload_soak_tree
              COMMAND ${CMAKE_CURRENT_LIST_DIR}/reload/in_toy_folder.sh ${YW_DIST_DIR}
                      ${YW_RUN_IN_WINE} ${YW_DIST_DIR}/Wumple.exe --reload-soak toys/Yulewood.toy 500
              TIMEOUT 600)
  yw_add_test(wine NAME loader_check
              COMMAND bash -c "cd '${YW_DIST_DIR}' && '${YW_RUN_IN_WINE}' ./Wumple.exe --loader-check *.toy"
              TIMEOUT 300)
elseif(NOT YW_UNIT32)
  yw_add_test(unit NAME reload_soak COMMAND $<TARGET_FILE:wumple> --reload-soak toys/Bauble.toy 500 TIMEOUT 300)
endif()
