// The poll of the toys folder; see ToyWatch.h.
#include "ToyWatch.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Turns repeated listings of one folder into changes: Poll stamps the toy files by size and time,
// and a new stamp must hold still before m_look is asked about the file. m_files carries the state
// between polls; the constructor fills it with what is already there.
bool IsToyName(const std::string& name) {
    if (name.size() <= 4) return false;
    std::string suffix = name.substr(name.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
    return suffix == ".toy";
}

} // namespace

ToyWatch::ToyWatch(std::string folder, Look look) : m_folder(std::move(folder)), m_look(std::move(look)) {
    for (const std::string& path : ToyPaths()) {
        Watched& watched = m_files[path];
        if (StampOf(path, watched.taken)) {
            watched.everTaken = true;
            watched.seen = watched.taken;
        }
    }
}

std::vector<std::string> ToyWatch::ToyPaths() const {
    std::vector<std::string> paths;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list, not an exception.
    for (const auto& entry : fs::directory_iterator(m_folder, error)) {
        const std::string name = entry.path().filename().string();
        if (IsToyName(name) && entry.is_regular_file(error)) paths.push_back(m_folder + "/" + name);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool ToyWatch::StampOf(const std::string& path, Stamp& stamp) const {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (error) return false;
    const auto time = fs::last_write_time(path, error);
    if (error) return false;
    stamp.size = size;
    stamp.time = static_cast<int64_t>(time.time_since_epoch().count());
    return true;
}

std::vector<ToyFileChange> ToyWatch::Poll(uint64_t nowMs) {
    std::vector<ToyFileChange> changes;
    for (const std::string& path : ToyPaths()) {
        Stamp now;
        if (!StampOf(path, now)) continue; // gone between the listing and the look
        Watched& watched = m_files[path];
        if (watched.everTaken && now == watched.taken) continue;
        // A different stamp restarts the wait; seenSince 0 means no wait was timed yet.
        if (now != watched.seen || watched.seenSince == 0) {
            watched.seen = now;
            watched.seenSince = nowMs + 1; // + 1: a clock may start at 0
            watched.toldNotReady = false;
            continue;
        }
        // The + 1 cancels out: first seen at 1000 and polled at 1150 gives 150, just enough for
        // kSettleMs.
        const uint64_t steady = nowMs + 1 - watched.seenSince;
        if (steady < kSettleMs) continue;
        std::string problem;
        if (m_look(path, problem)) {
            changes.push_back({ToyFileChange::kReady, path, ""});
        } else if (steady >= kBrokenAfterMs) {
            changes.push_back({ToyFileChange::kBroken, path, problem});
        } else {
            if (!watched.toldNotReady) changes.push_back({ToyFileChange::kNotReadyYet, path, problem});
            watched.toldNotReady = true;
            // Skips the taking below, so the next poll looks again at the same stamp.
            continue;
        }
        // Ready and broken files both get here, so neither is reported again until its size or
        // time differs.
        watched.taken = now;
        watched.everTaken = true;
    }
    return changes;
}
