// Playing by hand through scene-script lines; see PlaySession.h.
#include "PlaySession.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "OrnamentToy.h"
#include "Scene.h"
#include "StandinSceneDriver.h"

namespace {

std::string Point(XPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
std::string Id(int id) { return "#" + std::to_string(id); }

SceneLook Look(SceneDriver& driver) { return SceneLook{driver.LiveSprites(), driver.ShownArea()}; }

// The instance id of the sprite the user holds, 0 when none.
int HeldSprite(const std::vector<SpriteFacts>& sprites) {
    int held = 0;
    for (const SpriteFacts& s : sprites)
        if (s.held) held = s.instanceId;
    return held;
}

} // namespace

PlaySession::PlaySession(SceneDriver& driver, std::vector<ToyBoxEntry> toyBox, std::ostream* log)
    : m_driver(driver), m_context{driver, {}, {0, 0}, log}, m_toyBox(std::move(toyBox)), m_log(log) {
    m_context.clipsChecked = m_driver.ClipsPlayed().size();
    m_context.notices = &m_notices; // said on the status line with what happened
    LayOutToyBox(m_toyBox, scene::kSceneHeight, kShelfBandHeight, scene::kSceneWidth);
}

bool PlaySession::InBand(XPoint at) const { return at.y >= scene::kSceneHeight; }

void PlaySession::Keep(const std::string& line) {
    // Frames run back to back are one "wait" line.
    if (line == "wait 1" && !m_lines.empty() && m_lines.back().compare(0, 5, "wait ") == 0) {
        m_lines.back() = "wait " + std::to_string(std::atol(m_lines.back().c_str() + 5) + 1);
        return;
    }
    m_lines.push_back(line);
}

void PlaySession::Say(const std::vector<std::string>& events) {
    if (events.empty()) return;
    std::string text;
    for (const std::string& e : events) text += (text.empty() ? "" : "; ") + e;
    m_status = text;
    if (m_log) *m_log << "frame " << m_frame << ": " << text << "\n" << std::flush;
}

bool PlaySession::Run(const std::string& line) {
    Script script;
    ScriptError error;
    if (!ParseScript("play", line, script, error)) {
        m_status = error.expected + ", found " + error.found;
        return false;
    }
    const SceneLook before = Look(m_driver);
    const std::size_t clipsBefore = m_driver.ClipsPlayed().size();
    const int dropped = line == "release" ? HeldSprite(before.sprites) : 0;
    const bool ran = RunScript(script, m_context, error);
    std::vector<std::string> notices = std::exchange(m_notices, {});
    if (!ran) {
        Say(notices);
        m_status = "could not " + line + ": expected " + error.expected + ", found " + error.found;
        if (m_log) *m_log << m_status << "\n" << std::flush;
        return false;
    }
    Keep(line);
    const std::vector<ClipFact> clips = m_driver.ClipsPlayed();
    const std::vector<ClipFact> fresh(clips.begin() + static_cast<long>(std::min(clipsBefore, clips.size())), clips.end());
    std::vector<std::string> events = DescribeChanges(before, Look(m_driver), dropped, fresh);
    events.insert(events.end(), notices.begin(), notices.end());
    Say(events);
    return true;
}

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
        if (std::isalnum(static_cast<unsigned char>(c))) base += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (base.empty()) base = "toy";
    for (int n = 1;; ++n) {
        const std::string label = base + std::to_string(n);
        if (!m_context.labels.count(label)) return label;
    }
}

void PlaySession::MouseMove(XPoint at) {
    if (at == m_cursor) return;
    m_cursor = at;
    if (m_buttonDown && (std::abs(at.x - m_pressAt.x) > kClickSlop || std::abs(at.y - m_pressAt.y) > kClickSlop))
        m_dragged = true;
    Run("cursor " + Point(at));
}

void PlaySession::ButtonDown(XPoint at) {
    if (m_buttonDown) return;
    m_buttonDown = true;
    m_dragged = false;
    m_pressAt = at;
    if (InBand(at)) {
        if (const ToyBoxEntry* entry = ToyBoxEntryAt(m_toyBox, at)) {
            const XPoint place{at.x - entry->width / 2, at.y - entry->height / 2};
            Run("create " + NewLabel(entry->modulePath) + " " + entry->modulePath + " " +
                std::to_string(entry->loadIndex) + " at " + Point(place));
        } else {
            for (const ShelfSlot& slot : m_shelfSlots)
                if (slot.rect.Contains(at.x, at.y)) {
                    Run("takeout " + Id(slot.id) + " at " + Point(XPoint{at.x - slot.rect.Width() / 2, at.y - slot.rect.Height() / 2}));
                    break;
                }
        }
    }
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
    const int held = HeldSprite(m_driver.LiveSprites());
    Run("release");
    if (held && InBand(at)) {
        Run("shelf " + Id(held));
        return;
    }
    if (!m_dragged) Run("click");
}

void PlaySession::Wheel(XPoint at, int steps) {
    MouseMove(at);
    std::vector<SpriteFacts> sprites = m_driver.LiveSprites();
    const SpriteFacts* s = Under(at, sprites);
    if (!s || !s->ornament || steps == 0) return;
    Run("variant " + Id(s->instanceId) + " " + std::to_string(s->variantA + steps) + " " + std::to_string(s->variantB));
}

void PlaySession::RightClick(XPoint at) {
    MouseMove(at);
    std::vector<SpriteFacts> sprites = m_driver.LiveSprites();
    const SpriteFacts* s = Under(at, sprites);
    if (!s || !s->ornament) return;
    if (s->kindCode == kKindStar)
        Run("variant " + Id(s->instanceId) + " " + std::to_string(s->variantA) + " " + std::to_string(s->variantB + 1));
    else
        Run("variant " + Id(s->instanceId) + " " + std::to_string(s->variantA + 1) + " 0");
}

void PlaySession::ShowOtherArea() { Run(m_driver.ShownArea() == "Play" ? "show Limbo" : "show Play"); }

void PlaySession::ShelveUnderCursor() {
    if (const int id = SpriteUnderCursor()) Run("shelf " + Id(id));
}

void PlaySession::DeleteUnderCursor() {
    int id = SpriteUnderCursor();
    for (const ShelfSlot& slot : m_shelfSlots)
        if (!id && slot.rect.Contains(m_cursor.x, m_cursor.y)) id = slot.id;
    if (id) Run("delete " + Id(id));
}

void PlaySession::NewScene() {
    if (Run("close")) m_scenePath.clear();
}

bool PlaySession::SaveTo(const std::string& path) {
    if (!Run("save " + ScriptWord(path))) return false;
    m_scenePath = path;
    if (!Run("open " + ScriptWord(path))) return false;
    m_status = "saved " + path;
    return true;
}

bool PlaySession::OpenFrom(const std::string& path) {
    if (!Run("open " + ScriptWord(path))) return false;
    m_scenePath = path;
    return true;
}

void PlaySession::Frame() {
    ++m_frame;
    Run("wait 1");
}

std::string PlaySession::Recording() {
    std::string text =
        "# Played by hand in the Wumple.exe window. Replay it from the folder that holds toys/:\n"
        "#   Wumple.exe --script THIS-FILE\n";
    for (const std::string& line : m_lines) text += line + "\n";
    const std::vector<SpriteFacts> sprites = m_driver.LiveSprites();
    text += "# What the scene held at the end of the play:\n";
    text += "expect sprites " + std::to_string(sprites.size()) + "\n";
    for (const SpriteFacts& s : sprites) {
        if (s.shelved) continue;
        text += "expect place " + Id(s.instanceId) + " " + Point(s.drawPoint) + "\n";
        int hung = 0;
        for (const SpriteFacts& o : sprites)
            if (o.zFixPartner == s.instanceId && o.zFixMode == kZFixInFront) ++hung;
        if (hung > 0 || s.kindCode == kKindTree) text += "expect hung " + Id(s.instanceId) + " " + std::to_string(hung) + "\n";
    }
    return text;
}
