// The glyph array: growth and the buffer pool, the mapping between characters
// and glyphs through one-to-many and many-to-one substitutions, and the
// positioning primitives.

#include "typesetting/tests/GlyphFixture.h"

#include "foundation/containers/VXExceptionNames.h"
#include "typesetting/glyphs/VXGlyphRunAttributes.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A glyph array whose glyphs have the given counts (negative: partial, group size).
GlyphArray arrayWithCounts(const std::vector<int>& counts)
{
    // The 7 is only a filler to size the array; each ID is overwritten below. Offsets stay as
    // makeGlyphs set them, the glyph's index, so once a count differs from 1 they no longer add up
    // with the counts. Tests built on this helper check counts and IDs, not those offsets.
    GlyphArray gg = makeGlyphs(std::vector<uint16_t>(counts.size(), 7));
    for (size_t i = 0; i < counts.size(); ++i) {
        // IDs run 10, 11, 12 and so on, so no two glyphs start out alike and a copied glyph can be
        // told from its neighbours.
        gg->glyphs[i].fGlyphGID = uint16_t(10 + i);
        gg->glyphs[i].fGlyphIsPartial = counts[i] < 0;
        // The sign goes into the partial flag and the size into the count: -3 becomes a partial
        // glyph with a count of 3, which countsOf turns back into -3.
        gg->glyphs[i].fGlyphCharacterCount = uint32_t(counts[i] < 0 ? -counts[i] : counts[i]);
    }
    return gg;
}

}   // namespace

TEST(GlyphArray, OneToManyKeepsEveryCharacterMapped)
{
    struct Case {
        const char* what;
        std::vector<int> before;
        uint64_t at, n;
        std::vector<int> after;
    };
    // Three characters over two glyphs give 2 + 1, the first taking the surplus. Over five glyphs
    // the first two take one each and the last three share the third as a group of three.
    // Splitting a member of a group of two makes three glyphs for the same single character, so
    // every member's size has to be rewritten to 3, including the one before the split.
    const Case cases[] = {
        {"one character into three glyphs", {1}, 0, 3, {-3, -3, -3}},
        {"a three-character ligature into two glyphs", {3}, 0, 2, {2, 1}},
        {"a three-character ligature into five glyphs", {3}, 0, 5, {1, 1, -3, -3, -3}},
        {"a member of a group makes the group larger", {1, -2, -2}, 2, 2, {1, -3, -3, -3}},
        {"a count below two changes nothing", {1, 1}, 1, 1, {1, 1}},
        {"a glyph that stands for nothing", {1, 0}, 1, 2, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        GlyphArray gg = arrayWithCounts(c.before);
        // Taken before the call, because the total must survive the split. A whole group counts as
        // one character in it, however many glyphs it has: {1} and {-3, -3, -3} both total 1.
        const uint64_t characters = GG_CharacterCount(gg.get());
        GG_OneToMany(gg.get(), c.at, c.n);
        EXPECT_EQ(countsOf(gg.get()), c.after) << c.what;
        EXPECT_EQ(GG_CharacterCount(gg.get()), characters) << c.what;
        // The added glyphs are copies of the expanded one.
        for (uint64_t k = c.at + 1; k < c.at + c.n && c.n > 1; ++k)
            EXPECT_EQ(gg->glyphs[k].fGlyphGID, gg->glyphs[c.at].fGlyphGID) << c.what;
    }
}

TEST(GlyphArray, ManyToOneKeepsEveryCharacterMapped)
{
    struct Case {
        const char* what;
        std::vector<int> before;
        uint64_t first, n;
        std::vector<int> after;
    };
    // A merge that cuts through a group must leave the group's character with someone. In {-2, -2,
    // -2, -2} merging glyphs 1 and 2 leaves glyph 0 alone with the first group's character, so it
    // turns into a plain 1, while the merged glyph joins glyph 3 as the second group. With {1, -2,
    // -2} the merged glyph keeps the plain character and the left-over member becomes a plain 1.
    // Both totals stay 2.
    const Case cases[] = {
        {"a whole group gives one glyph of one character", {-3, -3, -3}, 0, 3, {1}},
        {"part of a group shrinks the group", {-3, -3, -3}, 0, 2, {-2, -2}},
        {"plain glyphs add up", {1, 1, 2}, 0, 3, {4}},
        {"from inside one group into another", {-2, -2, -2, -2}, 1, 2, {1, -2, -2}},
        {"from inside a group to a plain glyph", {-2, -2, 1}, 1, 2, {1, 1}},
        {"from a plain glyph into a group", {1, -2, -2}, 0, 2, {1, 1}},
        {"a range past the end changes nothing", {1, 1}, 1, 2, {1, 1}},
    };
    for (const Case& c : cases) {
        GlyphArray gg = arrayWithCounts(c.before);
        const uint64_t characters = GG_CharacterCount(gg.get());
        // Marks the last glyph of the range. In the case that runs past the end, 1 + 2 - 1 is 2
        // with only two glyphs, so the index falls back to 0 and the write stays inside the array.
        gg->glyphs[c.first + c.n - 1 < gg->count ? c.first + c.n - 1 : 0].fGlyphContextualFormType = 1;
        GG_ManyToOne(gg.get(), c.first, c.n);
        EXPECT_EQ(countsOf(gg.get()), c.after) << c.what;
        EXPECT_EQ(GG_CharacterCount(gg.get()), characters) << c.what;
    }
}

TEST(GlyphArray, ManyToOneTakesTheLastGlyphsForm)
{
    GlyphArray gg = makeGlyphs({1, 2});
    gg->glyphs[0].fGlyphContextualFormType = VXContextualFormInitial;
    gg->glyphs[1].fGlyphContextualFormType = VXContextualFormFinal;
    // The merged glyph stays in the first slot and keeps that glyph's ID, 1, but its contextual
    // form comes from the last glyph merged, since that one decides how the result meets what
    // follows.
    GG_ManyToOne(gg.get(), 0, 2);
    EXPECT_EQ(gg->glyphs[0].fGlyphGID, 1);
    EXPECT_EQ(gg->glyphs[0].fGlyphContextualFormType, VXContextualFormFinal);
}

TEST(GlyphArray, LigateMovesSkippedGlyphsAfterTheLigature)
{
    GlyphArray gg = makeGlyphs({20, 30, 21, 31, 22});   // base, mark, base, mark, base
    // The last argument is the index of the glyph to absorb, not a number of components: glyph 2
    // (ID 21) goes into glyph 0, and the mark between them stays as a glyph of its own. Nothing in
    // the array tells marks from bases; the indices alone do.
    GG_Ligate(gg.get(), 0, 2);
    EXPECT_EQ(gidsOf(gg.get()), (std::vector<uint16_t>{20, 30, 31, 22}));
    EXPECT_EQ(countsOf(gg.get()), (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(gg->glyphs[1].fGlyphOffset, 1u);   // the mark keeps its character
    // After the first call ID 22 has moved from index 4 to index 3, so 3 is the right index here.
    // The ligature's count goes from 2 to 3.
    GG_Ligate(gg.get(), 0, 3);
    EXPECT_EQ(gidsOf(gg.get()), (std::vector<uint16_t>{20, 30, 31}));
    EXPECT_EQ(countsOf(gg.get()), (std::vector<int>{3, 1, 1}));
}

TEST(GlyphArray, CharacterToGlyphOffsets)
{
    GlyphArray gg = arrayWithCounts({1, 2, 1, -2, -2, 3, 1});   // a surrogate pair at 1, a ligature at 5
    // characters: 0 | 1 2 | 3 | 4 (two glyphs) | 5 6 7 | 8
    struct Case {
        uint64_t character;
        int64_t glyph;   // -1: inside a glyph
    };
    // Character 4 belongs to two glyphs and answers the first, 3. Character 9 is one past the last
    // and answers 7, the glyph count, so an end offset can be mapped too.
    const Case cases[] = {{0, 0}, {1, 1}, {2, -1}, {3, 2}, {4, 3}, {5, 5}, {6, -1}, {7, -1}, {8, 6}, {9, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(GG_CharacterToGlyphOffsetIgnoringLigatures(gg.get(), c.character), c.glyph) << c.character;
    // The cached lookup gives the same answers forwards and backwards; a miss
    // answers the glyph after the one it fell into.
    for (uint64_t character : {8, 1, 5, 4, 0, 9, 3})
        EXPECT_EQ(GG_CharacterToGlyphOffset(gg.get(), character),
                  uint64_t(GG_CharacterToGlyphOffsetIgnoringLigatures(gg.get(), character)));
    // Character 2 is the second half of the pair in glyph 1, so the answer is 2; character 7 ends
    // the ligature in glyph 5, so the answer is 6. The uncached function answers -1 for both.
    EXPECT_EQ(GG_CharacterToGlyphOffset(gg.get(), 2), 2u);
    EXPECT_EQ(GG_CharacterToGlyphOffset(gg.get(), 7), 6u);
    // A cache left behind by a longer array is not followed past the end.
    GG_ShortenToLength(gg.get(), 2);
    // The two glyphs left cover characters 0 to 2, so character 3 is the end and maps to the new
    // glyph count, although the lookup just before stood near glyph 6.
    EXPECT_EQ(GG_CharacterToGlyphOffset(gg.get(), 3), 2u);
}

TEST(GlyphArray, ComponentStartWithAdjacentGroupsOfOneSize)
{
    // Glyphs 1 to 4 all carry -2, so the counts alone show no border between the two pairs. Glyph
    // 3 starts a new group only because one whole group of two fits between it and glyph 1, where
    // the partial glyphs begin.
    GlyphArray gg = arrayWithCounts({1, -2, -2, -2, -2, -3, -3, -3});
    const uint64_t expected[] = {0, 1, 1, 3, 3, 5, 5, 5};
    for (uint64_t i = 0; i < gg->count; ++i)
        EXPECT_EQ(GG_FindComponantStart(gg.get(), i), expected[i]) << i;
}

TEST(GlyphArray, InflatingTheLastGlyph)
{
    GlyphArray gg = makeGlyphs({});
    // An empty array has no last glyph to enlarge, so the call must raise.
    EXPECT_THROW(GG_InflateLastGlyph(gg.get(), 1), pf::Exception);
    gg = arrayWithCounts({1, -2, -2});
    try {
        GG_InflateLastGlyph(gg.get(), 1);
        // Reached only when nothing was thrown; without it a silent return would pass the test.
        ADD_FAILURE() << "inflating a partial glyph must raise";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.name(), VXInternalInconsistencyExceptionName);
        EXPECT_EQ(e.reason(), "GG_InflateLastGlyph tried to inflate a partial");
    }
    gg = arrayWithCounts({1, 1});
    // The amount is added to the last glyph's count, 1 + 2 = 3, and no glyph is added.
    GG_InflateLastGlyph(gg.get(), 2);
    EXPECT_EQ(countsOf(gg.get()), (std::vector<int>{1, 3}));
}

TEST(GlyphArray, GrowthAndPool)
{
    // A full buffer grows by half at least, in whole steps of 256 glyphs, so
    // a long paragraph's glyphs appended one by one are copied a bounded
    // number of times; inserting more than that takes what it needs.
    GlyphArray gg = makeGlyphs({});
    const uint64_t capacity = gg->capacity;
    // The loop runs to capacity inclusive, which appends one glyph more than fits and so forces
    // exactly one growth.
    for (uint64_t i = 0; i <= capacity; ++i)
        GG_AppendGlyph(gg.get(), plainGlyph(1, i));
    // Rounds up to a multiple of 256: 256 stays 256, 257 becomes 512.
    const auto steps = [](uint64_t glyphs) { return (glyphs + 255) / 256 * 256; };
    EXPECT_EQ(gg->capacity, steps(capacity + capacity / 2));
    const uint64_t before = gg->capacity;
    // Fills the free room and 600 more, so the count ends at the old capacity plus 600. Which side
    // of the max below wins depends on that capacity: from 512, the need of 1112 beats 768 and
    // rounds to 1280.
    const uint64_t added = gg->capacity - gg->count + 600;
    GG_InsertGlyphSlots(gg.get(), 5, added);
    EXPECT_EQ(gg->capacity, steps(std::max(gg->count, before + before / 2)));
    // The glyph that stood at index 5 has slid behind the new slots with its offset intact.
    EXPECT_EQ(gg->glyphs[5 + added].fGlyphOffset, 5u);
    const uint64_t large = gg->capacity;
    // Three times the capacity is far beyond growth by half, so the need alone sets the new size.
    GG_InsertGlyphSlots(gg.get(), 0, 3 * large);
    EXPECT_EQ(gg->capacity, steps(gg->count));

    // The most recently freed buffer, grown, is the next handed out.
    const uint64_t grown = gg->capacity;
    // The buffer has to go back before the next array is made, or that array could not receive it.
    gg.reset();
    GlyphArray next = makeGlyphs({});
    EXPECT_EQ(next->capacity, grown);

    // The pool keeps at most 256 buffers; the rest are freed.
    std::vector<GlyphArray> many;
    // All 300 arrays are alive together, so none can reuse another's buffer, and clearing the
    // vector hands back more than the pool accepts.
    for (int i = 0; i < 300; ++i)
        many.push_back(makeGlyphs({1}));
    many.clear();
    EXPECT_EQ(GGBC_PooledCount(), GGBC_PoolLimit);
}

TEST(GlyphArray, ShorteningAndRemoving)
{
    GlyphArray gg = makeGlyphs({1, 2, 3, 4});
    // A length above the count is ignored; shortening never lengthens.
    GG_ShortenToLength(gg.get(), 9);
    EXPECT_EQ(gg->count, 4u);
    // Arguments are a start and a number of glyphs. The later call asks for five from index 1
    // where one is left, and the range is cut at the end.
    GG_RemoveGlyphs(gg.get(), 1, 2);
    EXPECT_EQ(gidsOf(gg.get()), (std::vector<uint16_t>{1, 4}));
    GG_RemoveGlyphs(gg.get(), 1, 5);
    EXPECT_EQ(gidsOf(gg.get()), (std::vector<uint16_t>{1}));
}

namespace {

// Glyphs 100 font units wide at pen positions for a pass in either direction.
GlyphArray positionedRun(bool rtl, uint64_t n)
{
    // Left to right the glyphs start at 0, 100, 200; right to left at -100, -200, -300, because
    // there the pen moves before each glyph is placed.
    GlyphArray gg = makeGlyphs(std::vector<uint16_t>(n, 1));
    startPositioningPass(gg.get(), rtl);
    return gg;
}

// Reads stored positions only. A shift still pending is not in them, so call GG_AdjustToPosition
// up to rangeEnd first.
std::vector<int64_t> xs(const VXGlyphGenerator* gg)
{
    std::vector<int64_t> out;
    for (uint64_t i = 0; i < gg->count; ++i)
        out.push_back(gg->glyphs[i].fGlyphX.fInt);
    return out;
}

}   // namespace

TEST(GlyphArray, AdvanceChangesMoveLaterGlyphsAndThePen)
{
    GlyphArray ltr = positionedRun(false, 4);
    // The first two values move the glyph alone; the third changes its advance. From 0, 100, 200,
    // 300 the -20 takes glyphs 2 and 3 to 180 and 280 and the pen from 400 to 380; then the 5 puts
    // glyph 2 at 185 without touching glyph 3.
    GG_AdjustPositionAndAdvance(ltr.get(), 1, {0, 0, -20, 0});
    GG_AdjustPositionAndAdvance(ltr.get(), 2, {5, 7, 0, 0});   // placement only
    GG_AdjustToPosition(ltr.get(), ltr->rangeEnd);
    EXPECT_EQ(xs(ltr.get()), (std::vector<int64_t>{0, 100, 185, 280}));
    EXPECT_EQ(ltr->glyphs[2].fGlyphY.fInt, 7);
    EXPECT_EQ(ltr->penX, 380);

    // Right to left the adjusted glyph itself moves left with all after it.
    GlyphArray rtl = positionedRun(true, 4);
    // A wider advance pushes leftwards: -200 becomes -230 for glyph 1 itself, and the two after it
    // and the pen follow by 30.
    GG_AdjustPositionAndAdvance(rtl.get(), 1, {0, 0, 30, 0});
    GG_AdjustToPosition(rtl.get(), rtl->rangeEnd);
    EXPECT_EQ(xs(rtl.get()), (std::vector<int64_t>{-100, -230, -330, -430}));
    EXPECT_EQ(rtl->penX, -430);

    // Going back to an earlier glyph settles the shift first.
    GlyphArray back = positionedRun(false, 4);
    GG_AdjustPositionAndAdvance(back.get(), 2, {0, 0, 10, 0});
    // Glyph 3 gets both changes, 300 + 10 + 5 = 315, while glyphs 1 and 2 get only the 5.
    GG_AdjustPositionAndAdvance(back.get(), 0, {0, 0, 5, 0});
    GG_AdjustToPosition(back.get(), back->rangeEnd);
    EXPECT_EQ(xs(back.get()), (std::vector<int64_t>{0, 105, 205, 315}));
    EXPECT_EQ(back->penX, 415);
}

TEST(GlyphArray, AnchorsAlignAfterPendingShifts)
{
    GlyphArray gg = positionedRun(false, 3);
    GG_AdjustPositionAndAdvance(gg.get(), 0, {0, 0, 50, 0});
    // Glyph 1 must first receive the pending 50 and stand at 150. Glyph 2 then lands where the
    // anchors meet: 150 + 40 - 10 = 180 across and 300 up. Aligned against the unshifted 100 it
    // would end at 130.
    GG_AlignAnchorPoints(gg.get(), 1, 2, {40, 300}, {10, 0});
    EXPECT_EQ(gg->glyphs[1].fGlyphX.fInt, 150);
    EXPECT_EQ(gg->glyphs[2].fGlyphX.fInt, 180);
    EXPECT_EQ(gg->glyphs[2].fGlyphY.fInt, 300);
}

TEST(GlyphArray, AdvancesInPoints)
{
    GlyphArray gg = makeGlyphs({1, 2, 3});
    const double advances[] = {5.0, 2.0, 7.5};
    for (int i = 0; i < 3; ++i)
        gg->glyphs[i].fGlyphX.fFloat = advances[i];
    gg->glyphs[1].fOffsetInsideCluster = 1;   // a mark's offset is no advance
    bool content = false;
    EXPECT_DOUBLE_EQ(GG_CalcAdvance(gg.get(), &content), 12.5);
    EXPECT_TRUE(content);
    // A start and a number of glyphs: glyphs 1 and 2, of which the mark adds nothing.
    EXPECT_DOUBLE_EQ(GG_CalcAdvanceInRange(gg.get(), 1, 2), 7.5);
    gg->glyphs[0].fGlyphUnicode = VXGGSlopCharacter;
    gg->glyphs[1].fGlyphUnicode = VXGGSpacerCharacter;
    gg->glyphs[2].fGlyphUnicode = VXGGSpacerCharacter;
    // The flag is still true from the first call, so the function has to write false itself. Slop
    // and spacers have width but are no content.
    GG_CalcAdvance(gg.get(), &content);
    EXPECT_FALSE(content);
}

TEST(GlyphRuns, LigaturesAndStrikesAcrossRuns)
{
    VXGlyphRunAttributesArray* runs = GRA_Alloc();
    VXGlyphRunAttributes base;
    GRA_FillDefaultAttributes(&base, VXFontMetrics{0.8, 0.2, 0, 0.1, 0.05, 0.5});
    base.ligatures = 1;
    VXGlyphRunAttributes otherFeatures = base;
    // Features and tracking may differ between two runs without stopping a ligature or a strike; a
    // baseline shift stops both, while the ligature setting and the case type stop only ligatures.
    otherFeatures.opentypeFeatures = 0x1;
    otherFeatures.tracking = 20;
    VXGlyphRunAttributes shifted = base;
    shifted.baselineShift = 3;
    VXGlyphRunAttributes noLigatures = base;
    noLigatures.ligatures = 0;
    VXGlyphRunAttributes capitals = base;
    capitals.caseType = 1;
    const uint64_t a = GRA_Append(runs, base), b = GRA_Append(runs, otherFeatures), c = GRA_Append(runs, shifted),
                   d = GRA_Append(runs, noLigatures), e = GRA_Append(runs, capitals);
    EXPECT_TRUE(GRA_CanFormLigatureAcrossRuns(runs, a, b));
    EXPECT_TRUE(GRA_CanFormStrikeAcrossRuns(runs, a, b));
    EXPECT_FALSE(GRA_CanFormLigatureAcrossRuns(runs, a, c));
    EXPECT_FALSE(GRA_CanFormStrikeAcrossRuns(runs, a, c));
    EXPECT_FALSE(GRA_CanFormLigatureAcrossRuns(runs, a, d));
    EXPECT_TRUE(GRA_CanFormStrikeAcrossRuns(runs, a, d));
    EXPECT_FALSE(GRA_CanFormLigatureAcrossRuns(runs, a, e));
    EXPECT_TRUE(GRA_CanFormStrikeAcrossRuns(runs, a, e));
    // Five runs were appended, so index 9 is out of range and must raise instead of reading past
    // the list.
    EXPECT_THROW(GRA_RunAtIndex(runs, 9), pf::Exception);
    GRA_Dispose(runs);
}
