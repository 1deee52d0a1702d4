// Scene scripts run against a fake scene: whatever a script says, the runner either runs it
// through or stops at one line with a message naming the file and that line; it never asks
// the scene for anything out of range (a negative frame count, a sprite it was not given).
#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "SceneScript.h"

namespace {

// A scene that keeps only what a script can observe: sprites, where they are, saved scenes.
class FakeSceneDriver : public SceneDriver {
public:
    static constexpr std::size_t kMaxSprites = 64;

    void LoadModule(const std::string& path) override {
        // Any path containing "missing" is refused, which lets a script reach the load failure
        // path without touching a disk; other paths succeed and load nothing.
        if (path.find("missing") != std::string::npos) throw ScriptFailure{"a toy module", "no file " + path};
    }
    int CreateSprite(const std::string& modulePath, int loadIndex, XPoint at) override {
        // A full scene is a script failure and not a broken property: 64 sprites fit and the 65th
        // creation throws. CloseScene makes the room free again.
        if (m_sprites.size() >= kMaxSprites) throw ScriptFailure{"room for one more sprite", "a full scene"};
        SpriteFacts s;
        s.instanceId = m_nextId++;
        s.modulePath = modulePath;
        s.loadIndex = loadIndex;
        s.area = m_shown;
        s.drawPoint = at;
        // Load indexes 0, 1 and 2 give kinds 62, 63 and 64, and 3 starts again at 62. Kind 63
        // alone is not an ornament.
        s.kindCode = 62 + loadIndex % 3;
        s.ornament = s.kindCode != 63;
        s.physical = s.grabable = true;
        m_sprites.push_back(s);
        return s.instanceId;
    }
    void MoveCursor(XPoint at) override { m_cursor = at; }
    void Press() override { m_pressed = true; }
    void Release() override { m_pressed = false; }
    // Goes through StepFrames, so a click costs two frames and leaves the pressed state alone.
    void Click() override { StepFrames(2); }
    void StepFrames(int frames) override {
        FUZZ_CHECK(frames >= 0, "no negative frame count reaches the scene");
        m_frames += frames;
    }
    void Shelve(int instanceId) override {
        SpriteFacts& s = Find(instanceId);
        s.shelved = true;
        s.area = "Shelf";
    }
    void TakeOut(int instanceId, XPoint at) override {
        SpriteFacts& s = Find(instanceId);
        s.shelved = false;
        s.area = m_shown;
        s.drawPoint = at;
    }
    void ShowArea(const std::string& area) override { m_shown = area; }
    void SetVariants(int instanceId, int variantA, int variantB) override {
        SpriteFacts& s = Find(instanceId);
        s.variantA = variantA;
        s.variantB = variantB;
    }
    void SaveScene(const std::string& path, const SpriteLabels& labels) override {
        // The copy must be taken before CloseScene empties the live list. Saving to a path again
        // replaces what it held.
        m_saved[path] = Saved{m_sprites, labels};
        CloseScene();
    }
    void CloseScene() override { m_sprites.clear(); }
    SpriteLabels OpenScene(const std::string& path) override {
        const auto found = m_saved.find(path);
        if (found == m_saved.end()) throw ScriptFailure{"a saved scene", "no scene " + path};
        // Replaces whatever is live. Sprites return with the ids they were saved with, so the
        // labels returned next still match them, and the saved copy stays for another opening.
        m_sprites = found->second.sprites;
        return found->second.labels;
    }
    void Render(const std::string&) override {}
    std::vector<SpriteFacts> LiveSprites() override { return m_sprites; }
    // An even id such as 4 gives -1; an odd one gives its remainder, so 9 gives 2 and 7 gives 0.
    int StoredRecordCount(int treeId) override { return treeId % 2 == 0 ? -1 : treeId % 7; }
    void DeleteSprite(int instanceId) override {
        // Unlike Find, an unknown id is ignored here. The loop returns straight after erase, which
        // invalidates the iterator.
        for (auto it = m_sprites.begin(); it != m_sprites.end(); ++it)
            if (it->instanceId == instanceId) {
                m_sprites.erase(it);
                return;
            }
    }
    std::string ShownArea() override { return "Play"; }
    // Every other count plays a clip, so that "expect sound" sees both answers.
    std::size_t ClipCount() override {
        // The clip is added before the size is read: successive calls return 0, 1, 1, 2.
        if (++m_clipCalls % 2 == 0) m_clips.push_back(ClipFact{1, "XMAS3", 90});
        return m_clips.size();
    }
    std::vector<ClipFact> ClipsPlayedFrom(std::size_t first) override {
        // Checked before the iterator arithmetic, which is undefined past the end. A count equal
        // to the size is allowed and gives an empty list.
        FUZZ_CHECK(first <= m_clips.size(), "the runner asks only for clips from a count the scene gave");
        return {m_clips.begin() + static_cast<long>(first), m_clips.end()};
    }
    std::vector<ClipFact> m_clips;
    int m_clipCalls = 0;

private:
    struct Saved {
        std::vector<SpriteFacts> sprites;
        SpriteLabels labels;
    };

    // The reference points into m_sprites, so use it before the list changes. FuzzFailure must not
    // return, as no value follows it.
    SpriteFacts& Find(int instanceId) {
        for (SpriteFacts& s : m_sprites) {
            if (s.instanceId == instanceId) return s;
        }
        FuzzFailure(__FILE__, __LINE__, "the runner names only sprites the scene holds");
    }

    std::vector<SpriteFacts> m_sprites;
    std::map<std::string, Saved> m_saved;
    std::string m_shown = "Play";
    XPoint m_cursor{0, 0};
    bool m_pressed = false;
    long long m_frames = 0;
    // Not reset when a scene closes, so a new sprite never shares an id with one in a saved scene.
    int m_nextId = 1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input has no terminator and may contain zero bytes, so the length is passed explicitly.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Script script;
    ScriptError error;
    if (!ParseScript("fuzz.scene", text, script, error)) return 0;
    // A new driver for each input keeps saved scenes and ids from leaking into the next run.
    FakeSceneDriver driver;
    std::ostringstream notes;
    ScriptContext context{driver, {}, {0, 0}, &notes};
    if (RunScript(script, context, error)) return 0;
    // Searching backwards from position 0 can match only at the start, making this a prefix test.
    FUZZ_CHECK(error.Message().rfind("fuzz.scene:", 0) == 0, "a failure names the file");
    bool known = false;
    // Stays false for a script without lines, so a failure there breaks the property too.
    for (const ScriptLine& line : script.lines) known = known || line.number == error.line;
    FUZZ_CHECK(known, "a failure names a line of the script");
    return 0;
}
