// Filmstrip: a sprite's pictures, its named groups, and the queue of groups it plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "SharedBytes.h"

// One picture: palette indices, top-down rows of m_width bytes (no row padding). The strips
// the host makes of one loaded strip share their pixels until a sprite writes its own.
struct FilmPicture {
    int32_t m_width;
    int32_t m_height;
    SharedBytes m_pixels;
};

// One named group of a strip: a run of pictures played one per frame.
struct FilmstripEntry {
    XRect m_rect;
    char m_name[16];
    uint32_t m_value;
    int32_t m_firstPicture;
    int32_t m_pictureCount;
};

// A group waiting to play; a looping group plays again until something else is queued.
struct QueuedGroup {
    int32_t m_group;
    bool m_loop;
};

// The groups waiting to play, oldest first. Its storage stays when it empties, so that groups
// queued and played frame after frame allocate nothing once it has grown to their number; the
// first group makes room for more than a drop's shake queues at once.
class GroupQueue {
public:
    static constexpr std::size_t kFirstRoom = 16;
    bool empty() const { return m_head == m_groups.size(); }
    std::size_t size() const { return m_groups.size() - m_head; }
    const QueuedGroup& front() const { return m_groups[m_head]; }
    void push_back(const QueuedGroup& group) {
        if (m_head > 0 && m_groups.size() == m_groups.capacity()) {
            m_groups.erase(m_groups.begin(), m_groups.begin() + static_cast<std::ptrdiff_t>(m_head));
            m_head = 0;
        }
        if (m_groups.capacity() == 0) m_groups.reserve(kFirstRoom);
        m_groups.push_back(group);
    }
    void pop_front() {
        if (++m_head == m_groups.size()) clear();
    }
    void clear() {
        m_groups.clear();
        m_head = 0;
    }

private:
    std::vector<QueuedGroup> m_groups;
    std::size_t m_head = 0;
};

// What plays now. The group has played out when m_lastFrame is not greater than m_frame.
struct FilmPlayState {
    int32_t m_lastFrame;
    int32_t m_frame;
    int32_t m_group;
};

class HOST_API Filmstrip {
public:
    Filmstrip();
    ~Filmstrip();
    Filmstrip(const Filmstrip&) = delete; // m_curPlay points into the strip itself
    Filmstrip& operator=(const Filmstrip&) = delete;

    // Index of the entry named `name`; negative when there is none.
    int16_t GetCommentIndex(const char* name) const;
    // Queues entry `index` to play after what is queued; a group out of range is ignored.
    void PushGroup(int32_t index, bool loop);
    // Empties the queue and ends what plays.
    void Reset(bool toFirst);
    // Advances one frame: the current group plays on, or the next queued one starts.
    void Step();
    // The picture to draw now: the current group's, else the first entry's.
    const FilmPicture* CurrentPicture() const;

    FilmPlayState* m_curPlay; // null when nothing plays
    FilmPlayState m_play;
    std::vector<FilmstripEntry> m_entries;
    std::vector<FilmPicture> m_pictures;
    SharedBytes m_palette; // 256 x (red, green, blue), shared as the pictures are
    GroupQueue m_queue;
    bool m_looping; // the group playing now was queued to loop
    // The latest groups pushed, oldest first, for tests to read: at most kPushLogLimit. When it
    // is full the older half goes, so that a strip pushed for hours keeps a bounded log.
    static constexpr std::size_t kPushLogLimit = 64;
    std::vector<int32_t> m_pushLog;
    int32_t m_resetCount;
};
