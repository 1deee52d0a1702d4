// yw_ornament_resgen: writes the resources of one sample ornament module from the ornament's
// own painter, so that the art the module carries is the art its sprites paint.
//
//   yw_ornament_resgen bauble|star OUTDIR
//
// Files written into OUTDIR (BASE is the ornament's base name in upper case, e.g. BAUBLE_X1),
// in the layouts of host/formats/:
//   BASE.flh          strip header: the picture's size, one entry per group ("HungA", then
//                     "HangingA") with its rectangle at the origin, its first picture and its
//                     picture count
//   BASE.flm          the strip's nine pictures one after another
//   PALETTE.bmp       the ornaments' palette
//   loadinfo.bin      RCDATA 1003: one record, the class name, the display name and the host's
//                     values 10091, 3, 4 (carried as every toy does)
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
#include "CommandLine.h"
#include "OrnamentArt.h"
#include "StarArt.h"
#include "formats/LoadInfoFormat.h"
#include "formats/PaletteFormat.h"
#include "formats/StripFormat.h"

namespace {

const char kUsage[] =
    "usage: yw_ornament_resgen bauble|star OUTDIR\n"
    "Writes the resources of one sample ornament module into OUTDIR, from the ornament's own\n"
    "painter, so that the art the module carries is the art its sprites paint: the strip header\n"
    "and pixels (\"HungA\", one picture, and \"HangingA\", the swing), the palette, the load-info\n"
    "record, the banner line and the sounds list. Each file is written whole or not at all.\n"
    "Exit status: 0 written, 1 a file that cannot be written, 2 bad arguments.\n";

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

bool OrnamentStripHeader(const OrnamentShape& shape, Bytes& out, std::string& error)
{
    std::vector<StripEntry> entries;
    for (const OrnamentGroup& group : OrnamentGroups()) {
        StripEntry entry = StripEntryAtOrigin(group.name, EntryValue(group.name), 0, 0, shape.width, shape.height);
        entry.firstPicture = static_cast<uint32_t>(group.firstPicture);
        entry.pictureCount = static_cast<uint32_t>(group.pictureCount);
        entries.push_back(entry);
    }
    return EncodeStripHeader(shape.width, shape.height, entries, out, error);
}

Bytes StripPixels(const OrnamentShape& shape, const void* look)
{
    Bytes out;
    for (int index = 0; index < OrnamentPictureCount(); ++index) {
        FilmPicture picture;
        PaintOrnamentPicture(picture, shape, look, index);
        AppendStripPicture(out, picture.m_pixels.data(), static_cast<size_t>(shape.width),
                           static_cast<size_t>(shape.height));
    }
    return out;
}

bool OrnamentLoadInfo(const OrnamentRow& row, Bytes& out, std::string& error)
{
    const LoadInfoRecord record{std::string("Sprite_") + row.baseName, row.displayName, 10091, 3, 4};
    return EncodeLoadInfo({record}, out, error);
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
    if (AsksForHelp(argc, argv)) return ShowHelp(kUsage);
    const OrnamentRow* row = nullptr;
    for (const OrnamentRow& candidate : kOrnaments)
        if (argc == 3 && std::strcmp(argv[1], candidate.command) == 0)
            row = &candidate;
    if (row == nullptr) return BadUsage(kUsage);
    const std::string dir = argv[2];
    const std::string base = Upper(row->baseName);
    std::string error;
    Bytes header, loadInfo;
    if (!OrnamentStripHeader(*row->shape, header, error) || !OrnamentLoadInfo(*row, loadInfo, error)) {
        std::fprintf(stderr, "yw_ornament_resgen %s: %s\n", row->command, error.c_str());
        return 1;
    }
    const struct {
        std::string name;
        Bytes bytes;
    } files[] = {
        {base + ".flh", header},
        {base + ".flm", StripPixels(*row->shape, row->firstLook)},
        {"PALETTE.bmp", EncodePaletteBitmap(OrnamentPalette())},
        {"loadinfo.bin", loadInfo},
        {"BEVENT_" + base + ".txt", Banner(*row)},
        {"SOUNDS_" + base + ".txt", SoundsList(*row)},
    };
    for (const auto& file : files) {
        if (!WriteAtomically(dir + "/" + file.name, file.bytes, error)) {
            std::fprintf(stderr, "yw_ornament_resgen %s: %s\n", row->command, error.c_str());
            return 1;
        }
    }
    return 0;
}
