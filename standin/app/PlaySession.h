// PlaySession: playing with the scene by hand, as the play window lets a person do it.
//
// Every mouse action, key and menu command becomes scene-script lines (SceneScript.h), which
// are run on the scene at once and kept, so that what was played replays exactly with
// "Wumple.exe --script" (Recording()). Frames between actions are "wait N" lines.
//
// The canvas (in pixels): the shown area, kSceneWidth x kSceneHeight, with the shelf band of
// kShelfBandHeight below it. The band shows the shelf's sprites from the left (as "render"
// draws them) and the toy box from the right.
//
// Mouse, as the host handles it:
//   press             in the area: "cursor X Y", "press" (picks up the frontmost grabbable
//                     sprite under the cursor); on a toy box icon: "create" one of that object
//                     centred under the cursor, then "press"; on a shelved sprite: "takeout"
//                     under the cursor, then "press"
//   move              "cursor X Y"; a held sprite follows
//   release           "cursor X Y", "release" (drops what is held where it is); over the
//                     band, what was held is then put on the shelf ("shelf"). A release that
//                     ends a press without a drag is the host's click (UserInput.h): a tree
//                     under the cursor is anchored or freed. No line of its own is recorded.
//   wheel, right click on an ornament: "variant" with its next (or previous) values
// Keys and menu commands: PlayCommands.h.
//
// Whatever a line changed is said in words (SceneEvents.h) on the status line and, as
// "frame N: WORDS", on the log, the same lines a scene script prints when it runs.
//
// The recording: "recording" first, the lines as played, checks of what the scene holds at the
// end (each sprite's module, load index and place, each tree's ornaments), and last
// "recording complete N", so that a cut or edited recording fails. A scene opened while
// recording (the one the window started from, or one opened later) is copied beside the
// recording first and the copy is what the recording opens, so a save over the original
// during play does not change what the recording replays. A scene opened before the
// recording had a place (Ctrl+R asks for one) is copied from the bytes it had when it opened.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "SceneEvents.h"
#include "SceneScript.h"
#include "ToyBox.h"

class PlaySession {
public:
    PlaySession(SceneDriver& driver, std::vector<ToyBoxEntry> toyBox, std::ostream* log);

    // The mouse, in canvas pixels.
    void MouseMove(XPoint at);
    void ButtonDown(XPoint at);
    void ButtonUp(XPoint at);
    void Wheel(XPoint at, int steps); // one step a notch, up positive
    void RightClick(XPoint at);

    // Keys and menu commands. Those naming a file give false (status says why) on failure.
    void ShowOtherArea();
    void ShelveUnderCursor();
    void DeleteUnderCursor();
    bool NewScene();
    bool SaveTo(const std::string& path); // saves, then opens it again
    bool OpenFrom(const std::string& path);
    // Something the window did that is no script line (guides, pause): said on the status line
    // and the log.
    void Say(const std::string& words);

    // One frame of the window's clock.
    void Frame();

    // Runs one script line and keeps it; false (not kept) when it fails, with the reason in
    // the status line.
    bool Run(const std::string& line);

    const std::string& Status() const { return m_status; }
    const std::string& ScenePath() const { return m_scenePath; }
    // Where Ctrl+S saves a scene that was not opened from a file.
    void SetScenePath(const std::string& path) { m_scenePath = path; }
    // Where the recording is kept: scenes opened from now on are copied beside it, and so are
    // those opened before, as they were when they were opened.
    void SetRecordPath(const std::string& path);
    // The user changed the scene since it was last saved, opened or made new.
    bool HasUnsavedChanges() const { return m_unsaved; }
    // The name of the area shown, "" when none.
    std::string ShownArea() { return m_driver.ShownArea(); }
    const std::vector<ToyBoxEntry>& ToyBox() const { return m_toyBox; }
    // A toy box read again (a toy was reloaded or added), laid out anew.
    void SetToyBox(std::vector<ToyBoxEntry> box);
    // The script names of the sprites, which a scene kept and opened again keeps.
    SpriteLabels& Labels() { return m_context.labels; }
    // A comment line in the recording.
    void Note(const std::string& text) { m_lines.push_back("# " + text); }
    XPoint Cursor() const { return m_cursor; }
    // The instance id of the sprite under the cursor in the shown area, 0 when none.
    int SpriteUnderCursor();
    // Shelf slots of the last picture drawn, for finding shelved sprites under the mouse.
    void SetShelfSlots(std::vector<ShelfSlot> slots) { m_shelfSlots = std::move(slots); }

    // The lines run so far, ready to save as a scene script: a header, the lines, checks of
    // what the scene holds now, so that a replay tests what was played, and the closing line.
    std::string Recording();

private:
    SpriteFacts* Under(XPoint at, std::vector<SpriteFacts>& sprites);
    std::string NewLabel(const std::string& modulePath);
    void Keep(const std::string& line);
    void Fail(const std::string& words);
    bool InBand(XPoint at) const;
    // A scene as it was opened: the line that opened it, its bytes, and its data file's.
    struct KeptScene {
        std::size_t line;
        std::string path;
        std::string bytes;
        bool hasData;
        std::string data;
    };
    std::string KeepCopy(const KeptScene& kept, std::string& error);

    SceneDriver& m_driver;
    ScriptContext m_context;
    std::vector<ToyBoxEntry> m_toyBox;
    std::vector<ShelfSlot> m_shelfSlots;
    std::ostream* m_log;
    std::vector<std::string> m_lines;
    std::string m_status;
    std::string m_scenePath;
    std::string m_recordPath;
    int m_copies = 0;                // scenes copied beside the recording so far
    std::vector<KeptScene> m_unkept; // opened before there was a recording
    bool m_unsaved = false;
    XPoint m_cursor{-1, -1};
    bool m_buttonDown = false;
};
