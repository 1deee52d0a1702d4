// The frame's mandatory 2N scans, done with std::find and with the tree's search, in a file
// compiled with every jump target, so every loop top, on a 64-byte line (bench/CMakeLists.txt).
//
// The floor is the plain form an engineer would write, std::find inline in the loop over the
// records, with its loop placed where it runs fastest. Where the loop lands decides its speed:
// in one build the same std::find ran 0.66 to 1.03 times as long inlined (its four compares
// inside one 64-byte line) as in an aligned function of its own (whose loop began 40 bytes in
// and crossed into the next line); in an earlier build the inlined one straddled a line and took
// 1.1 to 2.3 times. The compiler's own loop alignment does not place it: it takes the loop's top
// for a jump target. Measured against this form in one run (N 10 to 1000, M 100 to 10000):
// std::find in an aligned function of its own 0.90 to 1.36 times, the same inline std::find
// where the compiler put it 0.87 to 1.05 times, a plain indexed loop 1.19 to 1.90 times,
// std::any_of 0.91 to 1.30 times, eight compares joined into one branch 1.15 to 1.49 times.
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
