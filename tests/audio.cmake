# Tests of the clip tools and of the generated clips, decoded by ffmpeg and sox. Included by
# tests/CMakeLists.txt. The clips inside the built toy are tested in the cross build by
# tests/pe/test_clips.py.
if(NOT YW_CROSS AND TARGET imaenc)
  get_property(clip_dir GLOBAL PROPERTY YW_CLIP_DIR)
  add_test(NAME audio.imaenc_against_sox_and_ffmpeg
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/audio/test_imaenc.py ${YW_TOOLS_DIR})
  add_test(NAME audio.built_clips_decode
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/audio/test_built_clips.py ${clip_dir})
endif()

