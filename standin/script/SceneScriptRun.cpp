// Running one script line and saying what it changed; see RunScriptLine in SceneScript.h.
#include <algorithm>
#include <cstring>

#include "SceneEvents.h"
#include "SceneScript.h"

namespace {

// Lines that change nothing a person sees, and "create", whose handler says what it made:
// no look at the scene before and after them, so that they cost nothing in a scene of many
// sprites.
bool Quiet(const ScriptCommand& command) {
    static const char* const kQuiet[] = {
        "load", "create", "cursor", "render", "note", "recording", "recording complete"};
    if (std::strncmp(command.name, "expect ", 7) == 0) return true;
    for (const char* name : kQuiet)
        if (std::strcmp(command.name, name) == 0) return true;
    return false;
}

SceneLook Look(SceneDriver& driver) { return SceneLook{driver.LiveSprites(), driver.ShownArea()}; }

// The instance id of the sprite the user holds, 0 when none.
int HeldSprite(const std::vector<SpriteFacts>& sprites) {
    for (const SpriteFacts& s : sprites)
        if (s.held) return s.instanceId;
    return 0;
}

} // namespace

void RunScriptLine(ScriptContext& context, const ScriptLine& line) {
    context.events.clear();
    context.sceneReplaced = false;
    if (Quiet(*line.command)) {
        line.command->handler(context, line);
    } else {
        SceneDriver& driver = context.driver;
        const SceneLook before = Look(driver);
        const std::size_t clipsBefore = driver.ClipsPlayed().size();
        const int held = HeldSprite(before.sprites);
        line.command->handler(context, line);
        const std::vector<ClipFact> clips = driver.ClipsPlayed();
        const std::vector<ClipFact> fresh(clips.begin() + static_cast<long>(std::min(clipsBefore, clips.size())),
                                          clips.end());
        const SceneLook after = Look(driver);
        // A sprite held before the line and not after it was let go of by it.
        const int dropped = held && HeldSprite(after.sprites) != held ? held : 0;
        for (std::string& words : DescribeChanges(before, after, dropped, fresh, context.sceneReplaced))
            context.events.push_back(std::move(words));
    }
    // What the host says of its own, after what the line did.
    for (std::string& notice : context.driver.TakeNotices()) context.events.push_back(std::move(notice));
    if (context.events.empty() || !context.out) return;
    std::string text;
    for (const std::string& e : context.events) text += (text.empty() ? "" : "; ") + e;
    *context.out << "frame " << context.driver.FramesRun() << ": " << text << "\n" << std::flush;
}
