// The small records views and editors get from rendering: character
// rectangles over mixed-direction text, spelling marks, note addresses and
// cursor zones with the cursors they name.

#include "strikes/features/VXCharacterRectsArray.h"
#include "structures/notes/VXNoteSpec.h"
#include "strikes/lines/VXSpellingMarkArray.h"
#include "strikes/features/VXViewFeatureZone.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/interface/VXInterfaceCursors.h"

#include <gtest/gtest.h>

#include <map>

namespace view_feature_tests {

VXCharacterRect characterRect(uint64_t offset, double left, double right, bool rtl = false)
{
    // A right-to-left character starts at its right side.
    VXCharacterRect r;
    // A side where a character ends is named by the next offset with a false leading edge. Offset
    // 0 from 0 to 10 gives (0, true) on the left and (1, false) on the right, while right-to-left
    // offset 3 from 20 to 30 gives (4, false) on the left and (3, true) on the right.
    r.left = {VXCharacterEdgeMake(rtl ? offset + 1 : offset, !rtl), left};
    r.right = {VXCharacterEdgeMake(rtl ? offset : offset + 1, rtl), right};
    return r;
}

// "ab" left to right, then two right-to-left characters, added out of order.
pf::Ref<VXCharacterRectsArray> mixedLine()
{
    // From left to right the characters stand as offsets 0, 1, 3, 2, each 10 wide. The order of
    // adding is 3, 0, 2, 1, so neither the order of adding nor the offsets match what the tests
    // expect.
    auto rects = VXCharacterRectsArray::init();
    rects->addCharacterRect(characterRect(3, 20, 30, true));
    rects->addCharacterRect(characterRect(0, 0, 10));
    rects->addCharacterRect(characterRect(2, 30, 40, true));
    rects->addCharacterRect(characterRect(1, 10, 20));
    return rects;
}

TEST(CharacterRects, KeptInVisualOrderAndSearchedFromTheLeft)
{
    auto rects = mixedLine();
    ASSERT_EQ(rects->count(), 4u);
    const double lefts[] = {0, 10, 20, 30};
    for (uint64_t i = 0; i < 4; ++i)
        EXPECT_EQ(rects->rectAtIndex(i).left.x, lefts[i]) << i;

    // Equal middles keep the order they came in.
    auto same = VXCharacterRectsArray::init();
    // Both middles are 5, (0 + 10) / 2 and (2 + 8) / 2, so only the order of adding separates
    // them.
    same->addCharacterRect(characterRect(7, 0, 10));
    same->addCharacterRect(characterRect(8, 2, 8));
    EXPECT_EQ(same->rectAtIndex(0).left.edge.offset, 7u);
    EXPECT_EQ(same->rectAtIndex(1).left.edge.offset, 8u);

    struct EdgeCase {
        VXCharacterEdge edge;
        uint64_t index;
        double position;
    };
    // An edge that no side carries gives the not-found index but position 0. That is also the true
    // position of edge (0, true), so only the index tells a miss from the start of the line.
    const EdgeCase edges[] = {
        {VXCharacterEdgeMake(0, true), 0, 0},
        {VXCharacterEdgeMake(1, false), 0, 10},   // the first side found, not the second character's
        {VXCharacterEdgeMake(4, false), 2, 20},   // right-to-left: the leading edge of 3 stands at its right
        {VXCharacterEdgeMake(3, true), 2, 30},
        {VXCharacterEdgeMake(9, true), VXCharacterRectsNotFound, 0},
    };
    for (const EdgeCase& c : edges) {
        EXPECT_EQ(rects->indexForEdge(c.edge), c.index) << c.edge.offset << c.edge.leadingEdge;
        EXPECT_EQ(rects->positionForEdge(c.edge), c.position) << c.edge.offset << c.edge.leadingEdge;
    }
}

TEST(CharacterRects, EdgesNearestToAPosition)
{
    auto rects = mixedLine();
    // The one-sided searches look at one kind of side only. `rightEdgeForPosition` takes the first
    // right side beyond x, so from -50 it answers (1, false) at 10 and not the nearer left side at
    // 0. `leftEdgeForPosition` likewise takes left sides, so from 99 it answers (3, false) at 30
    // and not the side at 40. A side standing exactly at x is passed over: at 10 the answers are
    // the sides at 20 and 0.
    struct Case {
        double x;
        VXCharacterEdge nearest, right, left;
    };
    const Case cases[] = {
        // Halfway between the sides at 0 and 10 of the first character the
        // earlier (left) side wins; between two characters their shared x
        // is two sides, and the earlier is the left character's right side.
        {5, VXCharacterEdgeMake(0, true), VXCharacterEdgeMake(1, false), VXCharacterEdgeMake(0, true)},
        {10, VXCharacterEdgeMake(1, false), VXCharacterEdgeMake(2, false), VXCharacterEdgeMake(0, true)},
        {26, VXCharacterEdgeMake(3, true), VXCharacterEdgeMake(3, true), VXCharacterEdgeMake(4, false)},
        {-50, VXCharacterEdgeMake(0, true), VXCharacterEdgeMake(1, false), VXCharacterEdgeMake(VXCharacterRectsNotFound, false)},
        {99, VXCharacterEdgeMake(2, true), VXCharacterEdgeMake(VXCharacterRectsNotFound, false), VXCharacterEdgeMake(3, false)},
    };
    for (const Case& c : cases) {
        auto same = [](VXCharacterEdge a, VXCharacterEdge b) { return VXCharacterEdgesEqual(a, b); };
        const VXCharacterEdge nearest = rects->edgeForPosition(c.x);
        const VXCharacterEdge right = rects->rightEdgeForPosition(c.x);
        const VXCharacterEdge left = rects->leftEdgeForPosition(c.x);
        EXPECT_TRUE(same(nearest, c.nearest)) << c.x << ": " << nearest.offset << nearest.leadingEdge;
        EXPECT_TRUE(same(right, c.right)) << c.x << ": " << right.offset << right.leadingEdge;
        EXPECT_TRUE(same(left, c.left)) << c.x << ": " << left.offset << left.leadingEdge;
    }
    // An empty array answers the not-found offset with a true leading edge, whereas the one-sided
    // misses above carry a false one. Code that looks for a miss should therefore test the offset.
    const VXCharacterEdge none = VXCharacterRectsArray::init()->edgeForPosition(3);
    EXPECT_EQ(none.offset, VXCharacterRectsNotFound);
    EXPECT_TRUE(none.leadingEdge);
}

TEST(SpellingMarks, OffsetsAreWholeCharacters)
{
    auto marks = VXSpellingMarkArray::init();
    // Fractions are cut off and not rounded, so 3.9 becomes 3 and 7.2 becomes 7. Negative and NaN
    // values have to be caught before the conversion, since turning them into an unsigned integer
    // is undefined in C++; both come out as 0.
    marks->addMarkWithStartOffsetEndOffset(3.9, 7.2);
    marks->addMarkWithStartOffsetEndOffset(-2, std::nan(""));   // nonsense names no character
    for (int i = 0; i < 6; ++i)   // past the first block of records
        marks->addMarkWithStartOffsetEndOffset(i, i + 1);
    ASSERT_EQ(marks->count(), 8u);
    EXPECT_EQ(marks->markAtIndex(0).startOffset, 3u);
    EXPECT_EQ(marks->markAtIndex(0).endOffset, 7u);
    // The horizontal place is still 0 because no layout has run on these marks.
    EXPECT_EQ(marks->markAtIndex(0).leftX, 0);
    EXPECT_EQ(marks->markAtIndex(1).startOffset, 0u);
    EXPECT_EQ(marks->markAtIndex(1).endOffset, 0u);
    // Six marks follow the first two, so index 7 is the last of them, from 5 to 6.
    EXPECT_EQ(marks->markAtIndex(7).endOffset, 6u);
    marks->layout(nullptr);   // no line: nothing to place against
    // Drawing must accept a null context, and there is nothing to assert beyond coming back from
    // the call.
    marks->drawMarksInContext(nullptr, {}, 10);
}

TEST(NoteSpecs, OrderedByStreamThenNote)
{
    struct Case {
        VXNoteSpec a, b;
        int order;
    };
    // The first number decides before the second is looked at: (1, 9) comes before (2, 0) although
    // 9 is greater than 0. The result is compared with exactly -1, 0 or 1, so a comparison that
    // returned a plain difference would fail in other cases.
    const Case cases[] = {
        {VXNoteSpecMake(1, 9), VXNoteSpecMake(2, 0), -1},
        {VXNoteSpecMake(2, 0), VXNoteSpecMake(1, 9), 1},
        {VXNoteSpecMake(1, 3), VXNoteSpecMake(1, 4), -1},
        {VXNoteSpecMake(1, 4), VXNoteSpecMake(1, 4), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VXNoteSpecsCompare(c.a, c.b), c.order);
        // Equality must agree with the ordering: two specs are equal just when they compare as 0.
        EXPECT_EQ(VXNoteSpecsEqual(c.a, c.b), c.order == 0);
    }
}

// Interface images that know only their names, and a cursor maker that
// records the hot spots it was given.
class NamedImage : public VXInterfaceImage {
public:
    explicit NamedImage(QString name) : name(std::move(name)) {}
    QString name;
    pf::Size size() const override { return {16, 16}; }
    void drawInRectFromRectAlpha(pf::Rect, pf::Rect, double) override {}
};

class ImageServices : public VXInterfaceServices {
public:
    void beep() override {}
    bool applicationAppearanceIsDark() const override { return false; }
    bool drawingAppearanceIsDark() const override { return false; }
    // Every name gets a new image that remembers it, so no lookup fails and the cursor can later
    // tell which name was asked for.
    pf::Ref<VXInterfaceImage> imageNamed(const QString& name) override { return pf::make<NamedImage>(name); }
    void forgetImageNamed(const QString&) override {}
    QString translateKeyWithCommand(uint16_t, bool) const override { return {}; }
};

class RecordingCursor : public pf::Object {
public:
    RecordingCursor(QString image, pf::Point hotSpot) : image(std::move(image)), hotSpot(hotSpot) {}
    QString image;
    pf::Point hotSpot;
};

class RecordingCursorMaker : public VXCursorMaker {
public:
    // Mutable because the method that counts is const in the interface.
    mutable int made = 0;
    pf::Ref<pf::Object> cursorWithImageHotSpot(const VXInterfaceImage* image, pf::Point hotSpot) const override
    {
        ++made;
        // The unchecked cast holds only for images made by `ImageServices`, so those services must
        // be installed before a cursor is asked for.
        return pf::make<RecordingCursor>(static_cast<const NamedImage*>(image)->name, hotSpot);
    }
};

TEST(CursorZones, CursorsOfTheTableMadeOnceAndKept)
{
    // The named constant has the value 7, which is the number the description shows and the type
    // that the table below pairs with "cursor_resize_tlbr".
    auto zone = VXCursorRect::cursorRectWithCursorTypeRect(VXCursorResizeTopLeftBottomRight, {{1, 2}, {3, 4}});
    EXPECT_EQ(zone->featureType(), VXViewFeatureCursor);
    EXPECT_EQ(zone->description(), QStringLiteral("cursor rect: %1 type: 7").arg(pf::stringFromRect({{1, 2}, {3, 4}})));
    // The owner is declared before the tooltip zone and so outlives it. The zone must answer this
    // very object.
    pf::Object owner;
    auto tooltip = VXTooltipRect::tooltipRectWithRectTooltipOwner({{0, 0}, {5, 5}}, &owner);
    EXPECT_EQ(tooltip->featureType(), VXViewFeatureTooltip);
    EXPECT_EQ(tooltip->tooltipOwner(), &owner);

    ImageServices services;
    // The shared services are a plain pointer to a local object, so it is cleared again at the end
    // of the test.
    VXInterfaceServices::setShared(&services);
    auto maker = std::make_shared<RecordingCursorMaker>();
    VXSetCursorMaker(maker);
    struct Expected {
        int32_t type;
        const char* image;
        pf::Point hotSpot;
    };
    // Types 3 to 10 have a cursor. The last two are easy to mix up: 3 is horizontal and 4
    // vertical, but 9 is vertical and 10 horizontal, with names ending in ".png" and other hot
    // spots.
    const Expected table[] = {
        {3, "cursorHorizontal", {7, 8}},          {4, "cursorVertical", {8, 6}},
        {5, "cursorTableLeadingSpaceRTL", {8, 6}}, {6, "cursorTableLeadingSpaceLTR", {8, 6}},
        {7, "cursor_resize_tlbr", {8, 8}},         {8, "cursor_resize_trbl", {9, 8}},
        {9, "cursorVertical.png", {9, 8}},         {10, "cursorHorizontal.png", {9, 8}},
    };
    for (const Expected& e : table) {
        auto* cursor = dynamic_cast<RecordingCursor*>(VXCursorRect::cursorForCursorType(e.type));
        ASSERT_TRUE(cursor) << e.type;
        EXPECT_EQ(cursor->image, QString::fromLatin1(e.image)) << e.type;
        EXPECT_EQ(cursor->hotSpot, e.hotSpot) << e.type;
    }
    // Eight types were asked for once each, so eight cursors were made.
    EXPECT_EQ(maker->made, 8);
    // A type past either end of the table answers null, and the second count below shows that it
    // does not reach the maker.
    EXPECT_EQ(VXCursorRect::cursorForCursorType(11), nullptr);
    EXPECT_EQ(VXCursorRect::cursorForCursorType(-1), nullptr);
    EXPECT_EQ(VXCursorRect::cursorForCursorType(3), VXCursorRect::cursorForCursorType(3));
    EXPECT_EQ(maker->made, 8);   // kept, not made again
    // Both are global settings and must be undone, or later tests would run with this test's maker
    // and with a pointer to services that no longer exist.
    VXSetCursorMaker(nullptr);
    VXInterfaceServices::setShared(nullptr);
}

} // namespace view_feature_tests
