# End-to-end scenes under Wine: every tests/scenes/NAME.scene (with its later stages
# NAME.2.scene, ...) is one CTest test, run by tests/scenes/run_scene.py with the built
# Wumple.exe and the toys of dist/ in a folder of its own, each stage in a fresh Wine prefix.
# Included by tests/CMakeLists.txt in the cross build.
if(NOT (TARGET Wumple AND TARGET Yulewood))
  return()
endif()
file(GLOB scene_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenes/*.scene)
foreach(script IN LISTS scene_scripts)
  get_filename_component(name ${script} NAME_WE) # "reload" for reload.scene and reload.2.scene
  get_filename_component(file ${script} NAME)
  if(NOT file STREQUAL "${name}.scene")
    continue() # a later stage of a test
  endif()
  add_test(NAME scene.${name}
           COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/scenes/run_scene.py
                   --host ${YW_DIST_DIR}/Wumple.exe --toys ${YW_DIST_DIR}
                   --scenes ${CMAKE_CURRENT_SOURCE_DIR}/scenes --wine ${YW_RUN_IN_WINE} ${name})
  set_tests_properties(scene.${name} PROPERTIES TIMEOUT 600)
endforeach()
