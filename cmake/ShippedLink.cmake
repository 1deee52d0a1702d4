# yw_shipped_link(TARGET [DESTINATION DIR]): how every shipped file of the cross build is made.
# The runtime goes in statically and the link time is left out of the headers (0). The file is
# linked with its symbols into ${YW_SYMBOLS_DIR}, for the tests that read them and for
# debugging; the copy in DIR (default ${YW_DIST_DIR}) is stripped of symbols and debug
# sections, with SOURCE_DATE_EPOCH 0 so that strip too writes no time. The same sources thus
# give the same bytes, and the PE checksum over them is the same too.
#
# Sections start on 4 KiB boundaries in the file as in memory (--file-alignment equal to the
# section alignment), so that the loader can map each one straight from the file. With the
# default 512-byte file alignment Wine reads every section into fresh memory instead: for the
# tree's 440 KB of pictures and clips about half a millisecond of every LoadLibrary, more than
# all the rest of what loading it costs beyond an empty DLL. The file grows by the padding, a
# few KiB per section.
#
# A toy's preferred load address is yw_toy_dll's (cmake/YwToy.cmake).
set(YW_SYMBOLS_DIR "${CMAKE_BINARY_DIR}/with-symbols")

function(yw_shipped_link target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESTINATION" "")
  if(NOT arg_DESTINATION)
    set(arg_DESTINATION "${YW_DIST_DIR}")
  endif()
  target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp
                      -Wl,--file-alignment,0x1000)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${YW_SYMBOLS_DIR}"
    LIBRARY_OUTPUT_DIRECTORY "${YW_SYMBOLS_DIR}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_DESTINATION}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
            ${CMAKE_STRIP} --strip-all -o ${arg_DESTINATION}/$<TARGET_FILE_NAME:${target}>
            $<TARGET_FILE:${target}>
    # (The target, not its file name: CMake 3.25 writes a generator expression in a COMMENT as it is.)
    COMMENT "Stripped copy of ${target} in ${arg_DESTINATION}"
    VERBATIM)
endfunction()
