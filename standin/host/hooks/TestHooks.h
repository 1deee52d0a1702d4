// Stand-in host: what tests (and the scene runner) may read and set behind the toy's back.
//
//   Allocator   VornLiveCount() is the number of VornNew blocks not yet given back;
//               VornFailFrom(n) makes the n-th VornNew from now on (1 = the next) and every
//               later one answer null; VornFailNever() ends that. While
//               VornReuseFreedBlocks(true) is on, a block given back goes to the next VornNew of
//               the same size (latest first), so a new object takes a dead one's address;
//               switching it off frees the blocks kept.
//   Store       DataFileFailReads(true) makes every CDataFile::GetInstData answer false, as a
//               store that cannot read its entries would, until DataFileFailReads(false).
//   Tick clock  the scene's frame clock, which toys read as their tick count (natively through
//               ReadTickCount(), on Windows through GetTickCount, which the module loader
//               points at it): SetTickClock's value (60000 at start) plus 1000 / 30 ms for every
//               frame stepped since; AdvanceTickClock adds to it.
//   Sounds      every XSound::PlaySoundIndex and every AlpoSprite::PlayFoleySound that reaches
//               the host is appended to SoundLog(), in call order: the latest kSoundLogLimit
//               of them (when it is full the older half goes, so that a host that runs for
//               hours keeps a bounded log).
//   Base calls  while HostCallLogging(true) is on, the host base implementations that a toy's
//               overrides call append {sprite, operation name} to HostCallLog(), in call order.
//               The names are the qualified names, e.g. "ToySprite::InitToyExtraCode".
//   Globals     g_ShlGlobals and g_SSvGlobals point at DefaultShellGlobals() and
//               DefaultScreenSaverGlobals(); tests may point them elsewhere or set them null;
//               RestoreDefaultGlobals() puts both back and resets the defaults' fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "HostTypes.h"
#include "ShellGlobals.h"

class XSound;
class XDownload;

// Allocator.
std::size_t VornLiveCount();
void VornFailFrom(std::size_t nth);
void VornFailNever();
void VornReuseFreedBlocks(bool on);

// Store.
void DataFileFailReads(bool on);

// Tick clock.
void SetTickClock(uint32_t milliseconds);
void AdvanceTickClock(uint32_t milliseconds);

// Sounds asked for.
struct SoundRequest {
    enum Source { kClip, kFoley } source;
    const XSound* sprite;
    int32_t index;  // kClip: clip index; kFoley: the EFoleySound
    bool loop;      // kClip only
    int32_t volume; // kClip only
    int32_t pan;    // kClip only
    int32_t delay;  // kClip only
    int32_t flavor; // kFoley only
};
constexpr std::size_t kSoundLogLimit = 4096;
std::vector<SoundRequest>& SoundLog();
// Appends to the log, making room first when it is full; used by the host's sound calls.
void LogSound(const SoundRequest& request);

// Base implementations reached from overrides.
struct HostCall {
    const void* sprite; // the XDownload part of the object the call was made on
    std::string name;
};
void HostCallLogging(bool on);
std::vector<HostCall>& HostCallLog();
// The names logged for `sprite`, in order.
std::vector<std::string> HostCallsOf(const XDownload* sprite);
// Appends to the log when logging is on; used by the base implementations.
void LogHostCall(const XDownload* sprite, const char* name);

// Shell and screen-saver state.
ShlGlobals& DefaultShellGlobals();
SSvGlobals& DefaultScreenSaverGlobals();
void RestoreDefaultGlobals();
