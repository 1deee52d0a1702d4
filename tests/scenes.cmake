# End-to-end scenes: every tests/scenes/NAME.scene (with its later stages NAME.2.scene, ...) is
# one test, scene.NAME, run by tests/scenes/run_scene.py in a folder of its own.
#   Native: with the native wumple, which has the toys linked in under their toys/ paths; a
#           scene whose first stage says "#! windows: WHY" is left out.
#   Cross:  with the built Wumple.exe under Wine and the toys of dist/ copied into toys/, the
#           stages of a test in one Wine prefix of its own, each in fresh processes (labels
#           scene and wine).
# Besides: natively the runner's own checks (with a fake host) and the README's examples;
# in the cross build the scripts/run-scene.sh wrapper. Included by tests/CMakeLists.txt.
file(GLOB scene_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenes/*.scene)
set(scene_names "")
foreach(script IN LISTS scene_scripts)
  get_filename_component(name ${script} NAME_WE) # "reload" for reload.scene and reload.2.scene
  get_filename_component(file ${script} NAME)
  if(file STREQUAL "${name}.scene")
    file(STRINGS ${script} windows_only REGEX "^#! windows:")
    if(YW_CROSS OR NOT windows_only)
      list(APPEND scene_names ${name})
    endif()
  endif()
endforeach()

set(scenes_dir ${CMAKE_CURRENT_SOURCE_DIR}/scenes)
set(run_scene ${scenes_dir}/run_scene.py)
if(YW_CROSS)
  foreach(name IN LISTS scene_names)
    yw_add_test(scene NAME ${name}
                COMMAND ${YW_PYTHON} ${run_scene} --host ${YW_DIST_DIR}/Wumple.exe
                        --toys ${YW_DIST_DIR} --scenes ${scenes_dir} --wine ${YW_RUN_IN_WINE} ${name}
                LABELS wine TIMEOUT 600)
  endforeach()
  # The wrapper a user runs scenes with, from a folder of their own, in the kept Wine prefix.
  yw_add_test(scene NAME run_scene_sh
              COMMAND ${YW_PYTHON} ${scenes_dir}/test_run_scene_sh.py ${CMAKE_SOURCE_DIR}
              LABELS wine TIMEOUT 600)
else()
  foreach(name IN LISTS scene_names)
    yw_add_test(scene NAME ${name}
                COMMAND ${YW_PYTHON} ${run_scene} --host $<TARGET_FILE:wumple>
                        --scenes ${scenes_dir} ${name}
                TIMEOUT 60)
  endforeach()
  yw_add_test(scene NAME runner_checks COMMAND ${YW_PYTHON} ${scenes_dir}/test_run_scene.py)
  # The scene scripts and commands the README shows are the repository's.
  yw_add_test(scene NAME readme_examples
              COMMAND ${YW_PYTHON} ${scenes_dir}/test_readme_examples.py
                      ${CMAKE_SOURCE_DIR} ${YW_TOOLS_DIR})
endif()
