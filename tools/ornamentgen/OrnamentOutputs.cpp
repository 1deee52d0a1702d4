// Writing an ornament module's generated files (list in OrnamentOutputs.h).
#include "OrnamentOutputs.h"

#include "FileBytes.h"
#include "TextSource.h"
#include "formats/LoadInfoFormat.h"
#include "formats/PaletteFormat.h"
#include "formats/StripFormat.h"

namespace {

// Per-entry values at offset 32: 7 for the resting entry, 6 for the others, as the tree's.
constexpr uint32_t kHungValue = 7;
constexpr uint32_t kHangingValue = 6;

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Both entries share one frame size and index into the same picture data, so the numbers here must
// follow the order of p.pictures: the resting picture first, then the swing. With eight swing
// frames framesPerLook is 9, so HangingA starts at picture 1 and has 8 pictures, ending at picture
// 8.
bool Strip(const OrnamentPictures& p, Bytes& flh, Bytes& flm, std::string& error) {
    StripEntry hung = StripEntryAtOrigin("HungA", kHungValue, 0, 0, p.width, p.height);
    hung.firstPicture = 0;
    hung.pictureCount = 1;
    StripEntry hanging = StripEntryAtOrigin("HangingA", kHangingValue, 0, 0, p.width, p.height);
    hanging.firstPicture = 1;
    hanging.pictureCount = static_cast<uint32_t>(p.framesPerLook - 1);
    if (!EncodeStripHeader(p.width, p.height, {hung, hanging}, flh, error)) return false;
    // Appends every picture, not just those the two entries name. The looks from picture
    // framesPerLook onwards are found by position alone, so their order in p.pictures has to
    // survive here.
    for (const IndexedPicture& picture : p.pictures)
        AppendStripPicture(flm, picture.pixels.data(), static_cast<size_t>(picture.width),
                           static_cast<size_t>(picture.height));
    return true;
}

// Each field brings its own leading TAB, so the text is followed by one TAB and the line ends
// without one. The first CR LF closes the line and the other two make the empty lines.
std::string Banner(const OrnamentManifest& m) {
    std::string text = m.banner;
    for (const char* field : {"X", "0", "0", "0", "0", "-1", "-1", "-1", "-1", "-1", "-1", "0", "1", "70", "0"})
        text += std::string("\t") + field;
    return text + "\r\n\r\n\r\n";
}

// The file names quoted in the script have to match those WriteOrnamentOutputs gives its files;
// both upper-case the base name for that. String 1002 is the exception and keeps the manifest's
// own case: base Bauble_X1 gives "Bauble_X1" there but BAUBLE_X1.flh as a file.
std::string ResourceScript(const std::string& toyName, const OrnamentManifest& m) {
    const std::string base = UpperCased(m.base);
    return "// The resources of " + toyName + ".toy, made by ornamentgen from " + m.path +
           ".\n"
           "LANGUAGE 9, 1\n\n"
           "1003 RCDATA \"loadinfo.bin\"\n\n"
           "STRINGTABLE\nBEGIN\n"
           "    1000 \"" +
           m.name +
           "\"\n"
           "    1001 \"" +
           m.name +
           "\"\n"
           "    1002 \"" +
           m.base +
           "\"\n"
           "END\n\n"
           "BEVENT_" +
           base + " TXT \"BEVENT_" + base +
           ".txt\"\n"
           "SOUNDS_" +
           base + " TXT \"SOUNDS_" + base + ".txt\"\n" + base + " FLH \"" + base + ".flh\"\n" + base + " FLM \"" +
           base +
           ".flm\"\n"
           "PALETTE BMP \"PALETTE.bmp\"\n";
}

// The ordinals are fixed in the text, so a new export needs a new number rather than a place in
// between.
std::string ModuleDefinition(const std::string& toyName) {
    return "LIBRARY \"" + toyName +
           ".toy\"\nEXPORTS\n    GetDLLVersion @1\n    GetFilmstrip @2\n"
           "    GetLoadInfo @3\n    GetSprite @4\n";
}

// Gives the enumerator as source text for the generated design. A variant the manifest never
// mentions still has its default pick and comes out as kNothing.
const char* ChoiceName(VariantPick pick) {
    switch (pick) {
    case VariantPick::kColour: return "VariantChoice::kColour";
    case VariantPick::kPicture: return "VariantChoice::kPicture";
    default: return "VariantChoice::kNothing";
    }
}

// Makes a C++ string literal by putting a backslash before each quote and backslash, so a"b is
// written as "a\"b". Other characters pass through unchanged, which relies on the manifest's rule
// that names are printable ASCII.
std::string CString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The generated initialiser is positional: the values must stay in the order in which
// OrnamentDesign declares its fields, and the comments written beside them are the only labels.
// toyName is pasted into the identifier kNAMEExports, so it may hold only characters an identifier
// allows; names that pass IsValidToyName do.
std::string Design(const std::string& toyName, const OrnamentManifest& m, const OrnamentPictures& p) {
    const std::string n = std::to_string(p.framesPerLook);
    return "// The design of " + toyName + ".toy, made by ornamentgen from " + m.path +
           ": what its generic\n// ornament sprite shows for its variant values (ornaments/common/OrnamentDesign.h).\n"
           "#include \"DataOrnamentModule.h\"\n\n"
           "namespace {\n"
           "constexpr OrnamentDesign kDesign = {\n"
           "    " +
           CString("Sprite_" + m.base) +
           ", // class name\n"
           "    " +
           CString(m.name) +
           ", // name of its entries in the instance-data store\n"
           "    " +
           std::to_string(m.kind) +
           ", // kind code\n"
           "    " +
           ChoiceName(m.variantA.pick) +
           ", // what variant A picks\n"
           "    " +
           ChoiceName(m.variantB.pick) +
           ", // what variant B picks\n"
           "    " +
           std::to_string(p.colourCount) +
           ", // colour ramps\n"
           "    " +
           std::to_string(p.shadeCount) +
           ", // shades per ramp\n"
           "    " +
           std::to_string(p.pictureLooks) +
           ", // pictures a picture variant picks among\n"
           "    " +
           (p.mirrored ? "true" : "false") +
           ", // the coin flip mirrors it\n"
           "    " +
           n +
           ", // pictures per look: HungA and HangingA\n"
           "};\n"
           "} // namespace\n\n"
           "extern const ToyExportTable k" +
           toyName +
           "Exports;\n"
           "const ToyExportTable k" +
           toyName + "Exports = DataOrnamentModule<kDesign>::kExports;\n";
}

} // namespace

// Encodes the strip and the load info before it writes anything, so a failure in either leaves the
// output folder untouched.
bool WriteOrnamentOutputs(const std::string& toyName, const OrnamentManifest& m, const OrnamentPictures& p,
                          const std::string& outDir, std::string& error) {
    const std::string base = UpperCased(m.base);
    Bytes flh, flm, loadInfo;
    if (!Strip(p, flh, flm, error)) return false;
    LoadInfoRecord record;
    // The same "Sprite_" plus base name goes into the generated design as its class name; change
    // both together.
    record.className = "Sprite_" + m.base;
    record.displayName = m.name;
    record.hostValue = 10091; // the host's values, carried as every toy does
    record.hostWordA = 3;
    record.hostWordB = 4;
    if (!EncodeLoadInfo({record}, loadInfo, error)) return false;
    // Every file's bytes are complete in this array before the first one is written. The names use
    // the upper-case base, as the resource script expects, while the sounds path inside SOUNDS_
    // keeps the upper-case name out and uses m.base as it stands.
    const struct {
        std::string name;
        Bytes bytes;
    } files[] = {
        {base + ".flh", flh},
        {base + ".flm", flm},
        {"PALETTE.bmp", EncodePaletteBitmap(p.rgb)},
        {"loadinfo.bin", loadInfo},
        {"BEVENT_" + base + ".txt", TextBytes(Banner(m))},
        {"SOUNDS_" + base + ".txt",
         TextBytes("Sounds root path=Art\\Sprites\\Toyz\\" + m.base + "\\Sounds\r\n\r\n\r\n")},
        {toyName + ".rc", TextBytes(ResourceScript(toyName, m))},
        {toyName + ".def", TextBytes(ModuleDefinition(toyName))},
        {toyName + "_design.cpp", TextBytes(Design(toyName, m, p))},
    };
    // Stops at the first file that cannot be written; the files before it in the list stay on
    // disk.
    for (const auto& file : files)
        if (!WriteFileBytes(outDir + "/" + file.name, file.bytes, error)) return false;
    return true;
}
