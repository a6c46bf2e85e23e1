// Glyph positioning on tables built for each behaviour, on pen positions of
// glyphs 100 units wide.

#include "typesetting/tests/OTFixture.h"

#include <gtest/gtest.h>

using ot::lookup;
using ot::Node;
using Glyphs = std::vector<uint16_t>;

namespace {

struct Placed {
    int64_t x, y;
    bool operator==(const Placed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Placed& p) { return os << "(" << p.x << "," << p.y << ")"; }

std::vector<Placed> position(VXGPOS* gpos, const Glyphs& glyphs, bool rtl, VXGDEF* gdef = nullptr,
                             int64_t* pen = nullptr, const std::vector<uint64_t>& baseIndices = {})
{
    GlyphArray gg = makeGlyphs(glyphs);
    VXGDEF_ProcessGlyphs(gdef, gg->glyphs, gg->count, true);
    for (size_t i = 0; i < baseIndices.size(); ++i)
        gg->glyphs[i].fBaseIndex = baseIndices[i];
    startPositioningPass(gg.get(), rtl);
    VXGPOS_ApplyFeatureWithRange(gpos, kTest, kLatn, kDefaultLanguage, gg.get(), 0, gg->count);
    GG_AdjustToPosition(gg.get(), gg->rangeEnd);
    if (pen)
        *pen = gg->penX;
    std::vector<Placed> out;
    for (uint64_t i = 0; i < gg->count; ++i)
        out.push_back({gg->glyphs[i].fGlyphX.fInt, gg->glyphs[i].fGlyphY.fInt});
    return out;
}

Node anchor(int16_t x, int16_t y)
{
    Node n;
    n.u16(1).u16(uint16_t(x)).u16(uint16_t(y));
    return n;
}

// A PairPos format 1 with the first glyph's value 1 (x advance) and, when
// given, the second's value 2 (x advance).
Node pairs(std::vector<std::tuple<uint16_t, uint16_t, int16_t, int16_t>> entries, bool withSecond)
{
    std::vector<uint16_t> firsts;
    for (auto& [a, b, v1, v2] : entries)
        if (firsts.empty() || firsts.back() != a)
            firsts.push_back(a);
    Node n;
    n.u16(1).off(ot::coverage(firsts)).u16(4).u16(withSecond ? 4 : 0).u16(uint32_t(firsts.size()));
    for (uint16_t first : firsts) {
        Node set;
        std::vector<std::tuple<uint16_t, int16_t, int16_t>> mine;
        for (auto& [a, b, v1, v2] : entries)
            if (a == first)
                mine.push_back({b, v1, v2});
        set.u16(uint32_t(mine.size()));
        for (auto& [b, v1, v2] : mine) {
            set.u16(b).u16(uint16_t(v1));
            if (withSecond)
                set.u16(uint16_t(v2));
        }
        n.off(set);
    }
    return n;
}

// A MarkArray of marks with their classes and one anchor each.
Node markArray(std::vector<std::tuple<uint16_t, int16_t, int16_t>> marks)
{
    Node n;
    n.u16(uint32_t(marks.size()));
    for (auto& [cls, x, y] : marks)
        n.u16(cls).off(anchor(x, y));
    return n;
}

}   // namespace

TEST(GPOS, PairKerningLeftToRight)
{
    GPOSHandle gpos = makeGPOS(oneFeatureTable({lookup(2, 0, {pairs({{1, 2, -80, 0}, {2, 1, -30, 0}}, false)})}));
    int64_t pen = 0;
    // Every glyph starts the next pair: AVA kerns both pairs.
    EXPECT_EQ(position(gpos.get(), {1, 2, 1}, false, nullptr, &pen),
              (std::vector<Placed>{{0, 0}, {20, 0}, {90, 0}}));
    EXPECT_EQ(pen, 190);
}

TEST(GPOS, PairWithSecondValueDependsOnDirection)
{
    GPOSHandle gpos = makeGPOS(oneFeatureTable({lookup(2, 0, {pairs({{1, 2, 10, 20}, {2, 1, 5, 7}}, true)})}));
    // Left to right the pair's second glyph is done with; right to left it is
    // tried again as the first of the next pair.
    EXPECT_EQ(position(gpos.get(), {1, 2, 1}, false), (std::vector<Placed>{{0, 0}, {110, 0}, {230, 0}}));
    EXPECT_EQ(position(gpos.get(), {1, 2, 1}, true), (std::vector<Placed>{{-110, 0}, {-235, 0}, {-342, 0}}));
}

TEST(GPOS, ClassPairs)
{
    // Classes: first glyphs 1 (class 1) and 3 (class 0); second glyphs 2 (class 1), 4 (class 2 = out of range).
    Node pair;
    pair.u16(2).off(ot::coverage({1, 3})).u16(4).u16(0).off(ot::classDef({{1, 1, 1}}))
        .off(ot::classDef({{2, 2, 1}, {4, 4, 2}})).u16(2).u16(2);
    pair.u16(uint16_t(int16_t(-5))).u16(uint16_t(int16_t(-7)));    // class 0 with class 0, 1
    pair.u16(uint16_t(int16_t(-11))).u16(uint16_t(int16_t(-13)));  // class 1 with class 0, 1
    GPOSHandle gpos = makeGPOS(oneFeatureTable({lookup(2, 0, {pair})}));
    EXPECT_EQ(position(gpos.get(), {1, 2, 3, 2, 1, 4, 3, 9}, false),
              (std::vector<Placed>{{0, 0}, {87, 0}, {187, 0}, {280, 0}, {380, 0}, {480, 0}, {580, 0}, {675, 0}}));
}

TEST(GPOS, MarkToBaseSkipsEarlierMarks)
{
    GDEFHandle gdef = makeGDEF(ot::gdef({{1, 9, 1}, {50, 59, 3}}));
    Node baseArray;
    baseArray.u16(1).off(anchor(60, 500)).off(anchor(40, -100));
    Node markBase;
    markBase.u16(1).off(ot::coverage({50, 51})).off(ot::coverage({1})).u16(2)
        .off(markArray({{0, 10, 0}, {1, 20, 0}})).off(baseArray);
    GPOSHandle gpos = makeGPOS(oneFeatureTable({lookup(4, 0, {markBase})}), gdef.get());
    EXPECT_EQ(position(gpos.get(), {1, 50, 51, 2, 50}, false, gdef.get()),
              (std::vector<Placed>{{0, 0}, {50, 500}, {20, -100}, {300, 0}, {400, 0}}));
}

TEST(GPOS, MarkToLigatureFindsTheComponent)
{
    GDEFHandle gdef = makeGDEF(ot::gdef({{1, 9, 2}, {50, 59, 3}}));
    Node attach;
    attach.u16(2).off(anchor(150, 0)).off(anchor(30, 0));   // components 0 and 1, one class
    Node ligatureArray;
    ligatureArray.u16(1).off(attach);
    Node markLigature;
    markLigature.u16(1).off(ot::coverage({50})).off(ot::coverage({9})).u16(1)
        .off(markArray({{0, 10, 0}})).off(ligatureArray);
    GPOSHandle gpos = makeGPOS(oneFeatureTable({lookup(5, 0, {markLigature})}), gdef.get());
    // A lam-alef ligature (counted as base 1; its alef was base 2): a mark
    // that followed the lam attaches to component 0, one after the alef to
    // component 1, and a base index beyond the components to the last.
    EXPECT_EQ(position(gpos.get(), {9, 50, 50, 50}, true, gdef.get(), nullptr, {1, 1, 2, 5}),
              (std::vector<Placed>{{-100, 0}, {-100 + 150 - 10, 0}, {-100 + 30 - 10, 0}, {-100 + 30 - 10, 0}}));
}

TEST(GPOS, MarkToMarkNeedsTheSameBase)
{
    GDEFHandle gdef = makeGDEF(ot::gdef({{1, 9, 1}, {50, 59, 3}}));
    Node mark2Array;
    mark2Array.u16(1).off(anchor(5, 300));
    Node markMark;
    markMark.u16(1).off(ot::coverage({51})).off(ot::coverage({50})).u16(1)
        .off(markArray({{0, 0, 0}})).off(mark2Array);
    GPOSHandle gpos = makeGPOS(oneFeatureTable({lookup(6, 0, {markMark})}), gdef.get());
    // 51 attaches to the 50 of its own base, also across an uncovered mark
    // (52), but not to a 50 of the base before.
    EXPECT_EQ(position(gpos.get(), {1, 50, 51, 1, 50, 52, 51, 2, 51}, false, gdef.get()),
              (std::vector<Placed>{{0, 0}, {100, 0}, {105, 300}, {300, 0}, {400, 0}, {500, 0}, {405, 300},
                                   {700, 0}, {800, 0}}));
}

TEST(GPOS, CursiveChains)
{
    Node cursive;
    cursive.u16(1).off(ot::coverage({1})).u16(1).off(anchor(0, 0)).off(anchor(100, 40));
    GPOSHandle gpos = makeGPOS(oneFeatureTable({lookup(3, 0, {cursive})}));
    EXPECT_EQ(position(gpos.get(), {1, 1, 1, 1, 1}, false),
              (std::vector<Placed>{{0, 0}, {100, 40}, {200, 80}, {300, 120}, {400, 160}}));
}

// Nastaliq joins each letter's exit anchor (low, at its left) to the next
// letter's entry anchor (higher, at its right); the right-to-left flag makes
// a chain hang from its last glyph, which keeps its place on the baseline.
// A glyph the lookup does not cover ends a chain.
TEST(GPOS, CursiveChainWithTheRightToLeftFlagHangsFromItsLastGlyph)
{
    Node cursive;
    cursive.u16(1).off(ot::coverage({1})).u16(1).off(anchor(100, 40)).off(anchor(0, 0));
    const Glyphs word = {1, 1, 1, 2, 1, 1};
    struct Case {
        uint16_t flag;
        std::vector<int64_t> heights;
    };
    const Case cases[] = {
        {0, {0, -40, -80, 0, 0, -40}},   // from the first glyph: the word drops
        {1, {80, 40, 0, 0, 40, 0}},
        {1 | 8, {80, 40, 0, 0, 40, 0}},  // marks skipped: the same chains
    };
    for (const Case& c : cases) {
        GPOSHandle gpos = makeGPOS(oneFeatureTable({lookup(3, c.flag, {cursive})}));
        const std::vector<Placed> placed = position(gpos.get(), word, true);
        for (size_t i = 0; i < word.size(); ++i) {
            EXPECT_EQ(placed[i].x, -100 * int64_t(i + 1)) << "flag " << c.flag << " glyph " << i;
            EXPECT_EQ(placed[i].y, c.heights[i]) << "flag " << c.flag << " glyph " << i;
        }
    }
    // A mark inside the chain is passed over and left where it is.
    GDEFHandle gdef = makeGDEF(ot::gdef({{1, 9, 1}, {50, 59, 3}}));
    GPOSHandle skippingMarks = makeGPOS(oneFeatureTable({lookup(3, 1 | 8, {cursive})}), gdef.get());
    EXPECT_EQ(position(skippingMarks.get(), {1, 50, 1}, true, gdef.get()),
              (std::vector<Placed>{{-100, 40}, {-200, 0}, {-200, 0}}));
}

// Anchors inside the glyphs pull each joined glyph closer; what follows the
// chain keeps its distance to the chain's last glyph, in both directions.
TEST(GPOS, CursiveAttachmentCarriesItsHorizontalMoveToLaterGlyphs)
{
    Node ltr;
    ltr.u16(1).off(ot::coverage({1})).u16(1).off(anchor(10, 0)).off(anchor(90, 0));
    GPOSHandle ltrTable = makeGPOS(oneFeatureTable({lookup(3, 0, {ltr})}));
    int64_t pen = 0;
    EXPECT_EQ(position(ltrTable.get(), {1, 1, 1, 2}, false, nullptr, &pen),
              (std::vector<Placed>{{0, 0}, {80, 0}, {160, 0}, {260, 0}}));
    EXPECT_EQ(pen, 360);

    Node rtl;
    rtl.u16(1).off(ot::coverage({1})).u16(1).off(anchor(90, 0)).off(anchor(10, 0));
    GPOSHandle rtlTable = makeGPOS(oneFeatureTable({lookup(3, 1, {rtl})}));
    EXPECT_EQ(position(rtlTable.get(), {1, 1, 1, 2}, true, nullptr, &pen),
              (std::vector<Placed>{{-100, 0}, {-180, 0}, {-260, 0}, {-360, 0}}));
    EXPECT_EQ(pen, -360);
}

TEST(GPOS, SingleAdjustmentAndContext)
{
    Node single1;
    single1.u16(1).off(ot::coverage({1})).u16(0x5).u16(uint16_t(int16_t(-10))).u16(25);   // x placement, x advance
    Node single2;
    single2.u16(2).off(ot::coverage({2, 3})).u16(0x2).u16(1).u16(70);   // only glyph 2 has a record
    GPOSHandle gpos = makeGPOS(oneFeatureTable({lookup(1, 0, {single1, single2})}));
    EXPECT_EQ(position(gpos.get(), {1, 2, 3}, false), (std::vector<Placed>{{-10, 0}, {125, 70}, {225, 0}}));

    // A chained rule positions the input only between the right neighbours.
    const std::vector<Node> lookups = {lookup(8, 0, {sub::chain3({{7}}, {{1}}, {{8}}, {{0, 1}})}),
                                       lookup(1, 0, {single1})};
    GPOSHandle chained = makeGPOS(oneFeatureTable(lookups, {0}));
    EXPECT_EQ(position(chained.get(), {7, 1, 8, 1, 8}, false),
              (std::vector<Placed>{{0, 0}, {90, 0}, {225, 0}, {325, 0}, {425, 0}}));
}

TEST(GPOS, TruncatedTablesStayInside)
{
    GDEFHandle gdef = makeGDEF(ot::gdef({{1, 9, 1}, {50, 59, 3}}));
    Node baseArray;
    baseArray.u16(1).off(anchor(60, 500));
    Node markBase;
    markBase.u16(1).off(ot::coverage({50})).off(ot::coverage({1})).u16(1).off(markArray({{0, 10, 0}}))
        .off(baseArray);
    Node cursive;
    cursive.u16(1).off(ot::coverage({1})).u16(1).off(anchor(0, 0)).off(anchor(100, 40));
    const std::vector<uint8_t> bytes = ot::serialize(oneFeatureTable(
        {lookup(2, 0, {pairs({{1, 2, -80, 5}}, true)}), lookup(3, 0, {cursive}), lookup(4, 0, {markBase}),
         lookup(9, 0, {sub::extension(4, markBase)})}));
    for (size_t length = 0; length <= bytes.size(); ++length) {
        GPOSHandle cut = makeGPOS(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length), gdef.get());
        position(cut.get(), {1, 2, 1, 50, 1}, length % 2, gdef.get());
    }
}
