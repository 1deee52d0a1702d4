// Playing by hand through scene-script lines; see PlaySession.h.
#include "PlaySession.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "FileRead.h"
#include "FileReplace.h"
#include "OrnamentToy.h"
#include "Scene.h"
#include "SceneFile.h"
#include "StandinSceneDriver.h"

namespace {

std::string Point(XPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
// Recorded lines name sprites by this number, so a replay only works when its sprites get the same
// instance ids as in the play.
std::string Id(int id) { return "#" + std::to_string(id); }

// A file name as one word of a script line.
std::string PathWord(const std::string& path) { return ScriptWord(path); }

// The instance id of the sprite the user holds, 0 when none.
int HeldSprite(const std::vector<SpriteFacts>& sprites) {
    for (const SpriteFacts& s : sprites)
        if (s.held) return s.instanceId;
    return 0;
}

// Lines that leave the scene as the user made it: only the clock moved, or the cursor.
bool ChangesNothing(const std::string& line) {
    // The space after each word makes it match as a whole word. Everything else counts as a
    // change, even a "press" on an empty spot.
    return line.compare(0, 5, "wait ") == 0 || line.compare(0, 7, "cursor ") == 0 || line.compare(0, 7, "render ") == 0;
}

} // namespace

PlaySession::PlaySession(SceneDriver& driver, std::vector<ToyBoxEntry> toyBox, std::ostream* log)
    : m_driver(driver),
      m_context{driver, {}, {0, 0}, log},
      m_toyBox(std::move(toyBox)),
      m_log(log) {
    // Clips the driver counted before this session are taken as checked already.
    m_context.clipsChecked = m_driver.ClipCount();
    LayOutToyBox(m_toyBox, scene::kSceneHeight, kShelfBandHeight, scene::kSceneWidth);
}

// New entries need their places in the band before ToyBoxEntryAt can find them, so the layout is
// done again with each new box.
void PlaySession::SetToyBox(std::vector<ToyBoxEntry> box) {
    m_toyBox = std::move(box);
    LayOutToyBox(m_toyBox, scene::kSceneHeight, kShelfBandHeight, scene::kSceneWidth);
}

bool PlaySession::InBand(XPoint at) const { return at.y >= scene::kSceneHeight; }

// Run calls this only for lines that succeeded. Callers that want m_unsaved false must clear it
// after their last Run, since "save", "open" and "close" set it here too.
void PlaySession::Keep(const std::string& line) {
    if (!ChangesNothing(line)) m_unsaved = true;
    // Frames run back to back are one "wait" line.
    if (line == "wait 1" && !m_lines.empty() && m_lines.back().compare(0, 5, "wait ") == 0) {
        // The number starts after the five characters of "wait ": "wait 41" followed by "wait 1"
        // becomes "wait 42". Only the last line is ever rewritten here, so the line indexes held
        // in m_unkept stay right.
        m_lines.back() = "wait " + std::to_string(std::atol(m_lines.back().c_str() + 5) + 1);
        return;
    }
    m_lines.push_back(line);
}

void PlaySession::Say(const std::string& words) {
    m_status = words;
    if (m_log) *m_log << "frame " << m_driver.FramesRun() << ": " << words << "\n" << std::flush;
}

void PlaySession::Fail(const std::string& words) {
    m_status = words;
    if (m_log) *m_log << words << "\n" << std::flush;
}

// Every action goes through here as one script line: parsed, run, then kept for the recording. A
// line that fails to parse or run is reported and not kept. The same m_context serves all lines,
// so labels given by one are known to the next.
bool PlaySession::Run(const std::string& line) {
    Script script;
    ScriptError error;
    if (!ParseScript("play", line, script, error)) {
        Fail("could not run \"" + line + "\": expected " + error.expected + ", found " + error.found);
        return false;
    }
    if (!RunScript(script, m_context, error)) {
        Fail("could not " + line + ": expected " + error.expected + ", found " + error.found);
        return false;
    }
    Keep(line);
    std::string text;
    // OpenFrom relies on the "; " between events to find where the first one ends.
    for (const std::string& e : m_context.events) text += (text.empty() ? "" : "; ") + e;
    if (!text.empty()) m_status = text; // the runner has logged it
    return true;
}

// The result points into the caller's `sprites`, so it is good only while that vector lives
// unchanged. Shelved and held sprites are passed over, as are those of the area not shown.
SpriteFacts* PlaySession::Under(XPoint at, std::vector<SpriteFacts>& sprites) {
    const std::string shown = m_driver.ShownArea();
    for (SpriteFacts& s : sprites) // front to back
        if (!s.shelved && !s.held && s.area == shown && s.rect.Contains(at.x, at.y)) return &s;
    return nullptr;
}

int PlaySession::SpriteUnderCursor() {
    std::vector<SpriteFacts> sprites = m_driver.LiveSprites();
    const SpriteFacts* s = Under(m_cursor, sprites);
    return s ? s->instanceId : 0;
}

std::string PlaySession::NewLabel(const std::string& modulePath) {
    SpriteFacts named;
    named.modulePath = modulePath;
    std::string stem = SpriteTitle(named);
    stem.resize(stem.find(' '));
    std::string base;
    for (char c : stem)
        if (std::isalnum(static_cast<unsigned char>(c)))
            base += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (base.empty()) base = "toy";
    // Takes the first free number from 1 up: with "bell1" and "bell2" in use, the next label is
    // "bell3".
    for (int n = 1;; ++n) {
        const std::string label = base + std::to_string(n);
        if (!m_context.labels.count(label)) return label;
    }
}

void PlaySession::MouseMove(XPoint at) {
    // A mouse that reports the same point again adds no line to the recording.
    if (at == m_cursor) return;
    m_cursor = at;
    Run("cursor " + Point(at));
    // Over an icon of the toy box, the status line names it: looking is no action, so the log
    // does not hear of it.
    const ToyBoxEntry* entry = m_buttonDown ? nullptr : ToyBoxEntryAt(m_toyBox, at);
    // This comes after Run, which may itself set the status from the line's events.
    if (entry)
        m_status = "toy box: " + entry->name + ", object " + std::to_string(entry->loadIndex) + " of " +
                   entry->modulePath + " (drag it out to make one)";
}

void PlaySession::ButtonDown(XPoint at) {
    if (m_buttonDown) return;
    m_buttonDown = true;
    if (InBand(at)) {
        if (const ToyBoxEntry* entry = ToyBoxEntryAt(m_toyBox, at)) {
            // Centres the new toy on the cursor: an icon 40 wide pressed at x 100 gives x 80. The
            // toy is made before "press" runs, so that the press can pick it up.
            const XPoint place{at.x - entry->width / 2, at.y - entry->height / 2};
            Run("create " + NewLabel(entry->modulePath) + " " + PathWord(entry->modulePath) + " " +
                std::to_string(entry->loadIndex) + " at " + Point(place));
        } else {
            for (const ShelfSlot& slot : m_shelfSlots)
                if (slot.rect.Contains(at.x, at.y)) {
                    Run("takeout " + Id(slot.id) + " at " +
                        Point(XPoint{at.x - slot.rect.Width() / 2, at.y - slot.rect.Height() / 2}));
                    break;
                }
        }
    }
    // "press" carries no position, so the cursor must be brought to the point first.
    if (at != m_cursor) {
        m_cursor = at;
        Run("cursor " + Point(at));
    }
    Run("press");
}

void PlaySession::ButtonUp(XPoint at) {
    if (!m_buttonDown) return;
    MouseMove(at);
    m_buttonDown = false;
    // Asked before "release", after which no sprite would be found held. A toy let go in the band
    // is then put on the shelf.
    const int held = HeldSprite(m_driver.LiveSprites());
    Run("release");
    if (held && InBand(at)) Run("shelf " + Id(held));
}

void PlaySession::Wheel(XPoint at, int steps) {
    MouseMove(at);
    std::vector<SpriteFacts> sprites = m_driver.LiveSprites();
    const SpriteFacts* s = Under(at, sprites);
    if (!s || !s->ornament || steps == 0) return;
    // Steps may be negative and the sum is passed on as it is: variant 2 with -3 steps asks for
    // -1. The second number is left alone.
    Run("variant " + Id(s->instanceId) + " " + std::to_string(s->variantA + steps) + " " + std::to_string(s->variantB));
}

void PlaySession::RightClick(XPoint at) {
    MouseMove(at);
    std::vector<SpriteFacts> sprites = m_driver.LiveSprites();
    const SpriteFacts* s = Under(at, sprites);
    if (!s || !s->ornament) return;
    // A star steps its second number, so 2 1 becomes 2 2. Other ornaments step the first and set
    // the second back to 0, so 2 1 becomes 3 0.
    if (s->kindCode == kKindStar)
        Run("variant " + Id(s->instanceId) + " " + std::to_string(s->variantA) + " " + std::to_string(s->variantB + 1));
    else
        Run("variant " + Id(s->instanceId) + " " + std::to_string(s->variantA + 1) + " 0");
}

void PlaySession::ShowOtherArea() { Run(m_driver.ShownArea() == "Play" ? "show Limbo" : "show Play"); }

void PlaySession::ShelveUnderCursor() {
    if (const int id = SpriteUnderCursor())
        Run("shelf " + Id(id));
    else
        Say("nothing under the cursor to put on the shelf");
}

void PlaySession::DeleteUnderCursor() {
    int id = SpriteUnderCursor();
    // Under passes over shelved sprites, so those are looked up by their slots, and only when no
    // sprite in the scene was hit.
    for (const ShelfSlot& slot : m_shelfSlots)
        if (!id && slot.rect.Contains(m_cursor.x, m_cursor.y)) id = slot.id;
    if (id)
        Run("delete " + Id(id));
    else
        Say("nothing under the cursor to delete");
}

bool PlaySession::NewScene() {
    if (!Run("close")) return false;
    m_scenePath.clear();
    m_unsaved = false;
    return true;
}

bool PlaySession::SaveTo(const std::string& path) {
    if (!Run("save " + PathWord(path))) return false;
    const std::string saved = m_status;
    m_scenePath = path;
    // Opens the file just written, so play goes on from what it holds. No copy is needed for the
    // recording, because a replay runs the "save" line first and writes the file itself. If
    // opening fails, m_scenePath already names the new file and m_unsaved stays true.
    if (!Run("open " + PathWord(path))) return false;
    m_status = saved; // "saved FILE", and what was not saved, rather than "opened FILE"
    m_unsaved = false;
    return true;
}

void PlaySession::SetRecordPath(const std::string& path) {
    // Must be set before the loop, as KeepCopy builds its names from it. The exchange empties the
    // list, so a later call does not copy the same scenes again.
    m_recordPath = path;
    // Scenes opened before there was a recording are kept now, from the bytes they had then.
    for (const KeptScene& kept : std::exchange(m_unkept, {})) {
        std::string error;
        const std::string copy = KeepCopy(kept, error);
        if (!error.empty()) {
            Fail("could not keep a copy of " + kept.path + " for the recording: " + error);
            continue;
        }
        // Points the recorded "open" line at the copy; where copying failed, the line still names
        // the original.
        m_lines[kept.line] = "open " + PathWord(copy);
    }
}

// Where a scene opened while recording is copied, so that the recording keeps the scene it
// opened whatever is saved over the original later: beside the recording.
std::string PlaySession::KeepCopy(const KeptScene& kept, std::string& error) {
    // For a recording "play.txt" the first copy is "play.txt.opened-1.saved". The name is returned
    // even when writing failed, so callers must look at `error`.
    const std::string copy = m_recordPath + ".opened-" + std::to_string(++m_copies) + ".saved";
    error = ReplaceFileContents(copy, kept.bytes);
    // Written under the name InstanceDataPath gives for the copy, so the data lies beside it as it
    // did beside the original.
    if (error.empty() && kept.hasData) error = ReplaceFileContents(InstanceDataPath(copy), kept.data);
    if (error.empty() && m_log)
        *m_log << "kept a copy of " << kept.path << " for the recording: " << copy << "\n" << std::flush;
    return copy;
}

bool PlaySession::OpenFrom(const std::string& path) {
    // What is opened is read first, so that the recording can keep it as it is now.
    KeptScene kept{0, path, "", false, ""};
    std::string error = ReadWholeFile(path, "a scene file", kMaxSceneFileBytes, kept.bytes);
    // A scene of the first layout keeps its instance data in a file beside it.
    const std::string data = InstanceDataPath(path);
    std::error_code missing;
    if (error.empty() && std::filesystem::exists(data, missing)) {
        kept.hasData = true;
        error = ReadWholeFile(data, "a scene's data file", kMaxSceneFileBytes, kept.data);
    }
    // While recording, the copy is what gets opened, so the kept line names it. Otherwise the
    // original is opened and its bytes are held until SetRecordPath.
    const std::string opened = error.empty() && !m_recordPath.empty() ? KeepCopy(kept, error) : path;
    if (!error.empty()) {
        Fail("could not open " + path + ": " + error);
        return false;
    }
    if (!Run("open " + PathWord(opened))) return false;
    // The user's own path, not the copy's.
    m_scenePath = path;
    m_unsaved = false;
    // Replaces only the first event, which may name the copy; whatever follows the first ";"
    // stays. Without a ";" the whole status is replaced.
    m_status.replace(0, m_status.find(';'), "opened " + path);
    if (m_recordPath.empty()) {
        // Run has just appended the "open" line, so it is the last one.
        kept.line = m_lines.size() - 1;
        m_unkept.push_back(std::move(kept));
    }
    return true;
}

void PlaySession::Frame() { Run("wait 1"); }

std::string PlaySession::Recording() {
    std::string text = "# Played by hand in the Wumple.exe window. Replay it from the folder that holds toys/:\n"
                       "#   Wumple.exe --script THIS-FILE\n"
                       "recording\n";
    for (const std::string& line : m_lines) text += line + "\n";
    const std::vector<SpriteFacts> sprites = m_driver.LiveSprites();
    text += "# What the scene held at the end of the play:\n";
    text += "expect sprites " + std::to_string(sprites.size()) + "\n";
    for (const SpriteFacts& s : sprites) {
        text +=
            "expect toy " + Id(s.instanceId) + " " + PathWord(s.modulePath) + " " + std::to_string(s.loadIndex) + "\n";
        // A shelved sprite is checked for its toy only, not for place or ornaments.
        if (s.shelved) continue;
        text += "expect place " + Id(s.instanceId) + " " + Point(s.drawPoint) + "\n";
        int hung = 0;
        for (const SpriteFacts& o : sprites)
            if (o.zFixPartner == s.instanceId && o.zFixMode == kZFixInFront) ++hung;
        // A tree gets its line even with nothing hung on it; another sprite only when something
        // hangs on it.
        if (hung > 0 || s.kindCode == kKindTree)
            text += "expect hung " + Id(s.instanceId) + " " + std::to_string(hung) + "\n";
    }
    // Counts the lines before the closing one. With a single "wait 5" played and no sprites, that
    // is three header lines, the wait, the remark and "expect sprites 0", giving "recording
    // complete 6".
    long lines = 0;
    for (char c : text) lines += c == '\n';
    return text + "recording complete " + std::to_string(lines) + "\n";
}
