// The play window's command table: its keys are distinct and readable, the help box is built
// from it in lines that fit, and the README's tables say what the table says.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PlayCommands.h"

namespace {

// The rows of the README's table whose header row is `header`, each split into its cells.
std::vector<std::vector<std::string>> ReadmeTable(const std::string& header) {
    // A README that cannot be opened yields no rows, which then shows up as a mismatch with the
    // expected table.
    std::ifstream in(std::string(YW_SOURCE_DIR) + "/README.md");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        // The header has to match character for character; even a change in its spacing makes the
        // table count as not found.
        if (line == header) {
            inTable = true;
            std::getline(in, line); // |---|---|
            continue;
        }
        if (!inTable) continue;
        if (line.empty() || line[0] != '|') break;
        std::vector<std::string> cells;
        // Dropping the first bar avoids an empty leading cell, and the last bar ends the final
        // cell without opening another: "| a | b |" gives just "a" and "b".
        std::istringstream cellsIn(line.substr(1));
        for (std::string cell; std::getline(cellsIn, cell, '|');) {
            const std::size_t first = cell.find_first_not_of(' ');
            const std::size_t last = cell.find_last_not_of(' ');
            // A cell of blanks only has no first character to cut from, so it becomes an empty
            // string, as the expected rows have it.
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        }
        rows.push_back(cells);
    }
    return rows;
}

// "&Open..." as the menu shows it: "Open...".
std::string Shown(const char* label) {
    std::string text;
    for (const char* c = label; *c; ++c)
        if (*c != '&') text += *c;
    return text;
}

TEST(PlayCommands, EveryKeyIsReadableAndRunsOneCommand) {
    // A key is taken together with its Ctrl state, so S and Ctrl+S may run different commands,
    // while a second plain S makes the insert fail.
    std::set<std::pair<std::string, bool>> taken;
    // The table has no count; an entry with a null label ends it.
    for (const PlayCommand* c = kPlayCommands; c->label; ++c) {
        EXPECT_TRUE(*c->menu) << c->label;
        EXPECT_TRUE(*c->help) << c->label;
        for (const std::string& name : PlayCommandKeys(*c)) {
            std::string key;
            bool control = false;
            EXPECT_TRUE(ParsePlayKey(name, key, control)) << name;
            EXPECT_TRUE(taken.insert({key, control}).second) << name << " runs two commands";
        }
    }
    // The outputs are fixed for refused names too: "Shift+S" leaves the whole name as the key, and
    // "Ctrl+" leaves an empty key with control already set.
    const struct {
        const char* name;
        bool parsed;
        const char* key;
        bool control;
    } rows[] = {
        {"S", true, "S", false},           {"Ctrl+S", true, "S", true},
        {"Delete", true, "Delete", false}, {"Shift+S", false, "Shift+S", false},
        {"Ctrl+", false, "", true},
    };
    for (const auto& row : rows) {
        std::string key;
        bool control = false;
        EXPECT_EQ(ParsePlayKey(row.name, key, control), row.parsed) << row.name;
        EXPECT_EQ(key, row.key) << row.name;
        EXPECT_EQ(control, row.control) << row.name;
    }
}

TEST(PlayCommands, TheMenuAndTheHelpComeFromTheTable) {
    const PlayCommand* help = nullptr;
    // Found by its id, so the entry may move within the table.
    for (const PlayCommand* c = kPlayCommands; c->label; ++c)
        if (c->id == PlayCommandId::kHelp) help = c;
    ASSERT_NE(help, nullptr);
    // The menu shows only the first key after the tab; H works as well but appears only in the key
    // list.
    EXPECT_EQ(PlayMenuText(*help), "&Mouse and keys\tF1");
    EXPECT_EQ(PlayCommandKeys(*help), (std::vector<std::string>{"F1", "H"}));

    const std::string text = PlayHelpText();
    for (const PlayCommand* c = kPlayCommands; c->label; ++c)
        EXPECT_NE(text.find(c->help), std::string::npos) << c->label;
    for (const PlayGesture* g = kPlayGestures; g->gesture; ++g)
        EXPECT_NE(text.find(std::string(g->gesture) + ":  " + g->help), std::string::npos) << g->gesture;
    // The help window is as wide as its widest row: at most 80 characters of text keep it
    // narrower than the play window.
    for (const PlayHelpRow& row : PlayHelpRows()) EXPECT_LE(row.text.size(), 80u) << row.what;
}

TEST(PlayCommands, TheReadmeTablesSayWhatTheTableSays) {
    // Rows are compared in table order, so reordering the commands means reordering the README
    // too. Commands without keys or without a script line have an empty cell there, not a missing
    // one.
    std::vector<std::vector<std::string>> expected;
    for (const PlayCommand* c = kPlayCommands; c->label; ++c)
        expected.push_back({*c->keys ? c->keys : "", std::string(c->menu) + ": " + Shown(c->label), c->help,
                            *c->scriptLine ? std::string("`") + c->scriptLine + "`" : ""});
    EXPECT_EQ(ReadmeTable("| key | menu | what it does | script line |"), expected)
        << "the README's key table, row for row: | KEYS | MENU: ENTRY | HELP | `SCRIPT LINE` |";

    std::vector<std::vector<std::string>> gestures;
    for (const PlayGesture* g = kPlayGestures; g->gesture; ++g) gestures.push_back({g->gesture, g->help});
    EXPECT_EQ(ReadmeTable("| with the mouse | what it does |"), gestures)
        << "the README's mouse table, row for row: | GESTURE | HELP |";
}

} // namespace
