// Saving a file in one step: the bytes go to a temporary file beside the target, are flushed
// to the disk, and the temporary is renamed over the target. A reader, a crash or a full disk
// at any moment leaves the old file or the new one in place, never a part of either.
//
// Every program of the project that writes a file it may be asked to keep (the stand-in's
// saved scenes, the generators' resources, the clip tools' WAV files) writes it through here.
//
// A failure is told in words with the file it concerns, for example
//   "cannot save scene.saved: the disk is full (writing scene.saved.tmp)"
// and leaves no temporary behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// "" when `path` now holds exactly `bytes`, else why not.
std::string ReplaceFileContents(const std::string& path, const void* bytes, std::size_t size);
std::string ReplaceFileContents(const std::string& path, const std::string& bytes);
std::string ReplaceFileContents(const std::string& path, const std::vector<uint8_t>& bytes);

// The temporary a save of `path` writes first.
std::string TemporaryPathFor(const std::string& path);

// The fault switch, for tests: each step of a save asks it first, and fails as told.
enum class FileStep { kCreate, kWrite, kFlush, kClose, kRename, kSyncFolder };
enum class FileFault {
    kNone,
    kDiskFull,     // the step fails as on a full disk
    kNoPermission, // ... as on a file or folder the program may not write
    kFileTooLarge, // ... as past the process's file-size limit
    kKilled,       // the program dies at this step: nothing after it happens, not even cleanup
};
using FileFaultSwitch = std::function<FileFault(FileStep step, const std::string& file)>;
// Null (the default) lets every step run.
void SetFileFaultSwitch(FileFaultSwitch faults);
const char* FileStepName(FileStep step);
