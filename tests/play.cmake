# The play window under a virtual X display: tests/play/play_in_xvfb.py drives Wumple.exe with
# real X mouse and key events, then checks the recorded play against a replay in a fresh
# process (see the script). Needs Xvfb, xdotool and ImageMagick (scripts/setup.sh). Cross
# build only: the window is a Windows program, run under Wine. Included by tests/CMakeLists.txt.
yw_add_test(wine NAME play_window
            COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/play/play_in_xvfb.py
                    --host ${YW_DIST_DIR}/Wumple.exe --toys ${YW_DIST_DIR} --extra-toys
            LABELS play TIMEOUT 600)
# A toy rebuilt while the window plays (tests/play/reload_in_xvfb.py): a scratch ornament folder
# rebuilt by the one-ornament build is reloaded with the scene as it was; a truncated file and a
# toy that crashes in GetSprite leave the previous version playing.
yw_add_test(wine NAME play_reload
            COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/play/reload_in_xvfb.py --root ${PROJECT_SOURCE_DIR}
                    --host ${YW_DIST_DIR}/Wumple.exe --toys ${YW_DIST_DIR}
                    --crash ${CMAKE_BINARY_DIR}/brokentoys/crash.toy
            LABELS play TIMEOUT 600)
