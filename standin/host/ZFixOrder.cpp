// Keeps a z-fixed sprite next to its partner in the front-to-back list (see ZFixOrder.h).
#include "ZFixOrder.h"

#include <algorithm>

#include "AlpoSprite.h"
#include "Oberon.h"

namespace {

bool FixedBeside(const AlpoSprite* sprite, const AlpoSprite* partner, EZFix mode)
{
    return sprite->m_zFixSprite == partner && sprite->m_zFixMode == mode;
}

} // namespace

void KeepZFixOrder(AlpoSprite* sprite)
{
    AlpoSprite* partner = sprite->m_zFixSprite;
    const EZFix mode = sprite->m_zFixMode;
    if (partner == nullptr || (mode != kZFixInFront && mode != kZFixBehind))
        return;
    pfvector<AlpoSprite*>& list = g_Oberon.GetFastList();
    auto self = std::find(list.begin(), list.end(), sprite);
    auto other = std::find(list.begin(), list.end(), partner);
    if (self == list.end() || other == list.end())
        return;

    // Already in place when only siblings on the same side lie between the two.
    auto from = mode == kZFixInFront ? self + 1 : other + 1;
    auto to = mode == kZFixInFront ? other : self;
    const bool rightSide = mode == kZFixInFront ? self < other : other < self;
    if (rightSide && std::all_of(from, to, [&](const AlpoSprite* s) {
            return FixedBeside(s, partner, mode);
        }))
        return;

    list.erase(self);
    other = std::find(list.begin(), list.end(), partner);
    list.insert(mode == kZFixInFront ? other : other + 1, sprite);
}
