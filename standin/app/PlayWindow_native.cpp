// The native build has no window system of its own: the play window is a Windows program.
#include <iostream>

#include "PlayWindow.h"

int RunPlayWindow(const PlayOptions&) {
    std::cerr << "wumple: the play window runs on Windows and under Wine: make play\n";
    return 2;
}
