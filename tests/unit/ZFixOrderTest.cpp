// The stand-in's z-order keeping: remembering which sprites are in place must give exactly the
// order that looking every time gives. A reference keeps its own copy of the front-to-back
// list with the look-every-time rule, and both go through the same seeded random mix of fixes,
// fixes repeated unchanged (the common case), releases, moves, additions and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Oberon.h"
#include "Scene.h"
#include "StandinTest.h"

namespace {

using List = std::vector<AlpoSprite*>;

// The rule, looked up in full on every call.
void KeepByLooking(List& list, AlpoSprite* sprite) {
    AlpoSprite* partner = sprite->m_zFixSprite;
    const EZFix mode = sprite->m_zFixMode;
    if (partner == nullptr || partner == sprite || (mode != kZFixInFront && mode != kZFixBehind)) return;
    auto self = std::find(list.begin(), list.end(), sprite);
    auto other = std::find(list.begin(), list.end(), partner);
    if (self == list.end() || other == list.end()) return;
    auto sibling = [&](const AlpoSprite* s) { return s->m_zFixSprite == partner && s->m_zFixMode == mode; };
    if (mode == kZFixInFront && self < other && std::all_of(self + 1, other, sibling)) return;
    if (mode == kZFixBehind && other < self && std::all_of(other + 1, self, sibling)) return;
    list.erase(self);
    other = std::find(list.begin(), list.end(), partner);
    list.insert(mode == kZFixInFront ? other : other + 1, sprite);
}

std::string Describe(const List& list, const List& names) {
    std::string text;
    for (const AlpoSprite* s : list)
        text += std::to_string(std::find(names.begin(), names.end(), s) - names.begin()) + " ";
    return text;
}

class ZFixOrderTest : public StandinTest {};

TEST_F(ZFixOrderTest, RememberedPlacesGiveTheOrderOfLookingEveryTime) {
    std::mt19937 random(20261221);
    List everyone; // every sprite ever made, for naming them in messages
    List reference;
    auto add = [&] {
        auto* toy = new PlainToy;
        if (!scene::Add(toy, scene::PlayArea(), {0, 0})) {
            delete toy;
            return;
        }
        everyone.push_back(toy);
        reference.insert(reference.begin(), toy);
    };
    for (int i = 0; i < 12; ++i) add();
    const EZFix modes[] = {kZFixInFront, kZFixInFront, kZFixBehind, kZFixNone};

    for (int step = 0; step < 20000; ++step) {
        const List& live = g_Oberon.GetFastList();
        auto pick = [&] { return live[random() % live.size()]; };
        const unsigned what = random() % 100;
        std::string action;
        if (what < 70) {
            // Fix every sprite again the way it is fixed now, in list order as a toy's upkeep does.
            const List sprites(live.begin(), live.end());
            for (AlpoSprite* s : sprites) {
                s->SetZFix(s->m_zFixSprite, s->m_zFixMode);
                KeepByLooking(reference, s);
            }
            action = "fix all again";
        } else if (what < 88) {
            AlpoSprite* s = pick();
            AlpoSprite* partner = random() % 8 == 0 ? nullptr : pick();
            const EZFix mode = modes[random() % 4];
            s->SetZFix(partner, mode);
            KeepByLooking(reference, s);
            action = "fix one";
        } else if (what < 94) {
            AlpoSprite* s = pick();
            const int32_t slot = static_cast<int32_t>(random() % (live.size() + 2));
            g_Oberon.MoveAlpoToHost(s, scene::PlayArea(), slot);
            reference.erase(std::find(reference.begin(), reference.end(), s));
            reference.insert(reference.begin() + std::min<size_t>(slot, reference.size()), s);
            action = "move to a slot";
        } else if (what < 97 || live.size() < 4) {
            add();
            action = "add";
        } else {
            AlpoSprite* s = pick();
            reference.erase(std::find(reference.begin(), reference.end(), s));
            scene::Delete(s); // also clears every fix to it, in both
            action = "delete";
        }
        ASSERT_EQ(Describe(List(live.begin(), live.end()), everyone), Describe(reference, everyone))
            << "after step " << step << " (" << action << ")";
    }
}

// The common case on its own: a tree's ornaments fixed in front of it every frame stay where
// they are, and one fixed anew joins them next to the tree, as when every call looked.
TEST_F(ZFixOrderTest, RepeatedFixesKeepSiblingsAndANewOneGoesNextToThePartner) {
    auto* tree = new PlainToy;
    auto* a = new PlainToy;
    auto* b = new PlainToy;
    auto* c = new PlainToy;
    auto* other = new PlainToy;
    for (AlpoSprite* s : {tree, a, b, other, c}) scene::Add(s, scene::PlayArea(), {0, 0});
    // Order now: c other b a tree.
    for (int frame = 0; frame < 5; ++frame) {
        a->SetZFix(tree, kZFixInFront);
        b->SetZFix(tree, kZFixInFront);
    }
    EXPECT_EQ(g_Oberon.GetFastList(), (pfvector<AlpoSprite*>{c, other, b, a, tree}));
    for (int frame = 0; frame < 5; ++frame) {
        a->SetZFix(tree, kZFixInFront);
        b->SetZFix(tree, kZFixInFront);
        c->SetZFix(tree, kZFixInFront);
    }
    EXPECT_EQ(g_Oberon.GetFastList(), (pfvector<AlpoSprite*>{other, b, a, c, tree}));
    // Another sprite put between two siblings: b and a, cut off from the tree, move up to it
    // in turn, c stays.
    g_Oberon.MoveAlpoToHost(other, scene::PlayArea(), 2); // b a other c tree
    for (int frame = 0; frame < 5; ++frame) {
        a->SetZFix(tree, kZFixInFront);
        b->SetZFix(tree, kZFixInFront);
        c->SetZFix(tree, kZFixInFront);
    }
    EXPECT_EQ(g_Oberon.GetFastList(), (pfvector<AlpoSprite*>{other, c, a, b, tree}));
    // Fixed to itself: nothing moves.
    c->SetZFix(c, kZFixBehind);
    EXPECT_EQ(g_Oberon.GetFastList(), (pfvector<AlpoSprite*>{other, c, a, b, tree}));
}

} // namespace
