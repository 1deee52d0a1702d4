// An IMA ADPCM encoder that searches each block for the codes the classic decoder turns into
// the closest samples (least summed squared error), rather than choosing each code greedily.
//
// The search is a beam over decoder states: after every sample it keeps the `beamWidth`
// cheapest states (predictor, step index) with the path that reached each. Paths that reach
// the same step index with predictors closer than a fraction of the error made so far have
// nearly the same future, so only the cheaper one is kept and the room goes to other step
// indices. The first layer holds every step index 0..88 at the block's exact first sample, so
// the search also chooses the step index written into each block's header. Each path tries
// the codes that can land near the next sample: the nearest magnitude, one below and two
// above, and near the target the smallest step the other way (ImaSearchSteps.h, which does
// that four codes at a time where the processor has AVX2, with the same result).
//
// How widely each block is searched is decided while it is encoded, from the errors that wider
// searches reach (ImaBlockWidth.h; see evenWidth): the time goes where it buys something.
//
// Blocks are independent (each starts from its header), so a clip's blocks are encoded on all
// cores; the bytes do not depend on it, nor on which block a search coded before. Of paths with equal error the one offered first wins,
// and paths are offered in a fixed order (by parent, then by code), never by memory address,
// so the same samples always give the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ima {

struct EncoderOptions {
    // Distinct decoder states kept after each sample by a block's first search (every search
    // with evenWidth). 1 is a greedy encoder.
    int beamWidth = 16;
    // The widest search of a block without evenWidth (ImaBlockWidth.h).
    int widestWidth = 512;
    // Paths with the same step index whose predictors differ by less than this fraction of
    // the root mean square error made so far are merged (the cheaper is kept): their futures
    // are alike, and the beam's room is better spent elsewhere. 0 merges only equal states.
    // Both defaults were chosen on the encoder corpus (bench/ima_corpus.py) as a whole: more
    // merging helps square waves and quiet tails, less helps noise and sweeps.
    double mergeFraction = 0.45;
    // Every block searched once, at beamWidth, keeping the cheapest paths only: the toy's
    // clips, built once, keep the bytes of that search. Otherwise each block climbs a ladder of
    // wider searches while they pay (ImaBlockWidth.h).
    bool evenWidth = false;
    // A search of the ladder that can no longer be written nor make the next one worth it
    // stops there (ImaBlockWidth.h, GiveUpError). Off, each runs to the end: slower, and the
    // same bytes on the tests' fixtures and the whole corpus, which the tests hold it to.
    bool giveUp = true;
};

// Encodes one mono block of `count` samples (1..1017) into `codeSlots` codes (an even number,
// at least count - 1), writing the 4-byte header and codeSlots / 2 code bytes to `out`.
// Code slots past the samples aim at the last sample, so a player that plays them hears the
// clip end where it ended, not a click. A block encodes exactly as EncodeClip encodes it
// within its clip: nothing outside the block decides its bytes.
void EncodeBlock(const int16_t* samples, size_t count, size_t codeSlots, const EncoderOptions& options, uint8_t* out);

// Encodes a whole clip into its data chunk: 512-byte blocks of 1017 samples and a shorter last
// block of 4 + 4 * ceil((n - 1) / 8) bytes for the n samples left over.
std::vector<uint8_t> EncodeClip(const std::vector<int16_t>& samples, const EncoderOptions& options = {});

} // namespace ima
