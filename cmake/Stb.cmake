# yw_use_stb(TARGET): puts Debian's stb headers (libstb-dev) on TARGET's include path. They are
# plain C headers, so the cross build uses the same copy; only that folder is added, never
# /usr/include as a whole.
find_path(YW_STB_DIR stb_image_write.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT YW_STB_DIR)
  message(FATAL_ERROR "stb_image_write.h not found: install libstb-dev (scripts/setup.sh)")
endif()
function(yw_use_stb target)
  target_include_directories(${target} SYSTEM PRIVATE ${YW_STB_DIR})
endfunction()
