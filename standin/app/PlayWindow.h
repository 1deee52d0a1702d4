// The play window: Wumple.exe with no command, or with --play, opens the scene in a window
// (PlayWindow_win32.cpp; the native build has none and says so).
//
//   Wumple.exe [--play [SAVED-SCENE]] [--record FILE]
//
// SAVED-SCENE is opened when it exists, and is where Ctrl+S saves; FILE receives the scene
// script of what was played, each time the scene is saved and when the window closes.
#pragma once

#include <string>

struct PlayOptions {
    std::string scenePath;
    std::string recordPath;
};

// Reads the play window's arguments (argv[1] on); false with `error` set when they are wrong.
bool ParsePlayArguments(int argc, char** argv, PlayOptions& options, std::string& error);

// Runs the window until it is closed; the program's exit status.
int RunPlayWindow(const PlayOptions& options);
