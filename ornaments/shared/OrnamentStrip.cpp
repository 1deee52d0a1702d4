// Builds and repaints the two-group strip of a sample ornament (layout in OrnamentArt.h).
#include "OrnamentStrip.h"

#include <cstring>

#include "Filmstrip.h"

Filmstrip* BuildOrnamentStrip(const OrnamentShape& shape, const void* context)
{
    Filmstrip* strip = new Filmstrip();
    strip->m_palette = OrnamentPalette();
    for (const OrnamentGroup& group : OrnamentGroups()) {
        FilmstripEntry entry;
        // Zeroing first leaves unset fields at 0 and, with the copy stopping one byte short,
        // guarantees the name a terminator.
        std::memset(&entry, 0, sizeof entry);
        entry.m_rect = XRect{0, 0, shape.width, shape.height};
        std::strncpy(entry.m_name, group.name, sizeof entry.m_name - 1);
        entry.m_firstPicture = group.firstPicture;
        entry.m_pictureCount = group.pictureCount;
        strip->m_entries.push_back(entry);
    }
    // Must precede the repaint, which paints only pictures already in the list: 1 at rest + 8
    // swinging = 9.
    strip->m_pictures.resize(static_cast<size_t>(OrnamentPictureCount()));
    RepaintOrnamentStrip(*strip, shape, context);
    return strip;
}

void RepaintOrnamentStrip(Filmstrip& strip, const OrnamentShape& shape, const void* context)
{
    const size_t count = static_cast<size_t>(OrnamentPictureCount());
    // The list position is the picture index, 0 at rest and 1 to 8 swinging; a shorter strip gets
    // just the pictures it has.
    for (size_t i = 0; i < strip.m_pictures.size() && i < count; ++i)
        PaintOrnamentPicture(strip.m_pictures[i], shape, context, static_cast<int>(i));
}
