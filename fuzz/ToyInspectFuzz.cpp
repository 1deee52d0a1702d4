// toyinspect over any bytes: it finishes with a report, every problem says where, the
// previews it would write are named inside their folder, and their pixels can be made. The
// run script caps its memory (-rss_limit_mb), as a crafted file must not exhaust it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Inspect.h"
#include "Previews.h"

namespace {

bool IsSafeStem(const std::string& stem) {
    if (stem.empty() || stem.size() > 64) return false;
    for (char c : stem) {
        const bool safe =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!safe) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const toyinspect::Bytes file(data, data + size);
    const toyinspect::Inspection in = toyinspect::InspectToy(file, "fuzz.toy");
    const std::string text = in.report.Text();
    FUZZ_CHECK(!text.empty(), "every run ends with a report");
    FUZZ_CHECK(in.readable || in.report.ProblemCount() > 0, "a file that cannot be read says why");
    FUZZ_CHECK(in.report.Problems().size() <= toyinspect::kMaxListedProblems, "the listed problems are bounded");
    for (const toyinspect::Finding& p : in.report.Problems())
        FUZZ_CHECK(!p.where.empty() && !p.message.empty(), "every problem says where and what");
    std::size_t copied = 0;
    for (const toyinspect::Resource& r : in.resources) copied += r.data.size();
    FUZZ_CHECK(copied <= size, "no byte of the file is read into two resources");
    for (const toyinspect::Strip& strip : in.strips) {
        FUZZ_CHECK(IsSafeStem(toyinspect::PreviewStem(strip.name)), "preview names stay in their folder");
        if (in.palette.size() != 256 * 3) continue;
        for (const toyinspect::StripPicture& picture : strip.pictures) {
            const std::vector<uint8_t> rgba = toyinspect::PictureRgba(picture, in.palette);
            FUZZ_CHECK(rgba.size() == picture.pixels.size() * 4, "four bytes a pixel");
        }
    }
    return 0;
}
