// The play window's commands, one row each: the key that runs it, its menu and entry, the help
// text and the scene-script line it runs. The window's shortcuts, its menu and its help box are
// built from this table (and the README's key table is checked against it), so a command is
// added or changed in one place.
//
// Keys are written as a person reads them: "S", "Tab", "Delete", "F1", "Ctrl+S"; a row may
// give two, "F1, H". The window maps the names to its platform's key codes (PlayWindow_win32.cpp).
#pragma once

#include <string>
#include <vector>

enum class PlayCommandId {
    kNew,
    kOpen,
    kSave,
    kSaveAs,
    kSaveRecording,
    kExit,
    kOtherArea,
    kGuides,
    kPause,
    kShelve,
    kDelete,
    kHelp,
};

struct PlayCommand {
    PlayCommandId id;
    const char* keys;       // "Ctrl+S", "F1, H"; "" when only the menu has it
    const char* menu;       // the menu bar's entry it is under
    const char* label;      // its menu entry; "&" before the letter that picks it
    const char* help;       // what it does, for the help box and the README
    const char* scriptLine; // the scene-script line it runs, "" when it runs none
};

// What the mouse does, for the help box and the README.
struct PlayGesture {
    const char* gesture;
    const char* help;
};

// Both ended by a row whose text is null.
extern const PlayCommand kPlayCommands[];
extern const PlayGesture kPlayGestures[];

// The keys of one row, split: "F1, H" gives "F1" and "H".
std::vector<std::string> PlayCommandKeys(const PlayCommand& command);

// A key name parsed: "Ctrl+S" is "S" with the control key. False for a name with another prefix.
bool ParsePlayKey(const std::string& name, std::string& key, bool& control);

// The menu entry's text: the label, a tab, and its first key ("&Save\tCtrl+S").
std::string PlayMenuText(const PlayCommand& command);

// The help, row by row: a heading ("Mouse") has no text; every other row is a gesture or the
// keys of a command, and what it does.
struct PlayHelpRow {
    std::string what;
    std::string text;
    std::string script; // the scene-script line it runs, "" when none
};
std::vector<PlayHelpRow> PlayHelpRows();

// The same as plain text, one row a line ("  Ctrl+S:  save the scene ...").
std::string PlayHelpText();
