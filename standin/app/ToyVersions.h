// The versions of each toy module the play window has loaded: every version is loaded from a
// copy of the toy's file under a name of its own (ToyVersionCopy.h), so that the build may
// overwrite or delete the file at any moment while the copy plays, and the previous copy is at
// hand to go back to.
//
//   toys/Cane.toy        the file the build writes; sprites and trees know the module by
//                        this path
//   toy-versions/Cane.3.toy
//                        version 3, what the module known as toys/Cane.toy is loaded from
//                        (ModuleLoader.h's SetModuleFile)
//
// Numbers count up from 1 per module path, one for every file that was tried, whether it
// loaded or not, so that "version 4 crashed; still playing version 3" names both.
#pragma once

#include <map>
#include <string>

struct ToyVersion {
    int number = 0;   // 0: none
    std::string file; // the copy it is loaded from
};

class ToyVersions {
public:
    // Copies go into `folder` (made when needed); copies left there by an earlier run are
    // removed.
    explicit ToyVersions(std::string folder);
    // Every copy still there goes.
    ~ToyVersions();
    ToyVersions(const ToyVersions&) = delete;
    ToyVersions& operator=(const ToyVersions&) = delete;

    // The version of `path` that plays now; number 0 when none was taken.
    const ToyVersion& Playing(const std::string& path) const;
    // The next version of `path`, copied from its file as it is now. False, with `error`
    // saying why, when the copy cannot be made; the number is used up all the same.
    bool Take(const std::string& path, ToyVersion& taken, std::string& error);
    // `version` plays from now on; the copy of the one before goes.
    void Keep(const std::string& path, const ToyVersion& version);
    // A version that will not play: its copy goes.
    void Drop(const ToyVersion& version);

    // The copy's name for version `number` of `path`: FOLDER/STEM.NUMBER.toy.
    std::string CopyName(const std::string& path, int number) const;

private:
    std::string m_folder;
    std::map<std::string, ToyVersion> m_playing;
    std::map<std::string, int> m_lastNumber;
};
