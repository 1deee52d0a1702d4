// Watching the toys folder for toy files the build wrote: a poll of every "*.toy" file's size
// and modification time, a few times a second (the window calls Poll from its frame loop).
//
// A file whose size or time changed is taken only once it has stayed as it is for kSettleMs
// and passes the host's look at the file (ModuleLibrary.h's CheckModuleFile: a PE32 DLL whose
// sections are all there). A file that changes again, or does not pass yet, is "not ready yet"
// and looked at again at the next poll: the build may still be writing it. One that has not
// passed after staying unchanged for kBrokenAfterMs is reported as broken, with the look's
// words, once; it is taken again when it changes.
//
// What the folder holds when the watch starts counts as taken: the window loads it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

constexpr uint64_t kSettleMs = 150;
constexpr uint64_t kBrokenAfterMs = 1500;

struct ToyFileChange {
    enum State { kReady, kNotReadyYet, kBroken } state;
    std::string path;    // "toys/Cane.toy", the folder as given, then the file's name
    std::string problem; // kNotReadyYet, kBroken: what the look found
};

class ToyWatch {
public:
    // The host's look at a file: true when it may be loaded, else false with the problem.
    using Look = std::function<bool(const std::string& path, std::string& problem)>;

    ToyWatch(std::string folder, Look look);

    // The toy files of the folder now, in name order, as "FOLDER/NAME.toy".
    std::vector<std::string> ToyPaths() const;
    // Looks at the folder; `nowMs` is any steadily rising clock in milliseconds. A file not
    // ready yet is reported once per change.
    std::vector<ToyFileChange> Poll(uint64_t nowMs);

private:
    struct Stamp {
        uintmax_t size = 0;
        int64_t time = 0;
        bool operator==(const Stamp& o) const { return size == o.size && time == o.time; }
        bool operator!=(const Stamp& o) const { return !(*this == o); }
    };
    struct Watched {
        Stamp taken; // the stamp last handed out (or there at the start)
        bool everTaken = false;
        Stamp seen; // what the last poll found
        uint64_t seenSince = 0;
        bool toldNotReady = false;
    };
    bool StampOf(const std::string& path, Stamp& stamp) const;

    std::string m_folder;
    Look m_look;
    std::map<std::string, Watched> m_files;
};
