// The stand-in's logs of sounds asked for and of base implementations reached from toys.
#include <cstddef>
#include <utility>

#include "TestHooks.h"
#include "XDownload.h"

namespace {
bool g_logHostCalls = false;
} // namespace

std::vector<SoundRequest>& SoundLog() {
    static std::vector<SoundRequest> log;
    return log;
}

void LogSound(const SoundRequest& request) {
    std::vector<SoundRequest>& log = SoundLog();
    // Room is made before the append: at 4096 entries the oldest 2048 go and the new one becomes
    // number 2049. Entries keep their call order.
    if (log.size() >= kSoundLogLimit)
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(log.size() - kSoundLogLimit / 2));
    log.push_back(request);
}

void HostCallLogging(bool on) { g_logHostCalls = on; }

std::vector<HostCall>& HostCallLog() {
    static std::vector<HostCall> log;
    return log;
}

std::vector<std::string> HostCallsOf(const XDownload* sprite) {
    std::vector<std::string> names;
    // Matching is by address alone, so calls logged for a dead object also count for a new one
    // that takes its address.
    for (const HostCall& call : HostCallLog())
        if (call.sprite == sprite) names.push_back(call.name);
    return names;
}

void LogHostCall(const XDownload* sprite, const char* name) {
    // With logging off nothing is stored, and earlier entries stay.
    if (g_logHostCalls) HostCallLog().push_back(HostCall{sprite, name});
}
