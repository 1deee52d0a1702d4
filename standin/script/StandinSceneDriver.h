// StandinSceneDriver: scene scripts run against the stand-in host's own scene (Scene.h,
// UserInput.h), its module loader and its instance-data store.
//
// A saved scene is one file at PATH (SceneFile.h): the sprite list and the instance data, so
// that a save replaces both in one step (a scene of the first layout has its instance data in
// PATH.data beside it, and still opens). Only saveable sprites are listed: a hung ornament is
// not saveable, its tree's records bring it back. Opening checks the file, its instance data,
// its ids and areas, and makes every sprite it names before the scene now shown is closed, so a
// file that cannot be opened whole changes nothing. A save that fails brings the scene back.
// Once an opened scene's sprites have run a few frames (or before it is saved, if sooner), the
// driver says which of its saved instance-data entries no toy read back, as a notice:
//   not read back: Yulewood 1, Yulewood 1 Ornament 0 to 3
// so that what a toy could not read (a header of another version, say) is not lost unsaid.
#pragma once

#include "SceneDriver.h"
#include "SceneFile.h"
#include "SceneRenderer.h"

class AlpoSprite;

class StandinSceneDriver : public SceneDriver {
public:
    void LoadModule(const std::string& path) override;
    int CreateSprite(const std::string& modulePath, int loadIndex, XPoint at) override;
    void MoveCursor(XPoint at) override;
    void Press() override;
    void Release() override;
    void Click() override;
    void StepFrames(int frames) override;
    void Shelve(int instanceId) override;
    void TakeOut(int instanceId, XPoint at) override;
    void ShowArea(const std::string& area) override;
    void SetVariants(int instanceId, int variantA, int variantB) override;
    void DeleteSprite(int instanceId) override;
    void SaveScene(const std::string& path, const SpriteLabels& labels) override;
    void CloseScene() override;
    SpriteLabels OpenScene(const std::string& path) override;
    // The same two in memory: the scene saved as SaveScene saves it (the same text, the same
    // closing) but kept, and opened again from that text; `name` stands for a file in messages.
    std::string KeepScene(const SpriteLabels& labels);
    SpriteLabels OpenKeptScene(const std::string& text, const std::string& name);
    void Render(const std::string& pngPath) override;
    std::vector<SpriteFacts> LiveSprites() override;
    std::string ShownArea() override;
    std::size_t ClipCount() override;
    std::vector<ClipFact> ClipsPlayedFrom(std::size_t first) override;
    int StoredRecordCount(int treeId) override;
    long FramesRun() override { return m_frames; }
    // While on, every frame runs guarded (CallGuard.h): a toy that crashes in one ends the frame
    // there, and the command that ran it fails saying so; FrameCrash() keeps the fault's words
    // until ClearFrameCrash.
    void GuardFrames(bool on) { m_guardFrames = on; }
    const std::string& FrameCrash() const { return m_frameCrash; }
    void ClearFrameCrash() { m_frameCrash.clear(); }
    std::vector<std::string> TakeNotices() override;

    // Frames an opened scene's sprites run before the host looks for saved entries that no
    // toy read back: a tree reads its own when it is made, and brings its ornaments back,
    // which read theirs, in its first frames.
    static constexpr int kFramesBeforeReadBackCheck = 3;

private:
    void FramesRan(int frames);
    void SayWhatWasNotReadBack();

    long m_frames = 0;
    bool m_guardFrames = false;
    std::string m_frameCrash;
    int m_framesUntilReadBackCheck = -1; // none pending
    std::vector<std::string> m_notices;
};

// Height of the shelf band drawn below the shown area.
constexpr int kShelfBandHeight = 100;

// The shown area and the shelf band below it, as "render" draws them.
Canvas DrawShownScene(RenderCount& count);

// The instance-data file that goes with the scene file at `scenePath`.
std::string InstanceDataPath(const std::string& scenePath);

// The scene's saveable sprites as a scene file lists them, front to back.
SavedScene CaptureScene(const SpriteLabels& labels);
