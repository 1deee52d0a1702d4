// Running one script line and saying what it changed; see RunScriptLine in SceneScript.h.
#include "SceneEvents.h"
#include "SceneScript.h"

namespace {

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
    if (line.command->words == LineWords::kQuiet) {
        line.command->handler(context, line);
    } else {
        SceneDriver& driver = context.driver;
        const SceneLook before = Look(driver);
        const std::size_t clipsBefore = driver.ClipCount();
        const int held = HeldSprite(before.sprites);
        line.command->handler(context, line);
        const std::vector<ClipFact> fresh =
            driver.ClipCount() > clipsBefore ? driver.ClipsPlayedFrom(clipsBefore) : std::vector<ClipFact>{};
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
