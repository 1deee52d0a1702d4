// yw_ornament_resgen: writes the resources of one sample ornament module from the ornament's
// own painter, so that the art the module carries is the art its sprites paint.
//
//   yw_ornament_resgen bauble|star OUTDIR
//
// Files written into OUTDIR (BASE is the ornament's base name in upper case, e.g. BAUBLE_X1),
// every number little-endian:
//   BASE.flh          strip header: u32 101, u16 entry count (2), u16 width, u16 height, u16 0;
//                     then per entry 40 bytes: i16 left, top, right, bottom (the picture's
//                     size at the origin), u32 first picture, u16 256, u16 256, char[16] name
//                     (NUL-filled), u32 per-entry value, u32 picture count
//   BASE.flm          the strip's nine pictures one after another, each stored bottom row
//                     first, rows padded with index 253 to a multiple of 4 bytes
//   PALETTE.bmp       a 1 x 1 8-bit Windows bitmap whose 256-entry colour table (blue, green,
//                     red, 0) is the ornaments' palette
//   loadinfo.bin      RCDATA 1003: u32 1, then class name char[32], display name char[32],
//                     u32 10091, u16 3, u16 4 (the host's values, carried as every toy does)
//   BEVENT_BASE.txt   the banner line: sixteen TAB-separated fields, CR LF, two empty lines
//   SOUNDS_BASE.txt   "Sounds root path=Art\Sprites\Toyz\<base>\Sounds" and no clips
// Each file is written to "<file>.tmp" and renamed over the old one. Exit 1 with a message
// when a file cannot be written, 2 on a bad command line.
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "BaubleArt.h"
#include "ByteIo.h"
#include "OrnamentArt.h"
#include "StarArt.h"

namespace {

const BaubleLook kBaubleFirstLook{0};
const StarLook kStarFirstLook{0, kStarFivePoints, false};

// One row per ornament module; the first look is what the strip shows before a sprite
// repaints it for its variants.
struct OrnamentRow {
    const char* command;
    const char* baseName;
    const char* displayName;
    const char* banner;
    const OrnamentShape* shape;
    const void* firstLook;
};

const OrnamentRow kOrnaments[] = {
    {"bauble", "Bauble_X1", "Bauble", "A glass bauble for the tree", &kBaubleShape,
     &kBaubleFirstLook},
    {"star", "Star_X1", "Star", "A star to hang on the branches", &kStarShape, &kStarFirstLook},
};

// Per-entry values at offset 32: the tree's strip carries 7 for its resting entry and 6 for
// the others, and so do the ornaments.
uint32_t EntryValue(const std::string& group)
{
    return group == "HungA" ? 7 : 6;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

Bytes StripHeader(const OrnamentShape& shape)
{
    const std::vector<OrnamentGroup>& groups = OrnamentGroups();
    Bytes out;
    PutU32(out, 101);                                      // magic
    PutU16(out, static_cast<uint32_t>(groups.size()));     // entry count
    PutU16(out, static_cast<uint32_t>(shape.width));       // picture width
    PutU16(out, static_cast<uint32_t>(shape.height));      // picture height
    PutU16(out, 0);
    for (const OrnamentGroup& group : groups) {
        PutU16(out, 0);                                    // left
        PutU16(out, 0);                                    // top
        PutU16(out, static_cast<uint32_t>(shape.width));   // right (exclusive)
        PutU16(out, static_cast<uint32_t>(shape.height));  // bottom (exclusive)
        PutU32(out, static_cast<uint32_t>(group.firstPicture));
        PutU16(out, 256);
        PutU16(out, 256);
        PutFixedText(out, group.name, 16);                 // entry name
        PutU32(out, EntryValue(group.name));               // per-entry value
        PutU32(out, static_cast<uint32_t>(group.pictureCount));
    }
    return out;
}

Bytes StripPixels(const OrnamentShape& shape, const void* look)
{
    const size_t stride = (static_cast<size_t>(shape.width) + 3) & ~size_t(3);
    Bytes out;
    for (int index = 0; index < OrnamentPictureCount(); ++index) {
        FilmPicture picture;
        PaintOrnamentPicture(picture, shape, look, index);
        for (int y = shape.height - 1; y >= 0; --y) {              // bottom row first
            const uint8_t* row = picture.m_pixels.data() + static_cast<size_t>(y) * shape.width;
            out.insert(out.end(), row, row + shape.width);
            out.insert(out.end(), stride - shape.width, kOrnamentTransparent);
        }
    }
    return out;
}

Bytes PaletteBitmap()
{
    const std::vector<uint8_t> rgb = OrnamentPalette();
    Bytes out;
    PutText(out, "BM");  // file type
    PutU32(out, 1082);   // file size
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, 1078);   // offset of the pixel data
    PutU32(out, 40);     // info header size
    PutU32(out, 1);      // width
    PutU32(out, 1);      // height, bottom-up
    PutU16(out, 1);      // planes
    PutU16(out, 8);      // bits per pixel
    PutU32(out, 0);      // uncompressed
    PutU32(out, 4);      // image size
    PutU32(out, 0);      // horizontal resolution
    PutU32(out, 0);      // vertical resolution
    PutU32(out, 256);    // colours used
    PutU32(out, 256);    // important colours
    for (int i = 0; i < 256; ++i) {
        out.push_back(rgb[i * 3 + 2]);
        out.push_back(rgb[i * 3 + 1]);
        out.push_back(rgb[i * 3 + 0]);
        out.push_back(0);
    }
    PutU32(out, 0);      // one pixel of index 0 and three fill bytes
    return out;
}

Bytes LoadInfoRecord(const OrnamentRow& row)
{
    Bytes out;
    PutU32(out, 1);
    PutFixedText(out, std::string("Sprite_") + row.baseName, 32);
    PutFixedText(out, row.displayName, 32);
    PutU32(out, 10091);
    PutU16(out, 3);
    PutU16(out, 4);
    return out;
}

Bytes Banner(const OrnamentRow& row)
{
    const char* const fields[] = {"X", "0", "0", "0", "0", "-1", "-1", "-1",
                                  "-1", "-1", "-1", "0", "1", "70", "0"};
    Bytes out;
    PutText(out, row.banner);
    for (const char* field : fields) {
        PutText(out, "\t");
        PutText(out, field);
    }
    PutText(out, "\r\n\r\n\r\n");
    return out;
}

Bytes SoundsList(const OrnamentRow& row)
{
    Bytes out;
    PutText(out, std::string("Sounds root path=Art\\Sprites\\Toyz\\") + row.baseName + "\\Sounds\r\n");
    PutText(out, "\r\n\r\n");
    return out;
}

bool WriteAtomically(const std::string& path, const Bytes& bytes, std::string& error)
{
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = temporary + ": cannot be created";
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const OrnamentRow* row = nullptr;
    for (const OrnamentRow& candidate : kOrnaments)
        if (argc == 3 && std::strcmp(argv[1], candidate.command) == 0)
            row = &candidate;
    if (row == nullptr) {
        std::fprintf(stderr, "usage: yw_ornament_resgen bauble|star OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[2];
    const std::string base = Upper(row->baseName);
    const struct {
        std::string name;
        Bytes bytes;
    } files[] = {
        {base + ".flh", StripHeader(*row->shape)},
        {base + ".flm", StripPixels(*row->shape, row->firstLook)},
        {"PALETTE.bmp", PaletteBitmap()},
        {"loadinfo.bin", LoadInfoRecord(*row)},
        {"BEVENT_" + base + ".txt", Banner(*row)},
        {"SOUNDS_" + base + ".txt", SoundsList(*row)},
    };
    for (const auto& file : files) {
        std::string error;
        if (!WriteAtomically(dir + "/" + file.name, file.bytes, error)) {
            std::fprintf(stderr, "yw_ornament_resgen %s: %s\n", row->command, error.c_str());
            return 1;
        }
    }
    return 0;
}
