// The toy box of the shelf band; see ToyBox.h.
#include "ToyBox.h"

#include <algorithm>

#include "Filmstrip.h"
#include "ModuleLoader.h"
#include "ToyModule.h"
#include "ToyResources.h"

namespace {

// The margin above, below and at the right end of the row of slots, and also the space between two
// slots.
constexpr int kSlotGap = 6;

// Takes over a strip that the caller would otherwise have to delete. A null strip gives a pointer
// that tests false, which the callers rely on.
std::shared_ptr<Filmstrip> Owned(Filmstrip* strip) { return std::shared_ptr<Filmstrip>(strip); }

// The picture an icon shows: the strip's current one, which is its first entry's.
const FilmPicture* IconPicture(const ToyBoxEntry& entry) { return entry.icon ? entry.icon->CurrentPicture() : nullptr; }

// Adds one entry for each object the module lists, in the module's own order. An object without a
// picture still gets its entry, with width and height 0 and possibly a null icon.
void AddObjects(ToyModule& module, std::vector<ToyBoxEntry>& box) {
    pfvector<LoadInfo> listed;
    // GetLoadInfo deletes the list it is given.
    module.Exports().getLoadInfo(listed, kLoadFromScene, module.Path().c_str(),
                                 new XLibraryList(module.Libraries()->m_module, module.Path().c_str()));
    for (LoadInfo info : listed) {
        ToyBoxEntry entry;
        entry.modulePath = module.Path();
        entry.loadIndex = info.m_loadIndex;
        // An empty display name falls back to the class name, so that the label is not left blank
        // for want of one.
        entry.name = info.m_displayName[0] ? info.m_displayName : info.m_className;
        // The own strip is fetched even when a put-away picture exists, because the size of the
        // entry comes from it and not from the icon.
        auto own = Owned(module.Exports().getFilmstrip(info, module.Libraries()));
        if (const FilmPicture* first = own ? own->CurrentPicture() : nullptr) {
            entry.width = first->m_width;
            entry.height = first->m_height;
        }
        auto away = Owned(GetAwayFilmstripFromDLL(info.m_className, module.Libraries()));
        // A put-away strip without a current picture does not count. The strip not chosen is freed
        // when this round of the loop ends.
        entry.icon = away && away->CurrentPicture() ? away : own;
        box.push_back(entry);
    }
}

} // namespace

// A module that fails to open is skipped and the rest are still read, so one bad path does not
// empty the box. Entries keep the order of the paths.
std::vector<ToyBoxEntry> ReadToyBox(const std::vector<std::string>& modulePaths, std::vector<std::string>& problems) {
    std::vector<ToyBoxEntry> box;
    for (const std::string& path : modulePaths) {
        std::string error;
        ToyModule* module = LoadedToyModule(path, error);
        if (!module) {
            problems.push_back(error);
            continue;
        }
        AddObjects(*module, box);
    }
    return box;
}

// With a band 76 high and 640 wide, the side is 76 - 12 = 64. The first slot then runs from x 570
// to 634 and the second from 500 to 564. Nothing stops the row at the left edge: with enough
// entries the slots get negative positions, and drawing clips them.
void LayOutToyBox(std::vector<ToyBoxEntry>& box, int bandTop, int bandHeight, int bandWidth) {
    const int side = bandHeight - 2 * kSlotGap;
    int right = bandWidth - kSlotGap;
    for (ToyBoxEntry& entry : box) {
        entry.slot = XRect{right - side, bandTop + kSlotGap, right, bandTop + kSlotGap + side};
        right -= side + kSlotGap;
    }
}

void DrawToyBox(Canvas& canvas, const std::vector<ToyBoxEntry>& box) {
    for (const ToyBoxEntry& entry : box) {
        const FilmPicture* picture = IconPicture(entry);
        const XRect& slot = entry.slot;
        // A lighter square shows the slot even for a toy without a picture.
        for (int y = std::max(slot.top, 0); y < std::min<int>(slot.bottom, canvas.height); ++y)
            for (int x = std::max(slot.left, 0); x < std::min<int>(slot.right, canvas.width); ++x) {
                uint8_t* p = &canvas.rgb[(static_cast<size_t>(y) * canvas.width + x) * 3];
                // Moves each colour a quarter of the way to white: 100 becomes 100 + 155 / 4 =
                // 138, and 255 stays as it is.
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] + (255 - p[c]) / 4);
            }
        for (int y = std::max(slot.bottom - kToyBoxLabelHeight, 0); y < std::min<int>(slot.bottom, canvas.height); ++y)
            for (int x = std::max(slot.left, 0); x < std::min<int>(slot.right, canvas.width); ++x) {
                uint8_t* p = &canvas.rgb[(static_cast<size_t>(y) * canvas.width + x) * 3];
                // Works on the square already lightened above, so a channel that began at 100 goes
                // from 138 to 46.
                for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] / 3);
            }
        // The palette must hold 256 colours of three bytes, since a pixel may be any index up to
        // 255 and its last byte is then read at 767.
        if (!picture || picture->m_width <= 0 || picture->m_height <= 0 || entry.icon->m_palette.size() < 768) continue;
        // Scaled down (never up) to fit above the name, nearest pixel, centred there.
        const int side = std::min(slot.Width(), slot.Height() - kToyBoxLabelHeight);
        // The longer side of the picture is brought to scaleNum, which never exceeds scaleDen.
        // With 50 pixels of room, a 100 x 60 picture gets 50 / 100 and is drawn 50 x 30, while a
        // 20 x 10 one gets 20 / 20 and keeps its size. Without room, w and h are not positive and
        // the loops below do not run, so there is no division by zero.
        const int scaleNum = std::min(side, std::max(picture->m_width, picture->m_height));
        const int scaleDen = std::max(picture->m_width, picture->m_height);
        const int w = picture->m_width * scaleNum / scaleDen;
        const int h = picture->m_height * scaleNum / scaleDen;
        const int left = slot.left + (slot.Width() - w) / 2;
        const int top = slot.top + (slot.Height() - kToyBoxLabelHeight - h) / 2;
        for (int y = 0; y < h; ++y) {
            // Goes from the drawn row back to a source row. In the 50 x 30 example the last row,
            // 29, reads row 58 of 60, so rounding down keeps it inside the picture.
            const int sy = y * scaleDen / scaleNum;
            for (int x = 0; x < w; ++x) {
                const int sx = x * scaleDen / scaleNum;
                const size_t at = static_cast<size_t>(sy) * picture->m_width + sx;
                // Guards against a picture whose pixel data is shorter than its width and height
                // promise.
                if (at >= picture->m_pixels.size()) continue;
                const uint8_t index = picture->m_pixels[at];
                if (index == kTransparentIndex) continue;
                const int cx = left + x, cy = top + y;
                if (cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height) continue;
                uint8_t* p = &canvas.rgb[(static_cast<size_t>(cy) * canvas.width + cx) * 3];
                for (int c = 0; c < 3; ++c) p[c] = entry.icon->m_palette[index * 3u + c];
            }
        }
    }
}

// The answer points into the vector, so it holds only until the box is changed or replaced.
const ToyBoxEntry* ToyBoxEntryAt(const std::vector<ToyBoxEntry>& box, XPoint point) {
    for (const ToyBoxEntry& entry : box)
        if (entry.slot.Contains(point.x, point.y)) return &entry;
    return nullptr;
}
