# End-to-end scenes: every tests/scenes/NAME.scene (with its later stages NAME.2.scene, ...) is
# one CTest test, scene.NAME, run by tests/scenes/run_scene.py in a folder of its own.
#   Native: with the native wumple, which has the toys linked in under their toys/ paths; a
#           scene whose first stage says "#! windows: WHY" is left out.
#   Cross:  with the built Wumple.exe under Wine and the toys of dist/ copied into toys/, each
#           stage in a fresh Wine prefix.
# Natively the runner's own checks run too (tests/scenes/test_run_scene.py, with a fake host).
# Included by tests/CMakeLists.txt.
file(GLOB scene_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenes/*.scene)
set(scene_names "")
foreach(script IN LISTS scene_scripts)
  get_filename_component(name ${script} NAME_WE) # "reload" for reload.scene and reload.2.scene
  get_filename_component(file ${script} NAME)
  if(NOT file STREQUAL "${name}.scene")
    continue() # a later stage of a test
  endif()
  file(STRINGS ${script} windows_only REGEX "^#! windows:")
  if(YW_CROSS OR NOT windows_only)
    list(APPEND scene_names ${name})
  endif()
endforeach()

set(run_scene ${CMAKE_CURRENT_SOURCE_DIR}/scenes/run_scene.py)
if(NOT YW_CROSS)
  add_test(NAME scene_runner COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/scenes/test_run_scene.py)
  # The scene scripts and commands the README shows are the repository's.
  add_test(NAME scene_readme_examples
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/scenes/test_readme_examples.py
                   ${CMAKE_SOURCE_DIR} ${YW_TOOLS_DIR})
  foreach(name IN LISTS scene_names)
    add_test(NAME scene.${name}
             COMMAND /usr/bin/python3 ${run_scene} --host $<TARGET_FILE:wumple>
                     --scenes ${CMAKE_CURRENT_SOURCE_DIR}/scenes ${name})
    set_tests_properties(scene.${name} PROPERTIES LABELS scene TIMEOUT 60)
  endforeach()
  return()
endif()

# Registered once the folder is read, when the built targets and the Wine runner are known.
function(yw_add_scene_tests)
  if(NOT (TARGET Wumple AND TARGET Yulewood))
    return()
  endif()
  foreach(name IN LISTS scene_names)
    add_test(NAME scene.${name}
             COMMAND ${YW_PYTHON} ${run_scene}
                     --host ${YW_DIST_DIR}/Wumple.exe --toys ${YW_DIST_DIR}
                     --scenes ${CMAKE_CURRENT_SOURCE_DIR}/scenes --wine ${YW_RUN_IN_WINE} ${name})
    set_tests_properties(scene.${name} PROPERTIES TIMEOUT 600)
  endforeach()
  # The wrapper a user runs scenes with, from a folder of their own, in the kept Wine prefix.
  add_test(NAME scene.run_scene_sh
           COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/scenes/test_run_scene_sh.py ${CMAKE_SOURCE_DIR})
  set_tests_properties(scene.run_scene_sh PROPERTIES TIMEOUT 600)
endfunction()
cmake_language(DEFER CALL yw_add_scene_tests)
