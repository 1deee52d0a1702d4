// The versions of toy modules and their copies; see ToyVersions.h.
#include "ToyVersions.h"

#include "ToyVersionCopy.h"

// Hands out numbered copies of toy files and remembers, per module path, which one plays. A
// version goes from Take to Keep, or to Drop when it will not play; only kept ones enter
// m_playing, so the destructor removes just those.
ToyVersions::ToyVersions(std::string folder) : m_folder(std::move(folder)) { RemoveLeftoverToyVersionCopies(m_folder); }

ToyVersions::~ToyVersions() {
    for (const auto& playing : m_playing) RemoveToyVersionCopy(playing.second.file);
}

const ToyVersion& ToyVersions::Playing(const std::string& path) const {
    static const ToyVersion none;
    const auto found = m_playing.find(path);
    return found == m_playing.end() ? none : found->second;
}

std::string ToyVersions::CopyName(const std::string& path, int number) const {
    std::string stem = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    const std::size_t dot = stem.rfind('.');
    // A dot in first place does not count as a suffix. "toys/Cane.toy" with number 3 becomes
    // "Cane.3.toy" in m_folder.
    if (dot != std::string::npos && dot > 0) stem.resize(dot);
    return m_folder + "/" + stem + "." + std::to_string(number) + ".toy";
}

bool ToyVersions::Take(const std::string& path, ToyVersion& taken, std::string& error) {
    taken.number = ++m_lastNumber[path];
    taken.file = CopyName(path, taken.number);
    return MakeToyVersionCopy(path, taken.file, error);
}

void ToyVersions::Keep(const std::string& path, const ToyVersion& version) {
    ToyVersion& playing = m_playing[path];
    // Number 0 is the entry operator[] has just made, with no copy to remove; keeping the same
    // file again must not delete it.
    if (playing.number != 0 && playing.file != version.file) RemoveToyVersionCopy(playing.file);
    playing = version;
}

void ToyVersions::Drop(const ToyVersion& version) {
    if (!version.file.empty()) RemoveToyVersionCopy(version.file);
}
