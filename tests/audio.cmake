# Tests of the clip tools and of the generated clips, decoded by ffmpeg and sox (native). The
# clips inside the built toy are tested in the cross build by tests/pe/test_clips.py.
# Included by tests/CMakeLists.txt.
get_target_property(clip_dir yw_clips YW_CLIP_DIR)
yw_add_test(audio NAME imaenc_against_sox_and_ffmpeg
            COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/audio/test_imaenc.py ${YW_TOOLS_DIR})
yw_add_test(audio NAME encoder_corpus_repeatable
            COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/audio/test_ima_corpus.py)
yw_add_test(audio NAME built_clips_decode
            COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/audio/test_built_clips.py ${clip_dir})
