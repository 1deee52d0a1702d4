// Wumple.exe, the stand-in host. Commands:
//   Wumple.exe --smoke MODULE   load a toy module and run the load check (SmokeCheck.h)
#include <cstring>
#include <iostream>

#include "SmokeCheck.h"

namespace {
struct Command {
    const char* name;
    int argumentCount;
    int (*run)(char** arguments);
    const char* help;
};

int Smoke(char** arguments) { return RunSmokeCheck(arguments[0], std::cout); }

const Command kCommands[] = {
    {"--smoke", 1, Smoke, "--smoke MODULE   load a toy module and check its exports"},
};

int Usage() {
    std::cerr << "usage:\n";
    for (const Command& command : kCommands) std::cerr << "  Wumple.exe " << command.help << "\n";
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        if (argc - 2 != command.argumentCount) return Usage();
        return command.run(argv + 2);
    }
    std::cerr << "Wumple.exe: unknown command " << argv[1] << "\n";
    return Usage();
}
