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
