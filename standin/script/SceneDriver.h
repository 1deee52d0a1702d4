// SceneDriver: what a scene script acts on. The script runner knows only this interface; the
// stand-in's scene implements it (StandinSceneDriver), and tests of the runner give it a fake.
//
// Every operation that cannot do what was asked throws ScriptFailure with what it expected and
// what it found; the runner adds the file and line.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "HostTypes.h"

// A refused command: "expected <expected>, found <found>".
struct ScriptFailure {
    std::string expected;
    std::string found;
};

// What a script can observe about one live sprite, as the host sees it.
struct SpriteFacts {
    int instanceId = 0;
    std::string modulePath;
    int loadIndex = 0;
    std::string area; // the name of the area it is in, "" when none
    XPoint drawPoint{0, 0};
    int zFixPartner = -1; // instance id of the sprite it is z-fixed to, -1 when none
    int zFixMode = -1;
    int kindCode = 0; // adjective 2
    bool physical = false;
    bool grabable = false;
    bool shelved = false;
    bool held = false;      // the user holds it now
    bool saveable = false;  // a save lists it (a hung ornament is not: its tree brings it back)
    double speed = 0.0;     // pixels per frame (a bounced ornament is sent off at 30 or 50)
    XRect rect{0, 0, 0, 0}; // where it is drawn
    bool ornament = false;  // it meets the ornament contract; then the variants are its own
    int variantA = 0;
    int variantB = 0;
};

// One clip a toy asked the host to play.
struct ClipFact {
    int spriteId = 0;
    std::string clip; // its resource name, "" when the toy's sounds list has no such clip
    int pan = 0;      // -100 (left) .. 100 (right)
};

// Script names of sprites, kept with a saved scene so that a later script can use them again.
using SpriteLabels = std::map<std::string, int>; // label -> instance id

class SceneDriver {
public:
    virtual ~SceneDriver() = default;

    // Makes the toy module at `path` known to the scene; fails when it cannot be loaded.
    virtual void LoadModule(const std::string& path) = 0;
    // Makes object `loadIndex` of a loaded module at `at` in the shown area; its instance id.
    virtual int CreateSprite(const std::string& modulePath, int loadIndex, XPoint at) = 0;
    virtual void MoveCursor(XPoint at) = 0;
    virtual void Press() = 0;
    virtual void Release() = 0;
    // A click: a press and a release where the cursor is (the host's click flag rises at the
    // release); fails while the button is held.
    virtual void Click() = 0;
    virtual void StepFrames(int frames) = 0;
    virtual void Shelve(int instanceId) = 0;
    virtual void TakeOut(int instanceId, XPoint at) = 0;
    virtual void ShowArea(const std::string& area) = 0;
    // Gives the ornament `instanceId` variant values; the second only to a kind that has one.
    virtual void SetVariants(int instanceId, int variantA, int variantB) = 0;
    // Destroys the sprite, as the host does when the user throws a toy away.
    virtual void DeleteSprite(int instanceId) = 0;
    // Saves the scene and its instance data to `path` in one step, then closes it, as the host
    // does when it quits. Nothing already on disk is touched when saving fails.
    virtual void SaveScene(const std::string& path, const SpriteLabels& labels) = 0;
    // Closes the scene without saving it.
    virtual void CloseScene() = 0;
    // Replaces the scene by the one saved at `path`; gives back the labels saved with it.
    virtual SpriteLabels OpenScene(const std::string& path) = 0;
    virtual void Render(const std::string& pngPath) = 0;

    // Observations.
    virtual std::vector<SpriteFacts> LiveSprites() = 0;
    // The name of the area shown now, "" when none is.
    virtual std::string ShownArea() = 0;
    // How many clips toys asked for since the program started.
    virtual std::size_t ClipCount() = 0;
    // The clips asked for from the `first`-th on (0 is the first of all) to the latest, oldest
    // first; a host may have forgotten all but the latest few hundred of them, never the last.
    virtual std::vector<ClipFact> ClipsPlayedFrom(std::size_t first) = 0;
    // The record count in the saved header of tree `treeId`; -1 when there is none.
    virtual int StoredRecordCount(int treeId) = 0;
    // Frames run since the driver was made, for telling when something happened; a driver
    // that runs no frames of its own may leave it at 0.
    virtual long FramesRun() { return 0; }

    // What the host has to say of its own since it was last asked, one line each (for
    // example the saved entries no toy read back); the runner says them with what the line did.
    virtual std::vector<std::string> TakeNotices() { return {}; }
};
