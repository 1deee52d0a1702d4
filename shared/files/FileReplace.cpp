// Saving a file in one step; see FileReplace.h. The steps and their order are here, the system
// calls behind them in FileReplace_native.cpp and FileReplace_win32.cpp.
#include "FileReplace.h"

#include <algorithm>
#include <utility>

#include "FileReplaceSystem.h"

using namespace file_replace;

namespace {

// Large files go in pieces, so that a full disk is met at the write that runs into it.
constexpr std::size_t kWritePiece = 1u << 20;

FileFaultSwitch& Faults() {
    static FileFaultSwitch faults;
    return faults;
}

// What a step did: 0, a system error code, or the switch's "killed".
struct StepResult {
    int error = 0;
    bool killed = false;
    bool Failed() const { return error != 0 || killed; }
};

template <class Call>
StepResult Run(FileStep step, const std::string& file, Call call) {
    const FileFault fault = Faults() ? Faults()(step, file) : FileFault::kNone;
    if (fault == FileFault::kKilled) return StepResult{0, true};
    if (fault != FileFault::kNone) return StepResult{ErrorCodeFor(fault), false};
    return StepResult{call(), false};
}

// "writing scene.saved.tmp", for the end of a message.
std::string Doing(FileStep step, const std::string& temporary, const std::string& path) {
    switch (step) {
    case FileStep::kCreate: return "creating " + temporary;
    case FileStep::kWrite: return "writing " + temporary;
    case FileStep::kFlush: return "flushing " + temporary + " to the disk";
    case FileStep::kClose: return "closing " + temporary;
    case FileStep::kRename: return "putting " + temporary + " in place of " + path;
    case FileStep::kSyncFolder: return "syncing the folder of " + path;
    }
    return "saving " + path;
}

std::string Failure(const StepResult& result, FileStep step, const std::string& temporary, const std::string& path) {
    const std::string why = result.killed ? "the program was stopped" : DescribeError(result.error);
    return "cannot save " + path + ": " + why + " (" + Doing(step, temporary, path) + ")";
}

} // namespace

std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

void SetFileFaultSwitch(FileFaultSwitch faults) { Faults() = std::move(faults); }

const char* FileStepName(FileStep step) {
    switch (step) {
    case FileStep::kCreate: return "create";
    case FileStep::kWrite: return "write";
    case FileStep::kFlush: return "flush";
    case FileStep::kClose: return "close";
    case FileStep::kRename: return "rename";
    case FileStep::kSyncFolder: return "sync folder";
    }
    return "?";
}

std::string ReplaceFileContents(const std::string& path, const void* bytes, std::size_t size) {
    // What is replaced is the file a link points to, the link stays; the temporary goes beside
    // that file, so that the rename stays within one disk.
    std::string target;
    Replaced replaced;
    if (const int error = LookAtReplaced(path, target, replaced))
        return "cannot save " + path + ": " + DescribeError(error) + " (looking at " + path + ")";
    if (replaced.folder) return "cannot save " + path + ": it is a folder, not a file";
    if (replaced.readOnly) return "cannot save " + path + ": the file is read-only";

    const std::string temporary = TemporaryPathFor(target);
    OpenFile* file = nullptr;
    StepResult result = Run(FileStep::kCreate, temporary, [&] { return CreateForWriting(temporary, replaced, file); });
    if (result.Failed()) return Failure(result, FileStep::kCreate, temporary, path);

    // Until the rename, a failure takes the temporary away again. A killed program cannot, but
    // its files are closed as the system closes them when a process ends.
    auto giveUp = [&](const StepResult& failed, FileStep step) {
        if (file) CloseFile(std::exchange(file, nullptr));
        if (!failed.killed) RemoveFile(temporary);
        return Failure(failed, step, temporary, path);
    };

    const auto* at = static_cast<const unsigned char*>(bytes);
    std::size_t left = size;
    while (left > 0) {
        std::size_t written = 0;
        result =
            Run(FileStep::kWrite, temporary, [&] { return WriteSome(file, at, std::min(left, kWritePiece), written); });
        if (result.Failed()) return giveUp(result, FileStep::kWrite);
        at += written;
        left -= written;
    }
    result = Run(FileStep::kFlush, temporary, [&] { return FlushToDisk(file); });
    if (result.Failed()) return giveUp(result, FileStep::kFlush);
    result = Run(FileStep::kClose, temporary, [&] { return CloseFile(std::exchange(file, nullptr)); });
    if (result.Failed()) return giveUp(result, FileStep::kClose);
    result = Run(FileStep::kRename, temporary, [&] { return RenameOver(temporary, target); });
    if (result.Failed()) return giveUp(result, FileStep::kRename);

    // The new file is in place. Syncing its folder makes the rename itself last through a power
    // cut where the system allows it; where it does not, the file is saved all the same.
    result = Run(FileStep::kSyncFolder, path, [&] { return SyncFolderOf(target); });
    if (result.killed) return Failure(result, FileStep::kSyncFolder, temporary, path);
    return "";
}

std::string ReplaceFileContents(const std::string& path, const std::string& bytes) {
    return ReplaceFileContents(path, bytes.data(), bytes.size());
}

std::string ReplaceFileContents(const std::string& path, const std::vector<uint8_t>& bytes) {
    return ReplaceFileContents(path, bytes.data(), bytes.size());
}
