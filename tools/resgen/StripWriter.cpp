// Writes a strip as the host reads it: the FLH header and FLM pixels of formats/StripFormat.h.
// Every entry shows the one picture, so its first picture and picture count are 0.
#include "Generators.h"

#include "FileBytes.h"
#include "IndexedBitmap.h"
#include "formats/StripFormat.h"

bool WriteStrip(const std::string& picturePath, int originX, int originY, const std::vector<StripEntrySpec>& entries,
                const std::string& flhPath, const std::string& flmPath, std::string& error) {
    IndexedPicture picture;
    if (!ReadIndexedBmpPixels(picturePath, picture, error)) return false;
    if (picture.width > 32767 - originX || picture.height > 32767 - originY) {
        error = picturePath + ": a " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                " picture at the given origin does not fit 16-bit rectangles";
        return false;
    }
    std::vector<StripEntry> stripEntries;
    for (const StripEntrySpec& entry : entries)
        stripEntries.push_back(
            StripEntryAtOrigin(entry.name, entry.value, originX, originY, picture.width, picture.height));
    Bytes flh, flm;
    if (!EncodeStripHeader(picture.width, picture.height, stripEntries, flh, error)) return false;
    AppendStripPicture(flm, picture.pixels.data(), size_t(picture.width), size_t(picture.height));
    return WriteFileBytes(flhPath, flh, error) && WriteFileBytes(flmPath, flm, error);
}
