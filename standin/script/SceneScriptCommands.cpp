// The commands of scene scripts: one row each (name, arguments, handler, help), and the
// handlers, which check their arguments against the scene and hand the work to the driver.
//
// Sprites are named in a script by the label "create" gave them (kept with a saved scene), or
// by instance id as "#ID".
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "QuotedInput.h"
#include "SceneEvents.h"
#include "SceneScript.h"

namespace {

std::string Quoted(const std::string& word) { return QuotedInput(word); }

// The form "(40, 20)" is shared by the place checks and the ornament lists, so expected and found
// points can be compared by eye.
std::string PointText(XPoint p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Handlers refuse a command by throwing from here, and the runner adds file and line. Because it
// never returns, a function such as SpriteNamed can end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& expected, const std::string& found) { throw ScriptFailure{expected, found}; }

// Asks the driver afresh at each call and hands over copies. Facts taken before a driver call
// therefore do not follow what that call changes; look again afterwards if the new state matters.
std::vector<SpriteFacts> Live(ScriptContext& context) { return context.driver.LiveSprites(); }

// The instance id a script name stands for.
int IdOf(ScriptContext& context, const std::string& name) {
    // A bare "#" is too short to be an id and is looked up as a label instead.
    if (name.size() > 1 && name[0] == '#') {
        char* end = nullptr;
        const long id = std::strtol(name.c_str() + 1, &end, 10);
        // The digits must reach the end of the word: "#12" gives 12, while "#12a" stops at the "a"
        // and falls through to the label lookup. The id is not checked against the scene here.
        if (*end == '\0') return static_cast<int>(id);
    }
    const auto found = context.labels.find(name);
    if (found == context.labels.end()) {
        Fail("a sprite name given by create or #ID", Quoted(name));
    }
    // A label can outlive its sprite, so the id may belong to nothing live. SpriteNamed checks for
    // that; ExpectStored relies on it being allowed.
    return found->second;
}

// The live sprite a script name stands for.
SpriteFacts SpriteNamed(ScriptContext& context, const std::string& name) {
    // Two failures are possible: IdOf refuses a name it does not know, and the end of this
    // function refuses a known id that no live sprite has, for example after "delete".
    const int id = IdOf(context, name);
    for (const SpriteFacts& s : Live(context)) {
        if (s.instanceId == id) return s;
    }
    Fail("a live sprite " + Quoted(name), "no sprite with instance id " + std::to_string(id));
}

// Both the partner and the z-fix mode must match, so a sprite z-fixed to the tree in another mode
// does not count as hung. The last test keeps a sprite from counting as hung on itself.
bool HangsOn(const SpriteFacts& ornament, const SpriteFacts& tree) {
    return ornament.zFixPartner == tree.instanceId && ornament.zFixMode == kZFixInFront &&
           ornament.instanceId != tree.instanceId;
}

// Collects copies in the order the driver lists the sprites. The ornament flag is not consulted:
// whatever HangsOn accepts is counted.
std::vector<SpriteFacts> OrnamentsOf(ScriptContext& context, const SpriteFacts& tree) {
    std::vector<SpriteFacts> hung;
    for (const SpriteFacts& s : Live(context)) {
        if (HangsOn(s, tree)) hung.push_back(s);
    }
    return hung;
}

// Used in failure texts: two sprites give "(40, 20) (60, 35)", and an empty list gives "none" so
// that the message does not end in a blank.
std::string Places(const std::vector<SpriteFacts>& sprites) {
    if (sprites.empty()) return "none";
    std::string text;
    for (const SpriteFacts& s : sprites) text += (text.empty() ? "" : " ") + PointText(s.drawPoint);
    return text;
}

// Here `i` is the index of X, with Y right behind it. Fixed words take an index too: in "NAME PATH
// INDEX at X Y" the "at" is 3, so the point starts at 4.
XPoint PointAt(const ScriptLine& line, std::size_t i) { return XPoint{line.Int(i), line.Int(i + 1)}; }

// Step `step` of `steps` from `from` to `to`. In 64 bits: neither the distance (up to 2^32 - 1)
// nor the distance times the step fits an int; the result lies between the two ends, so it does.
int StepBetween(int from, int to, int step, int steps) {
    const int64_t distance = static_cast<int64_t>(to) - from;
    // Multiplying before dividing keeps the rounding from piling up, and makes the last step land
    // on `to`. The division cuts toward zero: from 0 to 10 in 4 steps gives 2, 5, 7, 10, and from
    // 10 to 0 gives 8, 5, 3, 0. `steps` must not be 0; Drag checks that.
    return static_cast<int>(from + distance * step / steps);
}

// Zero passes, so "wait 0" is valid. Drag has a stricter check of its own because it divides by
// the count.
void RequireFrames(int frames) {
    if (frames < 0) Fail("a frame count of 0 or more", std::to_string(frames));
}

// --- commands -------------------------------------------------------------------------------

void Load(ScriptContext& context, const ScriptLine& line) { context.driver.LoadModule(line.Text(0)); }

void Create(ScriptContext& context, const ScriptLine& line) {
    const std::string& name = line.Text(0);
    // IdOf reads a leading "#" as the start of an instance id, so a label like "#3" would be taken
    // for sprite 3.
    if (name[0] == '#') Fail("a name that does not start with #", Quoted(name));
    const auto used = context.labels.find(name);
    // A name stays taken after its sprite is deleted, since "delete" leaves the label in place.
    // Only "open" swaps the whole set of labels.
    if (used != context.labels.end()) {
        Fail("a new sprite name", Quoted(name) + ", which names #" + std::to_string(used->second));
    }
    if (line.Int(2) < 0) Fail("a load index of 0 or more", std::to_string(line.Int(2)));
    // Loading here lets a script create from a module without a "load" line before it. The checks
    // above come first, so a refused name or index reaches neither the driver nor the labels.
    context.driver.LoadModule(line.Text(1));
    const int id = context.driver.CreateSprite(line.Text(1), line.Int(2), PointAt(line, 4));
    // Set only once the driver has returned an id, so a failed create does not use up the name.
    context.labels[name] = id;
    // The table marks "create" as quiet, so the handler words its own event. The title is made of
    // the module path and the id, which is why only these two are filled in: toys/Bauble.toy with
    // id 3 gives "added Bauble #3".
    SpriteFacts made;
    made.modulePath = line.Text(1);
    made.instanceId = id;
    context.events.push_back("added " + SpriteTitle(made));
}

void Cursor(ScriptContext& context, const ScriptLine& line) {
    // The position is kept in the context because the driver offers no way to ask for it; the next
    // "drag" starts from here.
    context.cursor = PointAt(line, 0);
    context.driver.MoveCursor(context.cursor);
}

void Press(ScriptContext& context, const ScriptLine&) { context.driver.Press(); }

void Release(ScriptContext& context, const ScriptLine&) { context.driver.Release(); }

void Click(ScriptContext& context, const ScriptLine&) { context.driver.Click(); }

// The cursor goes to the point in even steps, one frame each, the last exactly on the point.
void Drag(ScriptContext& context, const ScriptLine& line) {
    // Copied before the loop, which overwrites context.cursor at each step. Measuring from the
    // moving cursor would make the steps uneven.
    const XPoint from = context.cursor;
    const XPoint to = PointAt(line, 0);
    const int frames = line.Int(2);
    // At 0 frames the cursor would never reach the point, and StepBetween would have nothing to
    // divide by.
    if (frames < 1) Fail("a frame count of 1 or more", std::to_string(frames));
    for (int i = 1; i <= frames; ++i) {
        context.cursor = XPoint{StepBetween(from.x, to.x, i, frames), StepBetween(from.y, to.y, i, frames)};
        // The cursor moves before the frame runs, so each frame sees the new position. The button
        // is left as it is: a script that drags a sprite needs "press" before this line and
        // "release" after it.
        context.driver.MoveCursor(context.cursor);
        context.driver.StepFrames(1);
    }
}

void Wait(ScriptContext& context, const ScriptLine& line) {
    RequireFrames(line.Int(0));
    context.driver.StepFrames(line.Int(0));
}

void Shelf(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts s = SpriteNamed(context, line.Text(0));
    // Shelving twice is refused, so a script that has lost track of where a sprite is stops here
    // instead of carrying on.
    if (s.shelved) Fail("a sprite not on the shelf", Quoted(line.Text(0)) + " on the shelf");
    context.driver.Shelve(s.instanceId);
}

void TakeOut(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts s = SpriteNamed(context, line.Text(0));
    if (!s.shelved) Fail("a sprite on the shelf", Quoted(line.Text(0)) + " in area " + Quoted(s.area));
    // The point begins at index 2, after the name and the word "at".
    context.driver.TakeOut(s.instanceId, PointAt(line, 2));
}

void Show(ScriptContext& context, const ScriptLine& line) { context.driver.ShowArea(line.Text(0)); }

void Variant(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts s = SpriteNamed(context, line.Text(0));
    // Variant values belong to ornaments only, so a tree is turned away here, with its kind number
    // in the message, before the driver is called.
    if (!s.ornament) Fail("an ornament toy", Quoted(line.Text(0)) + " of kind " + std::to_string(s.kindCode));
    context.driver.SetVariants(s.instanceId, line.Int(1), line.Int(2));
}

void Delete(ScriptContext& context, const ScriptLine& line) {
    // The label is kept, so a later use of the name fails with "no sprite with instance id" rather
    // than as an unknown name.
    context.driver.DeleteSprite(SpriteNamed(context, line.Text(0)).instanceId);
}

// Names outlive a save or a close, so that what was saved for them can still be asked about.
void Save(ScriptContext& context, const ScriptLine& line) {
    // This has to be worked out before the save: SaveScene closes the scene, and afterwards there
    // would be no sprites left to describe.
    const std::string unsaved = DescribeUnsaved(Live(context));
    context.driver.SaveScene(line.Text(0), context.labels);
    // Tells the comparison after this line that the sprites left with the scene, so that they are
    // not reported as deleted. This and the events come after the driver call, so a failed save
    // does not claim to have saved.
    context.sceneReplaced = true;
    context.events.push_back("saved " + line.Text(0));
    if (!unsaved.empty()) context.events.push_back(unsaved);
}

void Close(ScriptContext& context, const ScriptLine&) {
    // Labels are left alone, so "expect stored" can still name a tree afterwards, while a check
    // that needs a live sprite fails.
    context.driver.CloseScene();
    context.sceneReplaced = true;
    context.events.push_back("closed the scene");
}

void Open(ScriptContext& context, const ScriptLine& line) {
    // Replaces the labels altogether, so names from the earlier scene are gone unless they were
    // saved with this one. When opening throws, the assignment does not happen and the old labels
    // stay.
    context.labels = context.driver.OpenScene(line.Text(0));
    context.sceneReplaced = true;
    context.events.push_back("opened " + line.Text(0));
}

void Render(ScriptContext& context, const ScriptLine& line) { context.driver.Render(line.Text(0)); }

void Note(ScriptContext& context, const ScriptLine& line) {
    // With no output stream the note is dropped silently and the line still succeeds.
    if (context.out) *context.out << line.Text(0) << "\n";
}

// The two ends of a recording are checked before the script runs (CheckRecordingComplete).
void RecordingMark(ScriptContext&, const ScriptLine&) {}

// --- facts ----------------------------------------------------------------------------------

void ExpectToy(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts s = SpriteNamed(context, line.Text(0));
    // The paths are compared as text, so the script must spell the path as the driver reports it;
    // another spelling of the same file does not match.
    if (s.modulePath != line.Text(1) || s.loadIndex != line.Int(2)) {
        Fail(Quoted(line.Text(0)) + " made from object " + std::to_string(line.Int(2)) + " of " + Quoted(line.Text(1)),
             "object " + std::to_string(s.loadIndex) + " of " + Quoted(s.modulePath));
    }
}

void ExpectHung(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts tree = SpriteNamed(context, line.Text(0));
    const std::vector<SpriteFacts> hung = OrnamentsOf(context, tree);
    // An N of 0 passes when nothing hangs there. A mismatch lists the draw points found, such as
    // "2 at (40, 20) (60, 35)", to show which ornament is extra or missing.
    if (static_cast<int>(hung.size()) != line.Int(1)) {
        Fail(std::to_string(line.Int(1)) + " ornaments hung on " + Quoted(line.Text(0)),
             std::to_string(hung.size()) + " at " + Places(hung));
    }
}

void ExpectStored(ScriptContext& context, const ScriptLine& line) {
    // Uses IdOf rather than SpriteNamed because the tree need not be live: the saved header can be
    // checked after "save" or "close" has taken the sprite away.
    const int id = IdOf(context, line.Text(0));
    const int stored = context.driver.StoredRecordCount(id);
    // A missing header comes back as -1, which differs from a header that counts 0 records, so
    // "expect stored fir 0" fails when there is no header at all.
    if (stored != line.Int(1)) {
        Fail(std::to_string(line.Int(1)) + " records saved for " + Quoted(line.Text(0)),
             stored < 0 ? std::string("no saved header") : std::to_string(stored));
    }
}

void ExpectPlace(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts s = SpriteNamed(context, line.Text(0));
    if (s.drawPoint != PointAt(line, 1)) {
        Fail(Quoted(line.Text(0)) + " at " + PointText(PointAt(line, 1)), PointText(s.drawPoint));
    }
}

// The ornament's variants are part of what must come back after a reload.
void ExpectOrnamentAt(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts tree = SpriteNamed(context, line.Text(0));
    const std::vector<SpriteFacts> hung = OrnamentsOf(context, tree);
    // In "NAME at X Y looks A B" the fixed words sit at 1 and 4, which puts the point at 2 and the
    // variants at 5 and 6.
    const XPoint at = PointAt(line, 2);
    const int a = line.Int(5);
    const int b = line.Int(6);
    for (const SpriteFacts& s : hung) {
        if (s.drawPoint != at) continue;
        if (s.variantA == a && s.variantB == b) return;
        // Something hangs at the right place but looks different, which gets its own message. The
        // failure after the loop is reached only when no hung ornament is at that point.
        Fail("the ornament at " + PointText(at) + " on " + Quoted(line.Text(0)) + " with variants " +
                 std::to_string(a) + " " + std::to_string(b),
             "variants " + std::to_string(s.variantA) + " " + std::to_string(s.variantB));
    }
    Fail("an ornament hung on " + Quoted(line.Text(0)) + " at " + PointText(at), "ornaments at " + Places(hung));
}

void ExpectHanging(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts ornament = SpriteNamed(context, line.Text(0));
    // The tree is at index 2, after the fixed word "on".
    const SpriteFacts tree = SpriteNamed(context, line.Text(2));
    if (!HangsOn(ornament, tree)) {
        Fail(Quoted(line.Text(0)) + " hung on " + Quoted(line.Text(2)),
             ornament.zFixPartner < 0 ? std::string("it hangs on nothing")
                                      : "it is z-fixed to #" + std::to_string(ornament.zFixPartner));
    }
}

void ExpectFree(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts ornament = SpriteNamed(context, line.Text(0));
    // Both conditions are needed: a sprite attached to nothing may still not be physical. The
    // message reports both facts, whichever one failed.
    if (ornament.zFixPartner >= 0 || !ornament.physical) {
        Fail(Quoted(line.Text(0)) + " free (physical, z-fixed to nothing)",
             std::string(ornament.physical ? "physical" : "not physical") +
                 (ornament.zFixPartner >= 0 ? ", z-fixed to #" + std::to_string(ornament.zFixPartner)
                                            : ", z-fixed to nothing"));
    }
}

// An anchored tree is neither physical nor grabbable while it is shown.
void ExpectAnchored(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts tree = SpriteNamed(context, line.Text(0));
    const bool wanted = line.Text(1) == "yes";
    // Anchored needs both flags off, so "no" is met as soon as the tree is physical or grabbable.
    const bool anchored = !tree.physical && !tree.grabable;
    if (anchored != wanted) {
        Fail(Quoted(line.Text(0)) + (wanted ? " anchored" : " free"),
             std::string(tree.physical ? "physical" : "not physical") +
                 (tree.grabable ? " and grabbable" : " and not grabbable"));
    }
}

void ExpectHeld(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts s = SpriteNamed(context, line.Text(0));
    const bool wanted = line.Text(1) == "yes";
    if (s.held != wanted) {
        Fail(Quoted(line.Text(0)) + (wanted ? " held by the user" : " held by nobody"),
             s.held ? std::string("it is held") : std::string("nobody holds it"));
    }
}

void ExpectArea(ScriptContext& context, const ScriptLine& line) {
    const SpriteFacts s = SpriteNamed(context, line.Text(0));
    if (s.area != line.Text(1)) {
        Fail(Quoted(line.Text(0)) + " in area " + Quoted(line.Text(1)), "area " + Quoted(s.area));
    }
}

// Gives "XMAS3 (pan -20)", or "an unknown clip (pan 0)" when the clip name is empty.
std::string ClipText(const ClipFact& clip) {
    return (clip.clip.empty() ? std::string("an unknown clip") : clip.clip) + " (pan " + std::to_string(clip.pan) + ")";
}

// CLIP is the last clip played, or one played since the last "expect sound"; "none": no clip
// was played since then. Either way the check starts the next span.
void ExpectSound(ScriptContext& context, const ScriptLine& line) {
    const std::size_t count = context.driver.ClipCount();
    // Capped at the count so that the subtraction and the request below cannot go past the clips
    // there are.
    const std::size_t checked = std::min(context.clipsChecked, count);
    // Moved on before the verdict, so the next check starts from here however this one ends.
    context.clipsChecked = count;
    // From the clip before the span on: the last one played when none was since.
    const std::vector<ClipFact> clips =
        count > 0 ? context.driver.ClipsPlayedFrom(checked > 0 ? checked - 1 : 0) : std::vector<ClipFact>{};
    // The driver may return fewer clips than asked for, so the number of the first one held is
    // counted back from the end. With 5 played, 3 checked and clips 2, 3 and 4 returned, it is 5 -
    // 3 = 2.
    const std::size_t firstHeld = count - std::min(count, clips.size());
    // The index in `clips` of the first new clip. In that example it is 3 - 2 = 1, which skips the
    // old clip at index 0. If only clips 3 and 4 were still held, it would be 3 - 3 = 0 and both
    // would count as new. When nothing new was played it equals clips.size().
    const std::size_t since = std::max(checked, firstHeld) - firstHeld;
    const std::string& wanted = line.Text(0);
    std::string recent;
    for (std::size_t i = since; i < clips.size(); ++i) recent += (recent.empty() ? "" : ", ") + ClipText(clips[i]);
    if (wanted == "none") {
        if (since == clips.size()) return;
        Fail("no clip played since the last check", recent);
    }
    for (std::size_t i = since; i < clips.size(); ++i)
        if (clips[i].clip == wanted) return;
    // Lets the same clip be expected twice in a row with nothing played in between, since the
    // latest clip is fetched even when it was checked before.
    if (!clips.empty() && clips.back().clip == wanted) return;
    Fail("the clip " + wanted + " played", !recent.empty() ? recent + " since the last check"
                                           : clips.empty()
                                               ? std::string("no clip played")
                                               : "nothing since the last check, last " + ClipText(clips.back()));
}

void ExpectSprites(ScriptContext& context, const ScriptLine& line) {
    // Nothing is filtered out: a tree with two ornaments makes 3 when all of them are live.
    const std::size_t count = Live(context).size();
    if (static_cast<int>(count) != line.Int(0)) {
        Fail(std::to_string(line.Int(0)) + " live sprites", std::to_string(count));
    }
}

} // namespace

// The handlers read arguments by position, so changing an argument string means changing the
// indexes in its handler. CheckRecordingComplete compares the two "recording" names as text, so
// they must be renamed together with it. The null row ends the table and must stay last. A command
// that changes the scene should be kChanges unless its handler adds its own event, as "create"
// does.
const ScriptCommand kScriptCommands[] = {
    {"load", "PATH", Load, LineWords::kQuiet, "loads the toy module at PATH"},
    {"create", "NAME PATH INDEX at X Y", Create, LineWords::kQuiet,
     "makes object INDEX of the module at PATH at (X, Y) in the shown area, named NAME"},
    {"cursor", "X Y", Cursor, LineWords::kQuiet, "moves the cursor to (X, Y)"},
    {"press", "", Press, LineWords::kChanges, "presses the button where the cursor is (one frame)"},
    {"release", "", Release, LineWords::kChanges,
     "lets go of the button, dropping what is held; without a drag since the press, a click (one frame)"},
    {"click", "", Click, LineWords::kChanges, "press and release where the cursor is: the host's click (two frames)"},
    {"drag", "X Y FRAMES", Drag, LineWords::kChanges, "moves the cursor to (X, Y) in FRAMES even steps"},
    {"wait", "FRAMES", Wait, LineWords::kChanges, "runs FRAMES frames"},
    {"shelf", "NAME", Shelf, LineWords::kChanges, "puts NAME away on the shelf"},
    {"takeout", "NAME at X Y", TakeOut, LineWords::kChanges, "takes NAME off the shelf to (X, Y) in the shown area"},
    {"show", "AREA", Show, LineWords::kChanges, "shows the area named AREA"},
    {"variant", "NAME A B", Variant, LineWords::kChanges,
     "shows variants A and B on the ornament NAME (B: kind 64 only)"},
    {"delete", "NAME", Delete, LineWords::kChanges, "throws NAME away (a tree takes its ornaments with it)"},
    {"save", "FILE", Save, LineWords::kChanges, "saves the scene and its instance data to FILE and closes it"},
    {"close", "", Close, LineWords::kChanges, "closes the scene without saving it"},
    {"open", "FILE", Open, LineWords::kChanges, "replaces the scene by the one saved in FILE"},
    {"render", "FILE", Render, LineWords::kQuiet, "draws the shown area and the shelf to the PNG picture FILE"},
    {"note", "TEXT...", Note, LineWords::kQuiet, "prints TEXT"},
    {"recording complete", "N", RecordingMark, LineWords::kQuiet,
     "ends a recording; N counts the lines before this one"},
    {"recording", "", RecordingMark, LineWords::kQuiet,
     "begins a recording: it must hold \"recording complete N\" (the window writes both)"},
    {"expect hung", "NAME N", ExpectHung, LineWords::kQuiet, "N live ornaments hang on the tree NAME"},
    {"expect stored", "NAME N", ExpectStored, LineWords::kQuiet, "the saved header of the tree NAME counts N records"},
    {"expect place", "NAME X Y", ExpectPlace, LineWords::kQuiet, "the draw point of NAME is (X, Y)"},
    {"expect toy", "NAME PATH INDEX", ExpectToy, LineWords::kQuiet,
     "NAME was made from object INDEX of the module at PATH"},
    {"expect ornament", "NAME at X Y looks A B", ExpectOrnamentAt, LineWords::kQuiet,
     "an ornament with variants A and B hangs on the tree NAME at (X, Y)"},
    {"expect hanging", "NAME on TREE", ExpectHanging, LineWords::kQuiet, "NAME hangs on the tree TREE"},
    {"expect free", "NAME", ExpectFree, LineWords::kQuiet, "NAME hangs on nothing and is physical"},
    {"expect anchored", "NAME yes|no", ExpectAnchored, LineWords::kQuiet,
     "the tree NAME, shown, is anchored (neither physical nor grabbable), or not"},
    {"expect held", "NAME yes|no", ExpectHeld, LineWords::kQuiet, "the user holds NAME, or not"},
    {"expect area", "NAME AREA", ExpectArea, LineWords::kQuiet, "NAME is in the area named AREA"},
    {"expect sprites", "N", ExpectSprites, LineWords::kQuiet, "the scene holds N live sprites"},
    {"expect sound", "CLIP", ExpectSound, LineWords::kQuiet,
     "CLIP (e.g. XMAS3) is the last clip played or was played since the last check; none: no clip since"},
    {nullptr, nullptr, nullptr, LineWords::kQuiet, nullptr},
};
