// The frame's mandatory 2N scans, done with std::find and with the tree's search, in a file
// compiled with every jump target, so every loop top, on a 64-byte line (bench/CMakeLists.txt).
//
// The floor is the plain form an engineer would write, std::find inline in the loop over the
// records, with its loop placed where it runs fastest. Where the loop lands decides its speed:
// the same std::find measured 0.66 to 1.4 times itself as its four compares fell inside one
// 64-byte line or across two, inlined or in a function of its own, in one build or the next
// (in one build the floor's loop began 40 bytes into an aligned function and crossed into the
// next line). The compiler's own loop alignment does not place it: it takes the loop's top for
// a jump target. Measured against this form in the same runs: std::find in an aligned function
// of its own 1.0 to 1.5 times, a plain indexed loop 1.5 to 2 times, std::any_of 0.94 to 1.4 times
// and eight compares joined into one branch 1.06 to 1.46 times (N 10 to 1000, M 100 to 10000).
#include "MandatoryScans.h"

#include <algorithm>

#include "LiveListScan.h"
#include "Oberon.h"
#include "Sprite_Yulewood_X1.h"

std::int64_t PlainScans(const Sprite_Yulewood_X1* tree) {
    const pfvector<AlpoSprite*>& live = g_Oberon.GetFastList();
    std::int64_t found = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const OrnamentRecord& record : tree->m_ornaments)
            found += std::find(live.begin(), live.end(), record.sprite) != live.end();
    return found;
}

std::int64_t TreeSearchScans(const Sprite_Yulewood_X1* tree) {
    const pfvector<AlpoSprite*>& live = g_Oberon.GetFastList();
    std::int64_t found = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const OrnamentRecord& record : tree->m_ornaments) found += IsInLiveList(live, record.sprite);
    return found;
}
