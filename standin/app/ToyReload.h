// Reloading a toy module while the play window plays: a toy maker rebuilds a toy, and the
// window goes on with the new code and pictures and the same scene.
//
// Reload(path), for the module known by `path` ("toys/Cane.toy") whose file changed and passed
// the host's look at it (ToyWatch.h):
//   1. the next version is copied (ToyVersions.h);
//   2. the scene is kept as a saved scene in memory, by the code and in the format of a save
//      (StandinSceneDriver::KeepScene): it is closed with the teardown flag set, so every tree
//      writes its records as it does when the scene is saved;
//   3. nothing the host holds may point into the old module: no live sprite's virtual table,
//      nor the sprite the user holds (HeldIn); if something does, the old module stays and
//      the scene comes back;
//   4. the old module is closed (its DLL unloaded), the module is opened from the new copy and
//      its version checked (0x11000000);
//   5. the kept scene is opened again, and one frame runs, guarded (CallGuard.h), in which the
//      trees bring their ornaments back from their records at their places;
//   6. the toy box is read again, and the window says "reloaded Cane.toy (version 3): 4
//      sprites back in 140 ms".
// Rollback: when the new copy cannot be loaded, has the wrong version or lacks an export, or
// crashes in GetSprite, InitToy, the first frame or any of the kProbationFrames frames after it
// (Frame runs them guarded), the window closes what the new version made, opens the previous
// copy again and the same kept scene, and says why: "Cane.toy version 4 crashed in GetSprite
// (an access violation reading address 0x00000010); still playing version 3".
//
// The module of the tree reloads the same way: every tree comes back with its ornaments. A toy
// file that appears in the folder is added to the toy box; one that stays broken (Refuse) is
// reported with its version number, and the previous version plays on.
#pragma once

#include <string>
#include <vector>

#include "ModuleLibrary.h"
#include "ToyVersions.h"

class PlaySession;
class StandinSceneDriver;

constexpr int kProbationFrames = 30; // a second of frames after a reload runs guarded

class ToyReload {
public:
    ToyReload(StandinSceneDriver& driver, PlaySession& session, ToyVersions& versions);

    // Version 1 of each of `paths`, before anything loads them, so that they too play from
    // copies. Those that cannot be copied play from their own file.
    void Start(const std::vector<std::string>& paths);
    // The module's file changed and passed the look: reload it, or go back to the one before.
    // What happened goes to the session's status line and output.
    void Reload(const std::string& path);
    // The module's file stays broken: said in words, with its version number.
    void Refuse(const std::string& path, const std::string& problem);
    // One frame of the session; guarded while a reloaded version is on probation.
    void Frame();

    const std::string& LastMessage() const { return m_lastMessage; }
    bool OnProbation() const { return m_probationLeft > 0; }

private:
    struct Attempt;
    void Tell(const std::string& text);
    void RollBack(Attempt& attempt, const std::string& why);
    void Rescue(const std::string& kept);
    // The version on probation plays from now on; the copy of the one before it goes.
    void EndProbation();
    void ReadToyBoxAgain(const std::string& added);

    StandinSceneDriver& m_driver;
    PlaySession& m_session;
    ToyVersions& m_versions;
    std::string m_lastMessage;
    // While on probation: what a crash in a frame goes back to.
    int m_probationLeft = 0;
    std::string m_probationPath;
    ToyVersion m_probationPrevious;
    ToyVersion m_probationVersion;
    std::string m_probationKept;
};

// What the host holds that points into `range`, in words ("sprite #3's virtual table"); empty
// when nothing does.
std::vector<std::string> HeldIn(const ModuleAddressRange& range);
// The host's look at a toy file before it is loaded (CheckModuleFile), for ToyWatch: false with
// the problem in words, without the path ("truncated: the file is 4096 bytes, ...").
bool LookAtToyFile(const std::string& path, std::string& problem);
// The file name of a module path: "Cane.toy" for "toys/Cane.toy".
std::string ToyFileName(const std::string& path);
