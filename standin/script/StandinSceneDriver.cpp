// Scene scripts against the stand-in scene; see StandinSceneDriver.h.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "AlpoSprite.h"
#include "CallGuard.h"
#include "DataFile.h"
#include "DataFileStore.h"
#include "Filmstrip.h"
#include "formats/ByteIo.h"
#include "ModuleLoader.h"
#include "OrnamentToy.h"
#include "Oberon.h"
#include "QuotedInput.h"
#include "Scene.h"
#include "SceneRenderer.h"
#include "ShellGlobals.h"
#include "StandinSceneDriver.h"
#include "ToyModule.h"
#include "ToyClips.h"
#include "ToyResources.h"
#include "ToySprite.h"
#include "UserInput.h"

namespace {

std::string Quoted(const std::string& text) { return QuotedInput(text); }

[[noreturn]] void Fail(const std::string& expected, const std::string& found) { throw ScriptFailure{expected, found}; }

ToyModule* Module(const std::string& path) {
    std::string error;
    ToyModule* module = LoadedToyModule(path, error);
    if (!module) Fail("a toy module at " + Quoted(path), error);
    return module;
}

AlpoSprite* Sprite(int instanceId) {
    AlpoSprite* sprite = scene::FindById(static_cast<int16_t>(instanceId));
    if (!sprite) Fail("a live sprite #" + std::to_string(instanceId), "none");
    return sprite;
}

std::string AreaNames() {
    std::string names;
    for (const char* name : {"Play", "Shelf", "Limbo"}) names += std::string(names.empty() ? "" : ", ") + name;
    return names;
}

Host* AreaNamed(const std::string& name) {
    Host* area = scene::Area(name.c_str());
    if (!area) Fail("an area of the scene (" + AreaNames() + ")", Quoted(name));
    return area;
}

// Object `loadIndex` of the module at `path`, made but in no scene yet.
AlpoSprite* NewSprite(const std::string& path, int loadIndex) {
    ToyModule* module = Module(path);
    std::string crash;
    XDownload* object = module->CreateGuarded(loadIndex, kLoadFromScene, crash);
    if (!crash.empty()) Fail("object " + std::to_string(loadIndex) + " of " + Quoted(path), "the module " + crash);
    if (!object) Fail("object " + std::to_string(loadIndex) + " of " + Quoted(path), "the module made nothing");
    auto* sprite = dynamic_cast<AlpoSprite*>(object);
    if (!sprite) {
        delete object;
        Fail("a sprite from object " + std::to_string(loadIndex) + " of " + Quoted(path),
             "an object that is no sprite");
    }
    return sprite;
}

// A sprite that never joined the scene goes away without touching the instance data: not
// saveable, a toy leaves its stored entries alone.
void DiscardUnplaced(AlpoSprite* sprite) {
    sprite->SetSaveable(false);
    delete sprite;
}

// Puts a sprite made by NewSprite at `at` in `area` with the id asked for (0: the next free
// one), gives it saved adjective values, and lets the toy set itself up.
AlpoSprite* PlaceSprite(AlpoSprite* sprite, const std::string& path, int loadIndex, Host* area, XPoint at, int16_t id,
                        bool fresh, const std::vector<std::pair<int, int32_t>>& adjectives = {}) {
    if (!scene::Add(sprite, area, at, id)) {
        DiscardUnplaced(sprite);
        Fail("a free instance id for " + Quoted(path), "#" + std::to_string(id) + " taken");
    }
    if (!sprite->m_awayFilmstrip) {
        // What the shelf shows of it; a toy without an away strip is left without one.
        ToyModule* module = Module(path);
        const LoadInfo info = module->InfoFor(loadIndex, kLoadFromScene);
        sprite->m_awayFilmstrip = GetAwayFilmstripFromDLL(info.m_className, module->Libraries());
    }
    for (const auto& [index, value] : adjectives) sprite->SetAdjValue(static_cast<EAdj>(index), value);
    if (auto* toy = dynamic_cast<ToySprite*>(sprite)) {
        std::string crash;
        if (!CallGuarded([&] { toy->InitToy(fresh, area); }, crash))
            Fail("object " + std::to_string(loadIndex) + " of " + Quoted(path) + " set up",
                 "the toy crashed in InitToy (" + crash + ")");
    }
    return sprite;
}

// The saved scene at `path`, checked line by line.
SavedScene ReadScene(const std::string& path) {
    SavedScene saved;
    SceneFileError damage;
    if (!ReadSceneFile(path, saved, damage)) {
        if (damage.line == 0) Fail(damage.expected + " " + path, damage.found);
        Fail(damage.expected + " (" + path + " line " + std::to_string(damage.line) + ")", damage.found);
    }
    return saved;
}

// Fills `store` with the scene's instance data: the block in the file, or for a file of the
// first layout the data file beside it.
void ReadInstanceData(const std::string& path, const SavedScene& saved, CDataFile& store) {
    std::string error;
    const bool read = saved.hasInstanceData
                          ? DecodeDataFile(store, saved.instanceData, path + " (instance data)", error)
                          : LoadDataFile(store, InstanceDataPath(path), error);
    if (!read) Fail("the scene's instance data", error);
}

// Everything a saved scene needs before the open scene may go: its areas, distinct instance
// ids, and a sprite from each module and load index it names. The sprites made are given
// back, front to back, for PlaceSavedSprites; on any failure they are discarded.
std::vector<AlpoSprite*> PrepareSavedSprites(const SavedScene& saved) {
    if (!saved.shownArea.empty()) AreaNamed(saved.shownArea);
    std::set<int> ids;
    for (const SavedSprite& s : saved.sprites) {
        AreaNamed(s.area);
        if (s.instanceId == 0) Fail("an instance id other than 0", "#0 for " + Quoted(s.modulePath));
        if (!ids.insert(s.instanceId).second)
            Fail("a different instance id for each sprite", "#" + std::to_string(s.instanceId) + " twice");
    }
    std::vector<AlpoSprite*> made;
    try {
        for (const SavedSprite& s : saved.sprites) made.push_back(NewSprite(s.modulePath, s.loadIndex));
    } catch (...) {
        for (AlpoSprite* sprite : made) DiscardUnplaced(sprite);
        throw;
    }
    return made;
}

// Builds the saved scene from sprites PrepareSavedSprites made, into the closed scene whose
// store already holds the saved instance data.
SpriteLabels PlaceSavedSprites(const SavedScene& saved, std::vector<AlpoSprite*> made) {
    scene::ShowArea(saved.shownArea.empty() ? nullptr : AreaNamed(saved.shownArea));
    SpriteLabels labels;
    // Added back to front, since each new sprite goes in front of the others.
    for (std::size_t i = saved.sprites.size(); i-- > 0;) {
        const SavedSprite& s = saved.sprites[i];
        Host* area = scene::Area(s.shelved ? "Play" : s.area.c_str());
        AlpoSprite* sprite = std::exchange(made[i], nullptr);
        try {
            PlaceSprite(sprite, s.modulePath, s.loadIndex, area, s.drawPoint, static_cast<int16_t>(s.instanceId), false,
                        s.adjectives);
        } catch (...) {
            for (AlpoSprite* left : made)
                if (left) DiscardUnplaced(left);
            throw;
        }
        sprite->m_flags = s.flags;
        sprite->SetSaveable(s.saveable);
        if (s.shelved) scene::Shelve(sprite);
        if (!s.label.empty()) labels[s.label] = s.instanceId;
    }
    return labels;
}

// A data file of the first layout beside a scene file that no longer needs it.
void RemoveSupersededDataFile(const std::string& scenePath) {
    const std::string dataPath = InstanceDataPath(scenePath);
    std::ifstream in(dataPath, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, sizeof magic) || std::string(magic, 4) != "YWDF") return;
    in.close();
    std::remove(dataPath.c_str());
}

} // namespace

std::string InstanceDataPath(const std::string& scenePath) { return scenePath + ".data"; }

SavedScene CaptureScene(const SpriteLabels& labels) {
    SavedScene saved;
    saved.shownArea = scene::AreaName(g_Oberon.m_curHost);
    for (AlpoSprite* s : g_Oberon.GetFastList()) {
        if (!s->GetSaveable() || s->GetShouldIBeDeleted()) continue;
        SavedSprite entry;
        entry.instanceId = s->m_instanceId;
        entry.area = scene::AreaName(s->m_host);
        entry.drawPoint = s->GetDrawPoint();
        entry.loadIndex = s->m_loadIndex;
        entry.flags = s->m_flags;
        entry.physical = s->GetPhysical();
        entry.saveable = true;
        entry.grabable = s->GetGrabable();
        entry.shelved = s->m_shelved != 0;
        for (int index = 0; index < kAdjCount; ++index) {
            const int32_t value = s->GetAdjValue(static_cast<EAdj>(index));
            if (value != 0) entry.adjectives.emplace_back(index, value);
        }
        for (const auto& label : labels) {
            if (label.second == s->m_instanceId) entry.label = label.first;
        }
        entry.modulePath = s->m_modulePath;
        saved.sprites.push_back(entry);
    }
    return saved;
}

void StandinSceneDriver::LoadModule(const std::string& path) { Module(path); }

int StandinSceneDriver::CreateSprite(const std::string& modulePath, int loadIndex, XPoint at) {
    Host* shown = g_Oberon.m_curHost;
    if (!shown) Fail("a shown area to create a sprite in", "none shown");
    return PlaceSprite(NewSprite(modulePath, loadIndex), modulePath, loadIndex, shown, at, 0, true)->m_instanceId;
}

void StandinSceneDriver::MoveCursor(XPoint at) { scene::MoveCursor(at); }

void StandinSceneDriver::Press() {
    scene::Press();
    StepFrames(1);
}

void StandinSceneDriver::Release() {
    scene::Release();
    StepFrames(1);
}

// A click as the user makes one: a press and a release where the cursor is.
void StandinSceneDriver::Click() {
    if (scene::IsButtonDown()) Fail("the button up for a click", "it is held down");
    Press();
    Release();
}

void StandinSceneDriver::StepFrames(int frames) {
    if (!m_guardFrames && m_framesUntilReadBackCheck < 0) {
        scene::StepFrames(frames);
        m_frames += frames;
        return;
    }
    // One at a time while frames are guarded or the check is due, so that the check comes
    // after the frames it waits for.
    for (int i = 0; i < frames; ++i) {
        std::string crash;
        if (!m_guardFrames) {
            scene::StepFrame();
        } else if (!CallGuarded([] { scene::StepFrame(); }, crash)) {
            scene::AbandonFrame();
            m_frameCrash = crash;
            Fail("frames that run", "a toy crashed in a frame (" + crash + ")");
        }
        ++m_frames;
        FramesRan(1);
    }
}

void StandinSceneDriver::FramesRan(int frames) {
    if (m_framesUntilReadBackCheck < 0) return;
    m_framesUntilReadBackCheck -= frames;
    if (m_framesUntilReadBackCheck <= 0) SayWhatWasNotReadBack();
}

void StandinSceneDriver::SayWhatWasNotReadBack() {
    m_framesUntilReadBackCheck = -1;
    const std::vector<std::string> unread = UnreadDataFileKeys(g_DataFile);
    if (!unread.empty()) m_notices.push_back("not read back: " + DescribeKeyRuns(unread));
}

std::vector<std::string> StandinSceneDriver::TakeNotices() { return std::exchange(m_notices, {}); }

void StandinSceneDriver::Shelve(int instanceId) { scene::Shelve(Sprite(instanceId)); }

void StandinSceneDriver::TakeOut(int instanceId, XPoint at) { scene::TakeOut(Sprite(instanceId), at); }

void StandinSceneDriver::ShowArea(const std::string& area) { scene::ShowArea(AreaNamed(area)); }

void StandinSceneDriver::SetVariants(int instanceId, int variantA, int variantB) {
    auto* ornament = dynamic_cast<OrnamentToy*>(Sprite(instanceId));
    if (!ornament) Fail("an ornament toy #" + std::to_string(instanceId), "a sprite of another kind");
    ornament->SetVariantA(variantA);
    if (ornament->GetAdjValue(kAdjKindCode) == kKindStar) ornament->SetVariantB(variantB);
}

void StandinSceneDriver::DeleteSprite(int instanceId) {
    scene::Delete(Sprite(instanceId));
    scene::RemoveDeleted(); // what its destructor marked, a tree its ornaments
}

namespace {

// The scene as SaveScene writes it, with its instance data, after closing it with the teardown
// flag set, which is what makes every tree write its records. A scene that cannot be saved
// comes back as it was and the failure says why.
SavedScene CloseForSaving(const SpriteLabels& labels, const std::string& where) {
    SavedScene saved = CaptureScene(labels);
    const std::string unsaveable = SceneNameProblem(saved);
    if (!unsaveable.empty()) Fail("a scene whose names can be saved", unsaveable);
    scene::Close();
    const std::string error = DataFileProblem(g_DataFile);
    if (!error.empty()) {
        PlaceSavedSprites(saved, PrepareSavedSprites(saved));
        Fail("the scene saved to " + where, error + "; the scene is still open");
    }
    saved.hasInstanceData = true;
    saved.instanceData = EncodeDataFile(g_DataFile);
    return saved;
}

// Opens `saved` (read from `name`) in place of the scene now open; see OpenScene.
SpriteLabels OpenSaved(const SavedScene& saved, const std::string& name) {
    CDataFile store;
    ReadInstanceData(name, saved, store);
    std::vector<AlpoSprite*> made = PrepareSavedSprites(saved);
    scene::Close();
    ReadInstanceData(name, saved, g_DataFile);
    return PlaceSavedSprites(saved, std::move(made));
}

} // namespace

void StandinSceneDriver::SaveScene(const std::string& path, const SpriteLabels& labels) {
    // Said before the save writes the store anew without them.
    if (m_framesUntilReadBackCheck >= 0) SayWhatWasNotReadBack();
    SavedScene saved = CloseForSaving(labels, Quoted(path));
    const std::string error = WriteSceneFile(path, saved);
    if (!error.empty()) {
        // Nothing on disk changed; the scene comes back from what was to be saved, so that it
        // can be saved elsewhere.
        PlaceSavedSprites(saved, PrepareSavedSprites(saved));
        Fail("the scene saved to " + Quoted(path), error + "; the scene is still open");
    }
    RemoveSupersededDataFile(path);
}

std::string StandinSceneDriver::KeepScene(const SpriteLabels& labels) {
    if (m_framesUntilReadBackCheck >= 0) SayWhatWasNotReadBack();
    return FormatSceneFile(CloseForSaving(labels, "memory"));
}

SpriteLabels StandinSceneDriver::OpenKeptScene(const std::string& text, const std::string& name) {
    SavedScene saved;
    SceneFileError damage;
    if (!ParseSceneFile(text, saved, damage))
        Fail(damage.expected + " (" + name + " line " + std::to_string(damage.line) + ")", damage.found);
    SpriteLabels labels = OpenSaved(saved, name);
    m_framesUntilReadBackCheck = kFramesBeforeReadBackCheck;
    return labels;
}

void StandinSceneDriver::CloseScene() {
    m_framesUntilReadBackCheck = -1; // nothing of it is kept
    scene::Close();
}

SpriteLabels StandinSceneDriver::OpenScene(const std::string& path) {
    SpriteLabels labels = OpenSaved(ReadScene(path), path);
    m_framesUntilReadBackCheck = kFramesBeforeReadBackCheck;
    return labels;
}

Canvas DrawShownScene(RenderCount& count) {
    std::vector<RenderSprite> list;
    Host* shelf = scene::ShelfArea();
    for (AlpoSprite* s : g_Oberon.GetFastList()) {
        const bool shelved = s->m_host == shelf;
        if (!shelved && (!g_Oberon.m_curHost || s->m_host != g_Oberon.m_curHost)) continue;
        RenderSprite r;
        r.id = s->m_instanceId;
        r.at = s->GetDrawPoint();
        if (s->m_filmstrip) {
            r.picture = s->m_filmstrip->CurrentPicture();
            r.palette = &s->m_filmstrip->m_palette;
        }
        r.zFixPartner = s->m_zFixSprite ? s->m_zFixSprite->m_instanceId : -1;
        r.zFixMode = s->m_zFixMode;
        r.shelved = shelved;
        if (s->m_awayFilmstrip) {
            r.awayPicture = s->m_awayFilmstrip->CurrentPicture();
            r.awayPalette = &s->m_awayFilmstrip->m_palette;
        }
        list.push_back(r);
    }
    RenderLayout layout;
    layout.areaWidth = scene::kSceneWidth;
    layout.areaHeight = scene::kSceneHeight;
    layout.shelfHeight = kShelfBandHeight;
    return RenderScene(list, layout, count);
}

void StandinSceneDriver::Render(const std::string& pngPath) {
    RenderCount count;
    const Canvas canvas = DrawShownScene(count);
    const std::string error = WritePng(pngPath, canvas);
    if (!error.empty()) Fail("a picture written to " + Quoted(pngPath), error);
    std::printf("rendered %s: %d sprites drawn, %d on the shelf, %d without a picture\n", pngPath.c_str(), count.drawn,
                count.shelved, count.skipped);
}

std::vector<SpriteFacts> StandinSceneDriver::LiveSprites() {
    std::vector<SpriteFacts> facts;
    for (AlpoSprite* s : g_Oberon.GetFastList()) {
        SpriteFacts f;
        f.instanceId = s->m_instanceId;
        f.modulePath = s->m_modulePath;
        f.loadIndex = s->m_loadIndex;
        f.area = scene::AreaName(s->m_host);
        f.drawPoint = s->GetDrawPoint();
        f.zFixPartner = s->m_zFixSprite && scene::Contains(s->m_zFixSprite) ? s->m_zFixSprite->m_instanceId : -1;
        f.zFixMode = s->m_zFixMode;
        f.kindCode = s->GetAdjValue(kAdjKindCode);
        f.physical = s->GetPhysical();
        f.grabable = s->GetGrabable();
        f.shelved = s->m_shelved != 0;
        f.held = s->GetGrabbing() != nullptr;
        f.saveable = s->GetSaveable();
        f.speed = s->GetSpeed();
        f.rect = s->GetDrawRect();
        if (auto* ornament = dynamic_cast<OrnamentToy*>(s)) {
            f.ornament = true;
            f.variantA = ornament->GetVariantA();
            f.variantB = ornament->GetVariantB();
        }
        facts.push_back(f);
    }
    return facts;
}

std::string StandinSceneDriver::ShownArea() { return scene::AreaName(g_Oberon.m_curHost); }

std::size_t StandinSceneDriver::ClipCount() { return ClipsAskedFor(); }

std::vector<ClipFact> StandinSceneDriver::ClipsPlayedFrom(std::size_t first) {
    const std::vector<ClipPlay>& kept = ClipLog();
    const std::size_t firstKept = ClipsAskedFor() - kept.size();
    std::vector<ClipFact> clips;
    for (std::size_t i = std::max(first, firstKept) - firstKept; i < kept.size(); ++i)
        clips.push_back(ClipFact{kept[i].spriteId, kept[i].clip, kept[i].pan});
    return clips;
}

int StandinSceneDriver::StoredRecordCount(int treeId) {
    std::vector<uint8_t> header;
    if (!ReadDataFileEntry(g_DataFile, "Yulewood " + std::to_string(treeId), header) || header.size() != 12) {
        return -1;
    }
    // The header's second little-endian 32-bit field is the record count.
    return static_cast<int>(GetU32(&header[4]));
}
