# yw_add_toy(NAME
#            SOURCES <file>...            the toy's own code, compiled in every build
#            EXPORT_TABLE <symbol>        its ToyExportTable (host/ToyExports.h)
#            DEF <file>                   the ordinals of its four exports (cross)
#            RC <file>                    its resource script (cross)
#            [RESOURCE_DIR <dir>]         where the build writes the files the script names
#            [RESOURCE_FILES <file>...]   those files: the DLL is relinked when one changes
#            [RESOURCE_TARGETS <target>...]  what writes them
#            [LINK <target>...]           the libraries it is made of besides
#            [INCLUDE_DIRS <dir>...])     its headers, for programs and tests that link it
#
# Cross: the PE32 DLL dist/NAME.toy: no "lib" prefix, the .toy suffix, its .def and .rc, the
# entry file every toy carries (toydll/: the four exports by name through EXPORT_TABLE, and
# DllMain), linked as every shipped file is (cmake/ShippedLink.cmake), the host imported from
# Wumple.exe.
# Native and unit32: the static library NAME, linked by the programs and tests, which register
# its EXPORT_TABLE under its path (standin/app/LinkedToys_native.cpp); the resources are made
# before it, since the native programs read them when they start (the unit32 build reads the
# ones the cross build made).
# Either way the target keeps YW_TOY_RC and YW_TOY_RESOURCE_DIR as properties.
function(yw_add_toy name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXPORT_TABLE;DEF;RC;RESOURCE_DIR"
                        "SOURCES;RESOURCE_FILES;RESOURCE_TARGETS;LINK;INCLUDE_DIRS")
  foreach(required SOURCES EXPORT_TABLE DEF RC)
    if(NOT arg_${required})
      message(FATAL_ERROR "yw_add_toy(${name}): ${required} is missing")
    endif()
  endforeach()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "yw_add_toy(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  cmake_path(ABSOLUTE_PATH arg_RC BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE rc)

  if(YW_CROSS)
    add_library(${name} SHARED ${arg_SOURCES} ${arg_DEF} ${rc}
                ${PROJECT_SOURCE_DIR}/toydll/ToyDll_win32.cpp)
    target_compile_definitions(${name} PRIVATE YW_TOY_EXPORT_TABLE=${arg_EXPORT_TABLE})
    target_link_libraries(${name} PRIVATE yw_host_api Wumple ${arg_LINK})
    yw_shipped_link(${name})
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".toy")
    if(arg_RESOURCE_DIR)
      set_property(SOURCE ${rc} APPEND PROPERTY INCLUDE_DIRECTORIES ${arg_RESOURCE_DIR})
    endif()
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${arg_RESOURCE_FILES})
  else()
    add_library(${name} STATIC ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC yw_host_api yw_standin_host ${arg_LINK})
  endif()
  target_include_directories(${name} PUBLIC ${arg_INCLUDE_DIRS})
  if(arg_RESOURCE_TARGETS AND NOT YW_UNIT32)
    add_dependencies(${name} ${arg_RESOURCE_TARGETS})
  endif()
  set_target_properties(${name} PROPERTIES YW_TOY_RC "${rc}" YW_TOY_RESOURCE_DIR "${arg_RESOURCE_DIR}")
endfunction()
