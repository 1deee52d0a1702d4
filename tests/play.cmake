# The play window under a virtual X display: tests/play/play_in_xvfb.py drives Wumple.exe with
# real X mouse and key events, then checks the recorded play against a replay in a fresh
# process (see the script). Needs Xvfb, xdotool and ImageMagick (scripts/setup.sh). Cross
# build only: the window is a Windows program, run under Wine. Included by tests/CMakeLists.txt.
yw_add_test(wine NAME play_window
            COMMAND ${YW_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/play/play_in_xvfb.py
                    --host ${YW_DIST_DIR}/Wumple.exe --toys ${YW_DIST_DIR} --extra-toys
            LABELS play TIMEOUT 600)
