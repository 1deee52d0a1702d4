# A new user makes two ornaments from the scaffold and hangs them on the tree under Wine, in a
# copy of the repository (tests/newuser/test_new_user.py): cross build only, after the toys and
# the native tools exist. Included by tests/CMakeLists.txt.
if(NOT TARGET Wumple OR NOT TARGET Yulewood)
  return()
endif()
yw_add_test(wine NAME newuser.two_ornaments_from_the_scaffold
            COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/newuser/test_new_user.py
                    --source ${CMAKE_SOURCE_DIR} --native-build ${YW_NATIVE_BUILD_DIR} --dist ${YW_DIST_DIR}
                    --wine ${YW_RUN_IN_WINE}
            TIMEOUT 900)
