// Windows: the play window's help, every mouse gesture and key of the command table
// (PlayCommands.h) in two columns, in a window of its own over the play window; a key or a
// click closes it. Only PlayWindow_win32.cpp uses it.
#pragma once

// `owner` is the play window's HWND (kept out of this header, as <windows.h> is).
void ShowPlayHelp(void* owner);
