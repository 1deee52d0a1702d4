// The scans no frame can do without: the liveness rule looks each record's sprite up in the
// host's live list from the start, once in FixRects' refresh and once in RunClicks. The frame
// benchmarks time them apart from the frame (TreeFrameBench.cpp).
#pragma once

#include <cstdint>

class Sprite_Yulewood_X1;

// The floor: std::find, inline in the loop over the records. The count of sprites found.
std::int64_t PlainScans(const Sprite_Yulewood_X1* tree);
// The same scans with the tree's own search (IsInLiveList).
std::int64_t TreeSearchScans(const Sprite_Yulewood_X1* tree);
