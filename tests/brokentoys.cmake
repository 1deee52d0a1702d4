# The table of broken toys for "Wumple.exe --check" (cross build only): one module per fault,
# made from brokentoys/BrokenToy.cpp, into ${CMAKE_BINARY_DIR}/brokentoys/, and the test that
# checks each of them under Wine, and the damaged files with toyinspect too
# (brokentoys/test_check_broken.py). Included by
# tests/CMakeLists.txt.
set(broken_dir ${CMAKE_CURRENT_LIST_DIR}/brokentoys)
set(broken_out ${CMAKE_BINARY_DIR}/brokentoys)
set(broken_resources ${broken_out}/resources)
set(broken_files loadinfo.bin BROKEN_X1.flh BROKEN_X1.flm PALETTE.bmp BEVENT_BROKEN_X1.txt)
list(TRANSFORM broken_files PREPEND ${broken_resources}/)
add_custom_command(
  OUTPUT ${broken_files}
  COMMAND ${YW_PYTHON} ${broken_dir}/make_resources.py ${broken_resources}
  DEPENDS ${broken_dir}/make_resources.py
  COMMENT "Resources of the broken toys")
add_custom_target(yw_broken_toy_resources DEPENDS ${broken_files})

# yw_broken_toy(NAME FAULT DEF): brokentoys/NAME.toy with FAULT defined, exporting what DEF lists.
function(yw_broken_toy name fault def)
  set(target yw_broken_${name})
  add_library(${target} SHARED ${broken_dir}/BrokenToy.cpp ${broken_dir}/BrokenToy.rc ${broken_dir}/${def})
  target_compile_definitions(${target} PRIVATE ${fault})
  target_link_libraries(${target} PRIVATE yw_host_api Wumple)
  target_include_directories(${target} PRIVATE ${broken_resources})
  target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++)
  add_dependencies(${target} yw_broken_toy_resources)
  set_property(SOURCE ${broken_dir}/BrokenToy.rc APPEND PROPERTY OBJECT_DEPENDS ${broken_files})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name} PREFIX "" SUFFIX ".toy"
    RUNTIME_OUTPUT_DIRECTORY ${broken_out} LIBRARY_OUTPUT_DIRECTORY ${broken_out})
endfunction()

yw_broken_toy(sound BROKEN_NONE BrokenToy.def)
yw_broken_toy(kind65 BROKEN_KIND_65 BrokenToy.def)
yw_broken_toy(nocontract BROKEN_NO_CONTRACT BrokenToy.def)
yw_broken_toy(nostrip BROKEN_NO_STRIP BrokenToy.def)
yw_broken_toy(nohanging BROKEN_NO_HANGING BrokenToy.def)
yw_broken_toy(crash BROKEN_CRASH BrokenToy.def)
yw_broken_toy(nosprite BROKEN_NONE BrokenToyNoSprite.def)

yw_add_test(wine NAME check_broken_toys
            COMMAND ${YW_PYTHON} ${broken_dir}/test_check_broken.py
                    --host ${YW_DIST_DIR}/Wumple.exe --toys ${broken_out}
                    --sample ${YW_DIST_DIR}/Bauble.toy --wine ${YW_RUN_IN_WINE}
                    --toyinspect ${YW_TOOLS_DIR}/toyinspect
            TIMEOUT 600)
