// The play window's arguments and help, the same on every platform; see PlayWindow.h.
#include "PlayWindow.h"

#include <cstring>

bool ParsePlayArguments(int argc, char** argv, PlayOptions& options, std::string& error) {
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--play") == 0) {
        ++i;
        if (i < argc && argv[i][0] != '-') options.scenePath = argv[i++];
    }
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
            options.recordPath = argv[++i];
            continue;
        }
        error = std::string("expected --play [SAVED-SCENE] [--record FILE], found \"") + argv[i] + "\"";
        return false;
    }
    return true;
}

const char* PlayHelpText() {
    return "Mouse\n"
           "  press on a sprite        picks up the frontmost grabbable sprite under the cursor\n"
           "  drag, release            carries it and drops it there (an ornament dropped on the\n"
           "                           branches hangs; onto a hung ornament it bounces off)\n"
           "  click (no drag)          the host's click: on the tree it anchors it or frees it\n"
           "  drag from the toy box    the icons at the right of the band below the scene make a\n"
           "                           new sprite of that toy under the cursor\n"
           "  drag from the shelf      shelved sprites (left of the band) come out again\n"
           "  drop on the band         puts what you hold away on the shelf\n"
           "  wheel on an ornament     steps its first variant value (colour)\n"
           "  right click on one       steps its second value (a star's shape), else its first\n"
           "Keys\n"
           "  Tab       show the other area (Limbo) and back\n"
           "  S         put the sprite under the cursor on the shelf\n"
           "  Delete    throw the sprite under the cursor away\n"
           "  G         guides: the tree's branch area (where ornaments hang) and every rectangle\n"
           "  P         pause the frames, and go on\n"
           "  Ctrl+N    new scene      Ctrl+O  open      Ctrl+S  save (and go on playing)\n"
           "  Ctrl+R    save what was played as a scene script\n"
           "  F1, H     this help\n"
           "The floor is the line 20 pixels above the band: dropped toys fall to it. The band\n"
           "below the scene is the shelf.";
}
