// Filmstrip: a sprite's pictures, its named groups, and the queue of groups it plays.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "HostTypes.h"

// One picture: palette indices, top-down rows of m_width bytes (no row padding).
struct FilmPicture {
    int32_t m_width;
    int32_t m_height;
    std::vector<uint8_t> m_pixels;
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
    std::vector<uint8_t> m_palette; // 256 x (red, green, blue)
    std::deque<QueuedGroup> m_queue;
    bool m_looping; // the group playing now was queued to loop
    std::vector<int32_t> m_pushLog; // every group pushed since the strip was made
    int32_t m_resetCount;
};
