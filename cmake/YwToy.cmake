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
# Cross: the PE32 DLL dist/NAME.toy, its .def and .rc, made by yw_toy_dll below and linked as
# every shipped file is (cmake/ShippedLink.cmake).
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
    add_library(${name} SHARED ${arg_SOURCES} ${arg_DEF} ${rc})
    target_link_libraries(${name} PRIVATE ${arg_LINK})
    yw_toy_dll(${name} ${arg_EXPORT_TABLE})
    yw_shipped_link(${name})
    if(arg_RESOURCE_DIR)
      set_property(SOURCE ${rc} APPEND PROPERTY INCLUDE_DIRECTORIES ${arg_RESOURCE_DIR})
    endif()
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${arg_RESOURCE_FILES})
  else()
    add_library(${name} STATIC ${arg_SOURCES})
    target_link_libraries(${name} PUBLIC yw_host_api yw_toy_code yw_standin_host ${arg_LINK})
  endif()
  target_include_directories(${name} PUBLIC ${arg_INCLUDE_DIRS})
  if(arg_RESOURCE_TARGETS AND NOT YW_UNIT32)
    add_dependencies(${name} ${arg_RESOURCE_TARGETS})
  endif()
  set_target_properties(${name} PROPERTIES YW_TOY_RC "${rc}" YW_TOY_RESOURCE_DIR "${arg_RESOURCE_DIR}")
endfunction()

# yw_toy_dll(TARGET EXPORT_TABLE): a SHARED library target made into a toy DLL as Windows from
# 95 on loads it, for every toy and for the benchmark's empty reference toy alike. It gets the
# entry file every toy carries (toydll/: the four exports by name through EXPORT_TABLE, the
# library entry point, the few runtime pieces a toy needs), the host imported from Wumple.exe,
# no "lib" prefix and the .toy suffix, and is linked
#   - without the C runtime's start-up files: the entry point is toydll's DllMain, which only
#     opts out of thread notifications. The start-up code would bring a TLS directory (with
#     which DisableThreadLibraryCalls fails, and which Windows before Vista does not set up for
#     a DLL loaded with LoadLibrary) and its own imports. Nothing then runs constructors of
#     statics or registers destructors at exit: a toy must have none (tests/pe checks);
#   - without libstdc++ and C++ exceptions: only libsupc++ for dynamic_cast and the type
#     information it reads, libgcc for the arithmetic helpers, and from msvcrt.dll only what
#     Windows 95's has (tests/pe checks the import list). A piece of the standard library that
#     needs more fails this link;
#   - with auto-imported data refused: nothing would apply the runtime's pseudo-relocations;
#   - at a preferred base of its own in the range Windows and Wine leave to applications,
#     0x10000000 to 0x1FFF0000, one of 4096 places 64 KiB apart picked by the name alone (so
#     that every build folder gives the same bytes); the system's own DLLs sit higher.
function(yw_toy_dll target export_table)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/toydll/ToyDll_win32.cpp
                                   ${PROJECT_SOURCE_DIR}/toydll/ToyRuntime_win32.cpp)
  target_compile_definitions(${target} PRIVATE YW_TOY_EXPORT_TABLE=${export_table})
  target_link_libraries(${target} PRIVATE yw_host_api yw_toy_code Wumple
                        Gcc::supc++ Gcc::gcc Windows::msvcrt Windows::kernel32)
  target_link_options(${target} PRIVATE -nostartfiles -nodefaultlibs -Wl,--entry,_DllMain@12
                      -Wl,--disable-auto-import -Wl,--disable-runtime-pseudo-reloc)
  string(MD5 hash "${target}")
  string(SUBSTRING "${hash}" 0 3 slot)
  math(EXPR base "0x10000000 + 0x${slot} * 0x10000" OUTPUT_FORMAT HEXADECIMAL)
  target_link_options(${target} PRIVATE -Wl,--image-base,${base})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".toy")
endfunction()
