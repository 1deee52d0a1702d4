// The ladder of searches the encoder climbs for each block.
#include "ImaBlockWidth.h"

#include <algorithm>

namespace ima {
namespace {

size_t BeamWidth(const EncoderOptions& options) {
    // Tested before the cast, since a negative width would become a huge size_t.
    return options.beamWidth < 1 ? 1 : static_cast<size_t>(options.beamWidth);
}

size_t WidestWidth(const EncoderOptions& options) {
    const size_t widest = options.widestWidth < 1 ? 1 : static_cast<size_t>(options.widestWidth);
    // Never below the beam width, so a smaller widestWidth just means no doubling.
    return std::max(BeamWidth(options), widest);
}

} // namespace

BlockRung FirstRung(const EncoderOptions& options) {
    BlockRung rung;
    rung.width = BeamWidth(options);
    return rung;
}

bool NextRung(const EncoderOptions& options, BlockRung& rung) {
    if (options.evenWidth) return false;
    if (!rung.everyIndex) {
        rung.everyIndex = true;
        return true;
    }
    if (rung.width >= WidestWidth(options)) return false;
    // The last step can be less than a doubling: from 48 with a widest of 100 come 96, then 100.
    rung.width = std::min(2 * rung.width, WidestWidth(options));
    return true;
}

bool WorthWidening(int64_t error, size_t samples) {
    return error > kSettledRms * kSettledRms * static_cast<int64_t>(samples);
}

bool StepPaid(int64_t before, int64_t after) {
    // A search that gave up passes kGaveUp as `after`; the difference is then negative, so the
    // climb stops.
    return static_cast<double>(before - after) > kWorthwhileGain * static_cast<double>(before);
}

int64_t GiveUpError(int64_t best, int64_t last) {
    if (last < 0) return kGaveUp;
    // From the share, then onto the integer StepPaid itself draws the line at.
    int64_t unpaid = static_cast<int64_t>((1 - kWorthwhileGain) * static_cast<double>(last));
    while (unpaid > 0 && !StepPaid(last, unpaid - 1)) --unpaid;
    while (StepPaid(last, unpaid)) ++unpaid;
    // For a last of 1000, 979 pays and 980 does not, giving 980; a best of 990 raises that to 990.
    return std::max(best, unpaid);
}

// BlockSearch sizes its buffers by this, so it must cover every width NextRung reaches.
size_t MostBlockWidth(const EncoderOptions& options) {
    return options.evenWidth ? BeamWidth(options) : WidestWidth(options);
}

} // namespace ima
