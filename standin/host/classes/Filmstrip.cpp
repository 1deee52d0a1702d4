// Filmstrip: the named groups of a sprite's pictures and the queue of groups it plays.
//
// A group of n pictures plays for n frames: starting it sets m_frame 0 and m_lastFrame n,
// every Step adds one to m_frame, and it has played out once m_frame reaches m_lastFrame.
// Then the next queued group starts; with nothing queued a looping group starts over and any
// other stays played out on its last picture (m_curPlay still points at its state, which is
// how a caller tells "played out" from "nothing plays": Reset is what empties m_curPlay).
#include "Filmstrip.h"

#include <cstring>

Filmstrip::Filmstrip() : m_curPlay(nullptr), m_play{0, 0, -1}, m_looping(false), m_resetCount(0) {}
Filmstrip::~Filmstrip() = default;

int16_t Filmstrip::GetCommentIndex(const char* name) const {
    if (!name) return -1;
    for (std::size_t i = 0; i < m_entries.size() && i < 0x7FFF; ++i)
        if (std::strncmp(m_entries[i].m_name, name, sizeof m_entries[i].m_name) == 0) return static_cast<int16_t>(i);
    return -1;
}

void Filmstrip::PushGroup(int32_t index, bool loop) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) return;
    if (m_pushLog.size() == kPushLogLimit) m_pushLog.erase(m_pushLog.begin(), m_pushLog.begin() + kPushLogLimit / 2);
    if (m_pushLog.capacity() < kPushLogLimit) m_pushLog.reserve(kPushLogLimit); // once: the log never needs more
    m_pushLog.push_back(index);
    m_queue.push_back(QueuedGroup{index, loop});
    // Nothing plays, or what played has played out: the group starts at once.
    if (!m_curPlay || m_play.m_frame >= m_play.m_lastFrame) Step();
}

void Filmstrip::Reset(bool) {
    m_queue.clear();
    m_curPlay = nullptr;
    m_play = FilmPlayState{0, 0, -1};
    m_looping = false;
    ++m_resetCount;
}

void Filmstrip::Step() {
    if (m_curPlay && m_play.m_frame < m_play.m_lastFrame) {
        ++m_play.m_frame;
        if (m_play.m_frame < m_play.m_lastFrame) return;
    }
    // The current group has played out, or nothing plays.
    if (!m_queue.empty()) {
        const QueuedGroup next = m_queue.front();
        m_queue.pop_front();
        m_play = FilmPlayState{m_entries[next.m_group].m_pictureCount, 0, next.m_group};
        m_looping = next.m_loop;
        m_curPlay = &m_play;
    } else if (m_curPlay && m_looping) {
        m_play.m_frame = 0;
    }
}

const FilmPicture* Filmstrip::CurrentPicture() const {
    int32_t picture = -1;
    if (m_curPlay && m_play.m_group >= 0 && static_cast<std::size_t>(m_play.m_group) < m_entries.size()) {
        const FilmstripEntry& entry = m_entries[m_play.m_group];
        int32_t frame = m_play.m_frame;
        if (frame >= entry.m_pictureCount) frame = entry.m_pictureCount - 1;
        if (frame < 0) frame = 0;
        picture = entry.m_firstPicture + frame;
    } else if (!m_entries.empty()) {
        picture = m_entries.front().m_firstPicture;
    }
    if (picture < 0 || static_cast<std::size_t>(picture) >= m_pictures.size()) return nullptr;
    return &m_pictures[picture];
}
