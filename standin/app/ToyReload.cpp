// Reloading a toy module in the play window; see ToyReload.h.
#include "ToyReload.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "AlpoSprite.h"
#include "CallGuard.h"
#include "FileReplace.h"
#include "ModuleLoader.h"
#include "Oberon.h"
#include "PlaySession.h"
#include "Scene.h"
#include "ShellGlobals.h"
#include "StandinSceneDriver.h"
#include "ToyModule.h"
#include "ToySprite.h"

namespace {

// Where a kept scene goes when neither version of a toy can open it again, so that nothing of
// it is lost.
const char kRescuedScene[] = "kept-before-reload.saved";

// The same eight-digit form that the toy check prints, so that version numbers can be compared by
// eye.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

std::string Version(int number) { return "version " + std::to_string(number); }

// A failure of the kept scene's opening, in words: the module's own words when it crashed.
std::string Words(const ScriptFailure& failure) {
    // RollBack puts the toy's name and version in front of these words, so the lead is cut: "the
    // toy crashed in InitToy" becomes "crashed in InitToy". Both tests are needed, as a failure
    // that begins this way but is no crash must keep its expected and found parts.
    for (const char* lead : {"the module ", "the toy "})
        if (failure.found.rfind(lead, 0) == 0 && failure.found.find("crashed in ") != std::string::npos)
            return failure.found.substr(std::string(lead).size());
    return "could not open the kept scene again: expected " + failure.expected + ", found " + failure.found;
}

// Closes the scene even when the code of a failed version crashes in a destructor: the sprite
// being destroyed is out of the scene's list before its destructor runs, so each try gets
// further. What a crashed destructor held is left as it is.
void CloseSceneGuarded() {
    ShlGlobals* shell = g_ShlGlobals;
    // Remembered because a crash that breaks off scene::Close could leave the flag changed. It is
    // put back before the next try, which then starts from the same state as the first.
    const uint8_t tearingDown = shell ? shell->m_tearingDown : 0;
    for (int tries = 0; tries <= scene::SpriteCount() + 1; ++tries) {
        std::string crash;
        if (CallGuarded([] { scene::Close(); }, crash)) return;
        scene::AbandonFrame();
        if (shell) shell->m_tearingDown = tearingDown;
    }
}

// Makes, sets up and destroys one of every object the module lists, each call guarded, as
// the check of a toy does: "" when all went well, else what went wrong in words.
std::string TryObjects(ToyModule& module) {
    // The version comes first, so that a module built for another interface is turned away before
    // its objects are made. The first thing that goes wrong ends the trial, since its text becomes
    // the reason for the roll back.
    uint32_t version = 0;
    std::string crash;
    if (!CallGuarded([&] { version = module.Exports().getDLLVersion(); }, crash))
        return "crashed in GetDLLVersion (" + crash + ")";
    if (version != kToyDllVersion)
        return "is version " + Hex(version) + " of the toy interface, not " + Hex(kToyDllVersion);
    pfvector<LoadInfo> listed;
    // GetLoadInfo takes the list over and deletes it, so there is no delete here.
    auto* libraries = new XLibraryList(module.Libraries()->m_module, module.Path().c_str());
    if (!CallGuarded([&] { module.Exports().getLoadInfo(listed, kLoadFromScene, module.Path().c_str(), libraries); },
                     crash))
        return "crashed in GetLoadInfo (" + crash + ")";
    for (const LoadInfo& info : listed) {
        // Failure is told by the crash text and not by a null object. A null without a crash
        // passes: the casts give null, and deleting it does nothing.
        XDownload* object = module.CreateGuarded(info.m_loadIndex, kLoadFromScene, crash);
        if (!crash.empty()) return crash;
        auto* sprite = dynamic_cast<AlpoSprite*>(object);
        if (auto* toy = dynamic_cast<ToySprite*>(sprite))
            if (!CallGuarded([&] { toy->InitToy(true, nullptr); }, crash)) return "crashed in InitToy (" + crash + ")";
        // Never in the scene: not saveable, so it leaves the instance data alone.
        if (sprite) sprite->SetSaveable(false);
        if (!CallGuarded([&] { delete object; }, crash)) return "crashed in its destructor (" + crash + ")";
    }
    return "";
}

} // namespace

// What a reload needs in order to go back. An empty kept means that the scene was not touched, and
// RollBack then neither closes nor reopens it.
struct ToyReload::Attempt {
    std::string path;
    std::string name;    // "Cane.toy"
    ToyVersion previous; // number 0: none played before
    ToyVersion next;
    std::string kept; // the scene as saved in memory
    std::chrono::steady_clock::time_point began;
    int spritesBefore = 0;
};

std::string ToyFileName(const std::string& path) {
    // Accepts both kinds of slash: "toys/Cane.toy" gives "Cane.toy", and a path without a folder
    // comes back whole.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool LookAtToyFile(const std::string& path, std::string& problem) {
    if (CheckModuleFile(path, problem)) return true;
    // The lead is cut off because Refuse says the toy's name and "cannot be loaded" itself, and
    // the message would otherwise say it twice.
    const std::string lead = path + ": cannot be loaded: ";
    if (problem.rfind(lead, 0) == 0) problem.erase(0, lead.size());
    return false;
}

// Lists what still points into a module that is about to be unloaded. An empty list lets Reload go
// on, and anything else makes it keep the old version.
std::vector<std::string> HeldIn(const ModuleAddressRange& range) {
    std::vector<std::string> held;
    if (range.begin == range.end) return held;
    // Reads the pointer to the virtual table from the start of the object. A sprite whose class is
    // defined in the module has its table there, and any virtual call on it after the unloading
    // would go through memory that is gone.
    const auto tableOf = [](const AlpoSprite* sprite) { return *reinterpret_cast<void* const*>(sprite); };
    for (const AlpoSprite* sprite : g_Oberon.GetFastList())
        if (range.Contains(tableOf(sprite)))
            held.push_back("sprite #" + std::to_string(sprite->m_instanceId) + "'s virtual table");
    // The held sprite is looked at by itself, so that it is found even if it is not in the fast
    // list.
    if (const AlpoSprite* grab = AlpoSprite::GetUserGrab())
        if (range.Contains(tableOf(grab))) held.push_back("the virtual table of the sprite the user holds");
    return held;
}

ToyReload::ToyReload(StandinSceneDriver& driver, PlaySession& session, ToyVersions& versions)
    : m_driver(driver),
      m_session(session),
      m_versions(versions) {}

// For the outcome of a reload: the text is remembered as the last message as well as said. Side
// remarks go to Say directly and leave the last message alone.
void ToyReload::Tell(const std::string& text) {
    m_lastMessage = text;
    m_session.Say(text);
}

// Gives each module its first version, so that a later reload has one to fall back to. A module
// that cannot be copied is announced and skipped, and the others still get theirs.
void ToyReload::Start(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        ToyVersion first;
        std::string error;
        if (!m_versions.Take(path, first, error)) {
            m_session.Say(ToyFileName(path) + " " + error + "; it plays from its own file and cannot be reloaded");
            continue;
        }
        m_versions.Keep(path, first);
        // The path stays the module's name everywhere, while the file actually loaded is the copy.
        // It has to be set before the module is opened.
        SetModuleFile(path, first.file);
    }
}

void ToyReload::ReadToyBoxAgain(const std::string& added) {
    std::vector<std::string> paths;
    for (const ToyBoxEntry& entry : m_session.ToyBox()) paths.push_back(entry.modulePath);
    if (!added.empty()) paths.push_back(added);
    // A module with three objects has put its path in three times. Sorting brings equal paths
    // together, as unique removes only neighbours, and it also puts the box in path order.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    std::vector<std::string> problems;
    std::vector<ToyBoxEntry> box = ReadToyBox(paths, problems);
    for (const std::string& problem : problems) m_session.Say("toy box: " + problem);
    m_session.SetToyBox(std::move(box));
}

// For a file already found unloadable before any reload began. The scene and the playing version
// are not touched, and the file only uses up a version number so that the message can name it.
void ToyReload::Refuse(const std::string& path, const std::string& problem) {
    EndProbation();
    ToyVersion broken;
    std::string error;
    m_versions.Take(path, broken, error); // only its number: it will not be loaded
    m_versions.Drop(broken);
    const ToyVersion& playing = m_versions.Playing(path);
    Tell(ToyFileName(path) + " " + Version(broken.number) + " cannot be loaded: " + problem +
         (playing.number ? "; still playing " + Version(playing.number) : ""));
}

// Goes back from a version that failed, at whatever step it did. The scene is closed first, since
// its sprites' code lies in the module that is closed next, and only then can the path be pointed
// at the previous file and loaded again. If the old version fails too, the kept scene goes to a
// file.
void ToyReload::RollBack(Attempt& attempt, const std::string& why) {
    if (!attempt.kept.empty()) CloseSceneGuarded();
    CloseToyModule(attempt.path);
    m_versions.Drop(attempt.next);
    SetModuleFile(attempt.path, attempt.previous.file);
    const std::string failed = attempt.name + " " + Version(attempt.next.number) + " " + why;
    // A newcomer that failed with no scene kept has nothing to go back to, so the message is all
    // that is left to do.
    if (attempt.previous.number == 0 && attempt.kept.empty()) {
        Tell(failed + "; not added to the toy box");
        return;
    }
    // A module that played from its own file (no copy could be made of it, or a scene opened
    // it before it was taken) goes back to that file.
    const std::string still = attempt.previous.number ? "; still playing " + Version(attempt.previous.number)
                                                      : "; playing its own file again";
    std::string error;
    if (!LoadedToyModule(attempt.path, error)) {
        Tell(failed + "; the version before cannot be loaded again either (" + error + ")");
        Rescue(attempt.kept);
        return;
    }
    if (!attempt.kept.empty()) {
        try {
            m_session.Labels() = m_driver.OpenKeptScene(attempt.kept, "the kept scene");
        } catch (const ScriptFailure& failure) {
            Tell(failed + "; the kept scene does not open again either (" + Words(failure) + ")");
            Rescue(attempt.kept);
            return;
        }
        // The trees' ornaments back before the words, so that the status line ends with them.
        std::string crash;
        if (!CallGuarded([] { scene::StepFrame(); }, crash)) scene::AbandonFrame();
    }
    // The empty argument adds no path, so only modules already in the box are read again.
    ReadToyBoxAgain("");
    Tell(failed + still);
}

// The last resort when no version can show the scene. An earlier rescued scene under the same name
// is replaced, and a failure to write is reported in words.
void ToyReload::Rescue(const std::string& kept) {
    if (kept.empty()) return;
    const std::string error = ReplaceFileContents(kRescuedScene, kept);
    m_session.Say(error.empty() ? std::string("the scene is saved in ") + kRescuedScene
                                : "the scene could not be saved either: " + error);
}

void ToyReload::EndProbation() {
    // Number 0 means that nothing is on probation, which lets callers use this without asking
    // first.
    if (m_probationVersion.number == 0) return;
    // Until this point the version was only taken and not kept. Its saved scene is dropped below,
    // so after this a crash can no longer be rolled back.
    m_versions.Keep(m_probationPath, m_probationVersion);
    m_probationLeft = 0;
    m_probationVersion = ToyVersion{};
    m_probationKept.clear();
}

// Swaps the module under a running scene. All that can fail without harm comes first: copying the
// file, keeping the scene and looking for leftovers. Once the old module is closed, each failure
// goes through RollBack.
void ToyReload::Reload(const std::string& path) {
    EndProbation(); // the version on probation has done well enough
    Attempt attempt;
    attempt.path = path;
    attempt.name = ToyFileName(path);
    // Read after EndProbation, so that a version which was still on probation a moment ago is the
    // one to fall back to.
    attempt.previous = m_versions.Playing(path);
    attempt.began = std::chrono::steady_clock::now();
    const std::string still = attempt.previous.number ? "; still playing " + Version(attempt.previous.number) : "";
    std::string error;
    // Nothing has been closed yet, so a file that cannot be copied leaves the game as it was.
    if (!m_versions.Take(path, attempt.next, error)) {
        Tell(attempt.name + " " + Version(attempt.next.number) + " " + error + still);
        return;
    }
    // A module that is not open has no sprites in the scene, so the scene is then neither kept nor
    // closed, and attempt.kept stays empty.
    const bool wasOpen = OpenToyModule(path) != nullptr;
    if (wasOpen) {
        // Counted before KeepScene, since the scene is closed afterwards. The final message
        // compares this with the number that came back.
        attempt.spritesBefore = scene::SpriteCount();
        try {
            attempt.kept = m_driver.KeepScene(m_session.Labels());
        } catch (const ScriptFailure& failure) {
            m_versions.Drop(attempt.next);
            Tell("could not keep the scene to reload " + attempt.name + ": expected " + failure.expected + ", found " +
                 failure.found + still);
            return;
        }
        // With the scene closed, nothing should point into the module any more. If something does,
        // unloading would leave it dangling, so the new version is dropped and the scene is opened
        // again on the old module, which is still loaded.
        const std::vector<std::string> held = HeldIn(OpenToyModule(path)->AddressRange());
        if (!held.empty()) {
            m_versions.Drop(attempt.next);
            try {
                m_session.Labels() = m_driver.OpenKeptScene(attempt.kept, "the kept scene");
            } catch (const ScriptFailure& failure) {
                Tell("the kept scene does not open again (" + Words(failure) + ")");
                Rescue(attempt.kept);
                return;
            }
            Tell(attempt.name + " " + Version(attempt.previous.number) + " cannot be unloaded: " + held.front() +
                 " lies in it; " + Version(attempt.next.number) + " not loaded" + still);
            return;
        }
    }
    // Noted before the swap is tried, so a reload that is rolled back leaves this note in the
    // session too.
    m_session.Note("here " + path + " was reloaded (" + Version(attempt.next.number) +
                   "): the scene was kept, closed and opened again");
    // The old module goes before the path is pointed at the new file, so that the load below opens
    // the new copy.
    CloseToyModule(path);
    SetModuleFile(path, attempt.next.file);
    ToyModule* module = LoadedToyModule(path, error);
    if (!module) {
        // The loader names the copy it opened. That lead is cut off because the message already
        // begins with the toy's own name.
        const std::string prefix = attempt.next.file + ": cannot be loaded: ";
        RollBack(attempt, "cannot be loaded: " + (error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error));
        return;
    }
    // Each object is tried alone before the scene is opened, so that a broken constructor, InitToy
    // or destructor is caught while no sprite of the scene depends on it.
    const std::string tried = TryObjects(*module);
    if (!tried.empty()) {
        RollBack(attempt, tried);
        return;
    }
    if (wasOpen) {
        try {
            m_session.Labels() = m_driver.OpenKeptScene(attempt.kept, "the kept scene");
        } catch (const ScriptFailure& failure) {
            RollBack(attempt, Words(failure));
            return;
        }
        // One guarded frame is run at once, so that a toy that opens well but crashes when it
        // first moves is rolled back before success is announced.
        std::string crash;
        if (!CallGuarded([] { scene::StepFrame(); }, crash)) {
            scene::AbandonFrame();
            RollBack(attempt, "crashed in its first frame (" + crash + ")");
            return;
        }
    }
    // The path is passed along so that a newly added module enters the box. For one already there,
    // the duplicate is removed.
    ReadToyBoxAgain(path);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - attempt.began);
    // No scene was at stake, so the version is kept at once without probation.
    if (!wasOpen) {
        m_versions.Keep(path, attempt.next);
        Tell((attempt.previous.number ? "reloaded " : "added ") + attempt.name + " (" + Version(attempt.next.number) +
             ")" + (attempt.previous.number ? "" : " to the toy box"));
        return;
    }
    const int back = scene::SpriteCount();
    // Gives "5 sprites" when all came back and "5 of 6 sprites" when one is missing. A missing
    // sprite is only told and does not undo the reload.
    const std::string sprites =
        back == attempt.spritesBefore
            ? std::to_string(back) + (back == 1 ? " sprite" : " sprites")
            : std::to_string(back) + " of " + std::to_string(attempt.spritesBefore) + " sprites";
    Tell("reloaded " + attempt.name + " (" + Version(attempt.next.number) + "): " + sprites + " back in " +
         std::to_string(took.count()) + " ms");
    // The new version is not kept yet. For kProbationFrames frames, Frame can still go back with
    // the previous version and the scene held here, which is the scene as it was before the
    // reload: a roll back loses what was played since.
    m_probationLeft = kProbationFrames;
    m_probationPath = path;
    m_probationPrevious = attempt.previous;
    m_probationVersion = attempt.next;
    m_probationKept = std::move(attempt.kept);
}

// Outside probation this is a plain session frame without a guard. During probation, a crash ends
// in the same roll back as a failure inside Reload.
void ToyReload::Frame() {
    if (m_probationLeft <= 0) {
        m_session.Frame();
        return;
    }
    // Guarded in the scene's frame step itself, so that nothing of the session's is left
    // half done when a toy crashes.
    m_driver.ClearFrameCrash();
    // On for this one frame only, so that frames run by anyone else keep their normal handling.
    m_driver.GuardFrames(true);
    m_session.Frame();
    m_driver.GuardFrames(false);
    const std::string crash = m_driver.FrameCrash();
    if (crash.empty()) {
        // Only frames without a crash count down. The last of them makes the version the kept one.
        if (--m_probationLeft == 0) EndProbation();
        return;
    }
    m_driver.ClearFrameCrash();
    // The probation state is emptied before RollBack runs. Otherwise a later EndProbation would
    // keep the version that has just crashed.
    m_probationLeft = 0;
    // Rebuilt from the members, as the one in Reload is long gone. The start time and sprite count
    // are left out because RollBack does not read them.
    Attempt attempt;
    attempt.path = m_probationPath;
    attempt.name = ToyFileName(m_probationPath);
    attempt.previous = m_probationPrevious;
    attempt.next = m_probationVersion;
    attempt.kept = std::move(m_probationKept);
    m_probationVersion = ToyVersion{};
    m_probationKept.clear();
    RollBack(attempt, "crashed in its first frames (" + crash + ")");
}
