// The play window's command table and what is built from it; see PlayCommands.h.
#include "PlayCommands.h"

// Holds the play window's commands and mouse gestures as two tables and derives key names, menu
// texts and help from them. Both tables are walked until a null text, so the closing rows must
// stay last; the id in the closing command row has no meaning. PlayHelpRows joins both tables into
// rows, and PlayHelpText turns those rows into plain text, so a new table row shows up in both.
const PlayCommand kPlayCommands[] = {
    // File
    {PlayCommandId::kNew, "Ctrl+N", "File", "&New scene", "a new, empty scene", "close"},
    {PlayCommandId::kOpen, "Ctrl+O", "File", "&Open...", "open a saved scene", "open FILE"},
    {PlayCommandId::kSave, "Ctrl+S", "File", "&Save", "save the scene (the format of save in scripts), then play on",
     "save FILE / open FILE"},
    {PlayCommandId::kSaveAs, "", "File", "Save &as...", "save the scene under another name", "save FILE / open FILE"},
    {PlayCommandId::kSaveRecording, "Ctrl+R", "File", "Save the play as a &script",
     "save what was played as a scene script that replays it", ""},
    {PlayCommandId::kExit, "", "File", "E&xit", "close the window (it asks about unsaved changes)", ""},
    // View
    {PlayCommandId::kOtherArea, "Tab", "View", "&Other area (Limbo) and back",
     "show the other area, Limbo, and back (the tree's ornaments follow it)", "show AREA"},
    {PlayCommandId::kGuides, "G", "View", "&Guides: branch area and rectangles",
     "guides on or off: the tree's branch area and every sprite's rectangle", ""},
    {PlayCommandId::kPause, "P", "View", "&Pause", "pause the frames, and go on", ""},
    // Sprite
    {PlayCommandId::kShelve, "S", "Sprite", "Put on the &shelf", "put the sprite under the cursor on the shelf",
     "shelf NAME"},
    {PlayCommandId::kDelete, "Delete", "Sprite", "&Delete", "throw the sprite under the cursor away", "delete NAME"},
    // Help
    {PlayCommandId::kHelp, "F1, H", "Help", "&Mouse and keys", "this help", ""},
    {PlayCommandId::kHelp, nullptr, nullptr, nullptr, nullptr, nullptr},
};

const PlayGesture kPlayGestures[] = {
    {"press on a sprite", "pick up the frontmost grabbable sprite under the cursor"},
    {"drag, release", "carry it and let go: on the branches it hangs, onto a hung ornament it bounces"},
    {"click", "press and release without moving: on the tree, anchors it or frees it"},
    {"drag a toy box icon", "a new sprite of that toy (the icons at the right of the band)"},
    {"drag from the shelf", "take a shelved sprite (left of the band) out again"},
    {"let go over the band", "put what you hold on the shelf"},
    {"wheel on an ornament", "step its first variant value (the colour)"},
    {"right click on one", "step its second value (a star's shape), or else its first"},
    {nullptr, nullptr},
};

// Splits at a comma followed by a space: "F1, H" gives "F1", then the search finds no more commas
// and "H" is taken whole. Empty keys give an empty list. The closing row must not be passed, as
// its keys are null.
std::vector<std::string> PlayCommandKeys(const PlayCommand& command) {
    std::vector<std::string> keys;
    std::string rest = command.keys;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(", ");
        keys.push_back(rest.substr(0, comma));
        rest = comma == std::string::npos ? "" : rest.substr(comma + 2);
    }
    return keys;
}

// "Ctrl+S" gives "S" and true. "Alt+S" keeps its plus sign and is refused, and so is "Ctrl+",
// which leaves no key. Both outputs are written even when the result is false.
bool ParsePlayKey(const std::string& name, std::string& key, bool& control) {
    static const std::string kControl = "Ctrl+";
    control = name.compare(0, kControl.size(), kControl) == 0;
    key = control ? name.substr(kControl.size()) : name;
    return !key.empty() && key.find('+') == std::string::npos;
}

// Only the first key is shown, so "F1, H" puts just F1 in the menu. Without a key there is no tab
// either.
std::string PlayMenuText(const PlayCommand& command) {
    const std::vector<std::string> keys = PlayCommandKeys(command);
    return std::string(command.label) + (keys.empty() ? "" : "\t" + keys[0]);
}

namespace {

// A menu label as the menu shows it: "Save &as..." is "Save as...".
std::string MenuWords(const char* label) {
    std::string words;
    for (const char* c = label; *c; ++c)
        if (*c != '&') words += *c;
    return words;
}

} // namespace

std::vector<PlayHelpRow> PlayHelpRows() {
    std::vector<PlayHelpRow> rows{{"Mouse", "", ""}};
    for (const PlayGesture* g = kPlayGestures; g->gesture; ++g) rows.push_back({g->gesture, g->help, ""});
    rows.push_back({"Keys (and the menu)", "", "script line"});
    // A command without keys is named by its place in the menu instead, as in "File: Save as...".
    for (const PlayCommand* c = kPlayCommands; c->label; ++c)
        rows.push_back(
            {*c->keys ? c->keys : std::string(c->menu) + ": " + MenuWords(c->label), c->help, c->scriptLine});
    // With no text, this row counts as a heading and is laid out as one, across the columns.
    rows.push_back({"The floor is the line 20 pixels above the band: what is let go of falls to it.", "", ""});
    return rows;
}

// A row without text becomes a bare line, and its script cell is dropped, so the "script line"
// heading doesn't appear here. Other rows are indented, with the script line in brackets when
// there is one.
std::string PlayHelpText() {
    std::string text;
    for (const PlayHelpRow& row : PlayHelpRows())
        text += row.text.empty()
                    ? row.what + "\n"
                    : "  " + row.what + ":  " + row.text + (row.script.empty() ? "" : "  (" + row.script + ")") + "\n";
    return text;
}
