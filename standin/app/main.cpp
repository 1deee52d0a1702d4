// Wumple.exe, the stand-in host. Commands:
//   Wumple.exe --check TOY...   load each toy module as the host does and report what it
//                               offers and every problem (ToyCheck.h); exit status 1 on a
//                               problem
//   Wumple.exe --load-time TOY REFERENCE
//                               time both from LoadLibrary to the first GetSprite (LoadTime.h)
//   Wumple.exe --preview TOY OUT hang an ornament toy on the tree (the Yulewood.toy beside it) in
//                               every look: OUT.png, a contact sheet, and OUT-swing.png, its
//                               swing as an animated PNG (Preview.h)
//   Wumple.exe --loader-check TOY...
//                               what Windows' loader does with each toy file: load, free and
//                               load again, short and long paths, the mapped headers, the
//                               resources through a data-file load (LoaderCheck.h)
//   Wumple.exe --reload-soak TOY COUNT
//                               reload the toy COUNT times with a decorated tree in the scene;
//                               the scene must stay the same and the process must not grow
//                               (ReloadSoak.h)
//   Wumple.exe --script FILE    run the scene script FILE (SceneScript.h); exit status 1 and
//                               "FILE:LINE: expected ..., found ..." when a line fails
//   Wumple.exe --script-help    list the commands of scene scripts
//   Wumple.exe --help           what it is and these commands
//   Wumple.exe [--play [SAVED-SCENE]] [--record FILE]
//                               the play window (PlayWindow.h); no command opens it too
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "CallGuard.h"
#include "LineEnds.h"
#include "LinkedToys.h"
#include "LoadTime.h"
#include "LoaderCheck.h"
#include "PlayWindow.h"
#include "ReloadSoak.h"
#include "SceneScript.h"
#include "StandinSceneDriver.h"
#include "Preview.h"
#include "ToyCheck.h"

namespace {
constexpr int kAny = -1;

struct Command {
    const char* name;
    int fewestArguments;
    int mostArguments; // kAny: no limit
    int (*run)(int count, char** arguments);
    const char* help;
};

int Check(int count, char** arguments) {
    return RunToyCheck(std::vector<std::string>(arguments, arguments + count), std::cout);
}

int LoaderCheck(int count, char** arguments) {
    return RunLoaderCheck(std::vector<std::string>(arguments, arguments + count), std::cout);
}

int LoadTime(int, char** arguments) { return RunLoadTime(arguments[0], arguments[1], std::cout); }
int PreviewToy(int, char** arguments) { return RunPreview(arguments[0], arguments[1], std::cout); }

int ReloadSoak(int, char** arguments) {
    const int count = std::atoi(arguments[1]);
    if (count < 1) {
        std::cerr << "Wumple.exe --reload-soak: expected a number of reloads from 1 up, found \"" << arguments[1]
                  << "\"\n";
        return 2;
    }
    return RunReloadSoak(arguments[0], count, std::cout);
}

int Script(int, char** arguments) {
    StandinSceneDriver driver;
    ScriptError error;
    const bool ran = RunScriptFile(arguments[0], driver, std::cout, error);
    // What the script left in the scene goes, unsaved, as when the script closes it itself.
    driver.CloseScene();
    if (!ran) {
        std::cout.flush();
        std::cerr << error.Message() << "\n";
        return 1;
    }
    std::cout << arguments[0] << ": every line ran\n";
    return 0;
}

void PrintUsage(std::ostream& out);

int Help(int, char**) {
    PrintUsage(std::cout);
    return 0;
}

int ScriptHelpText(int, char**) {
    std::cout << "Scene script commands, one a line:\n" << ScriptHelp() << "Words:\n" << ScriptSyntaxHelp();
    return 0;
}

// clang-format off
const Command kCommands[] = {
    {"--check", 1, kAny, Check, "--check TOY...   load toys as the host does and report their problems"},
    {"--load-time", 2, 2, LoadTime, "--load-time TOY REFERENCE\n"
                                    "                   time both from loading to the first GetSprite"},
    {"--preview", 2, 2, PreviewToy, "--preview TOY OUT hang an ornament on the tree in every look: OUT.png, OUT-swing.png"},
    {"--loader-check", 1, kAny, LoaderCheck, "--loader-check TOY...\n"
                                             "                   load, free and load each toy again, by short and long path; its\n"
                                             "                   mapped headers and its resources both ways"},
    {"--reload-soak", 2, 2, ReloadSoak, "--reload-soak TOY COUNT\n"
                                        "                   reload the toy COUNT times beside a decorated tree; nothing may grow"},
    {"--script", 1, 1, Script, "--script FILE    run the scene script FILE"},
    {"--script-help", 0, 0, ScriptHelpText, "--script-help    list the commands of scene scripts"},
    {"--help", 0, 0, Help, "--help           this text"},
    {"-h", 0, 0, Help, nullptr},
};
// clang-format on

void PrintUsage(std::ostream& out) {
    out << "usage: Wumple.exe COMMAND   (built natively: wumple COMMAND)\n"
           "The stand-in host: the host's classes, globals and allocator that toys link against, a scene\n"
           "with its areas, scene scripts that drive it, and a renderer. Paths are taken from the current\n"
           "folder; scripts create toys by path, such as toys/Yulewood.toy.\n";
    for (const Command& command : kCommands) {
        if (command.help) out << "  " << command.help << "\n";
    }
    out << "  --play [SAVED-SCENE] [--record FILE]\n"
           "                   open the play window (also with no command): play with the toys of the\n"
           "                   toys folder beside the program by hand, save the scene, record the play\n"
           "                   as a scene script\n";
    out << "Exit status: 0 done, 1 a check or a script line failed (the message says which), 2 bad arguments,\n"
           "3 a crash outside any call into a toy (the message says what).\n";
}

int Usage() {
    PrintUsage(std::cerr);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    UseLfLineEnds();
    ReportCrashesOutsideGuards("Wumple.exe");
    RegisterLinkedToys();
    if (argc < 2 || std::strcmp(argv[1], "--play") == 0 || std::strcmp(argv[1], "--record") == 0) {
        PlayOptions options;
        std::string error;
        if (!ParsePlayArguments(argc, argv, options, error)) {
            std::cerr << "Wumple.exe: " << error << "\n";
            return Usage();
        }
        return RunPlayWindow(options);
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        const int count = argc - 2;
        if (count < command.fewestArguments || (command.mostArguments != kAny && count > command.mostArguments))
            return Usage();
        return command.run(count, argv + 2);
    }
    std::cerr << "Wumple.exe: unknown command " << argv[1] << "\n";
    return Usage();
}
