// Placing images and text boxes that stand in the text but wrap, in a
// column 300 points wide; positions worked out by hand.

#include "layout/wrap/VXWrappableInlinesContainer.h"

#include "layout/wrap/VXPlannedWrappableInlineImage.h"
#include "layout/wrap/VXPlannedWrappableInlineTextBox.h"
#include "layout/tests/WrapZonesTestSupport.h"

#include "structures/crossrefs/VXXRefMap.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"

#include <gtest/gtest.h>

#include <optional>

using wraptest::sameSegments;
using wraptest::segmentsOf;

namespace {

constexpr double kWidth = 300;

pf::Ref<VXPlannedWrappableInlineGraphicObject> plannedImage(double w, double h, int32_t type, uint64_t lineOffset,
                                                           double extraSpace = 0, QString targetID = {})
{
    auto planned = VXPlannedWrappableInlineImage::initWithGraphicObjectOffsetInLineKimboaInfo(
        wraptest::image(w, h, type, extraSpace, targetID), 3, nullptr);
    planned->setLineOffset(lineOffset);
    return planned;
}

pf::Ref<VXPlannedWrappableInlineGraphicObject> plannedTextBox(double w, double h, int32_t type, uint64_t lineOffset,
                                                             double extraSpace = 0)
{
    auto planned = VXPlannedWrappableInlineTextBox::initWithGraphicObjectOffsetInLine(
        wraptest::textBox(w, h, type, extraSpace), 1);
    planned->setLineOffset(lineOffset);
    return planned;
}

struct Column {
    pf::Ref<VXWrappableInlinesContainer> container = VXWrappableInlinesContainer::initWithColumnWidth(kWidth);
    pf::Ref<VXColumnWrappingZones> zones;

    bool add(const pf::Ref<VXPlannedWrappableInlineGraphicObject>& object, double textAdvance, double fitting = 0,
             bool force = false, bool rtl = false)
    {
        return container->addWrapableInlineRtlForceFittingHeightTextAdvanceWrappingZones(object.get(), rtl, force,
                                                                                        fitting, textAdvance, &zones);
    }
};

TEST(VXWrappableInlinesContainer, objectsOfOneLineShareARowUntilItIsFull)
{
    Column column;
    auto atLeft = plannedImage(80, 40, VXWrapTypeRight, 10);    // text to its right: it goes left
    auto atRight = plannedImage(60, 30, VXWrapTypeLeft, 10);    // text to its left: it goes right
    auto tooWide = plannedImage(200, 20, VXWrapTypeLeftAndRight, 10);
    ASSERT_TRUE(column.add(atLeft, 20));
    ASSERT_TRUE(column.add(atRight, 20));
    ASSERT_TRUE(column.add(tooWide, 20));

    EXPECT_EQ(atLeft->flippedFrame(), pf::makeRect(0, 20, 80, 40));
    EXPECT_EQ(atRight->flippedFrame(), pf::makeRect(240, 20, 60, 30));
    // 80 + 60 + 200 is wider than the column: a new row below the first.
    EXPECT_EQ(tooWide->flippedFrame(), pf::makeRect(50, 60, 200, 20));
    EXPECT_DOUBLE_EQ(column.container->maxInlineExtent(), 80);
    ASSERT_TRUE(column.zones);
    EXPECT_EQ(column.zones->auxZoneCountLogical(), 3u);

    // The text of the column flows between the first row's objects, and on
    // both sides of the centred one.
    EXPECT_TRUE(sameSegments(segmentsOf(column.zones->lineWrappingZonesAtLocationHeight(25, 12).get(), false, kWidth),
                             {{80, 160}}));
    EXPECT_TRUE(sameSegments(segmentsOf(column.zones->lineWrappingZonesAtLocationHeight(65, 12).get(), false, kWidth),
                             {{0, 50}, {250, 50}}));
    EXPECT_FALSE(column.zones->lineWrappingZonesAtLocationHeight(80, 12));
}

TEST(VXWrappableInlinesContainer, centredObjectsFollowTheLineDirectionBetweenTheEdgeObjects)
{
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        Column column;
        auto first = plannedImage(50, 10, VXWrapTypeLeftAndRight, 7);
        auto second = plannedTextBox(69, 9, VXWrapTypeBiggerSide, 7);   // 70 by 10 with its frame line
        auto left = plannedImage(40, 10, VXWrapTypeSkipAlignLeft, 7);
        auto right = plannedImage(60, 10, VXWrapTypeSkipAlignRight, 7);
        for (auto* object : {&first, &second, &left, &right})
            ASSERT_TRUE(column.add(*object, 0, 0, false, rtl));
        EXPECT_DOUBLE_EQ(left->flippedOrigin().x, 0);
        EXPECT_DOUBLE_EQ(right->flippedOrigin().x, 240);
        // Between 40 and 240 the centred pair (120 wide) starts at 80.
        EXPECT_DOUBLE_EQ(first->flippedOrigin().x, rtl ? 150 : 80);
        EXPECT_DOUBLE_EQ(second->flippedOrigin().x, rtl ? 80 : 130);
        EXPECT_EQ(column.zones->auxZoneCountLogical(), 4u);
        // Skip objects in the row: no text beside them.
        EXPECT_TRUE(column.zones->lineWrappingZonesAtLocationHeight(0, 12)->isSkipZone());
    }
}

TEST(VXWrappableInlinesContainer, extraSpaceKeepsTheRowTopAndTheTextAway)
{
    Column column;
    auto a = plannedImage(100, 40, VXWrapTypeRight, 5, 4);
    auto b = plannedImage(100, 30, VXWrapTypeLeft, 5, 2);
    ASSERT_TRUE(column.add(a, 10));
    ASSERT_TRUE(column.add(b, 10));
    // Zone tops line up at 10: each object sits its own extra space below.
    EXPECT_DOUBLE_EQ(a->flippedOrigin().y, 14);
    EXPECT_DOUBLE_EQ(b->flippedOrigin().y, 12);
    EXPECT_TRUE(sameSegments(segmentsOf(column.zones->lineWrappingZonesAtLocationHeight(20, 12).get(), false, kWidth),
                             {{104, 94}}));
    // A third object of the line that does not fit goes below the row's
    // deepest object and its extra space, plus its own.
    auto c = plannedImage(150, 10, VXWrapTypeLeftAndRight, 5, 1);
    ASSERT_TRUE(column.add(c, 10));
    EXPECT_DOUBLE_EQ(c->flippedOrigin().y, 10 + 44 + 1);
}

TEST(VXWrappableInlinesContainer, aLaterLineGoesBelowEveryObjectAndTheText)
{
    Column column;
    auto first = plannedImage(50, 100, VXWrapTypeRight, 10);
    ASSERT_TRUE(column.add(first, 0));
    auto nextLine = plannedImage(50, 10, VXWrapTypeRight, 40);
    ASSERT_TRUE(column.add(nextLine, 30));
    EXPECT_DOUBLE_EQ(nextLine->flippedOrigin().y, 100);
    auto farBelow = plannedImage(50, 10, VXWrapTypeRight, 90);
    ASSERT_TRUE(column.add(farBelow, 300));
    EXPECT_DOUBLE_EQ(farBelow->flippedOrigin().y, 300);
}

TEST(VXWrappableInlinesContainer, tooWideObjectsShrinkInProportion)
{
    Column column;
    auto wide = plannedImage(600, 200, VXWrapTypeLeftAndRight, 0);
    ASSERT_TRUE(column.add(wide, 0));
    EXPECT_EQ(wide->effectiveSize(), pf::makeSize(300, 100));
    // The text box's frame line counts: 601 by 201 becomes 300 by 100.33.
    auto box = plannedTextBox(600, 200, VXWrapTypeLeftAndRight, 1);
    ASSERT_TRUE(column.add(box, 0));
    EXPECT_DOUBLE_EQ(box->effectiveSize().width, 300);
    EXPECT_NEAR(box->effectiveSize().height, 201.0 * 300 / 601, 1e-9);
}

TEST(VXWrappableInlinesContainer, fittingHeightRefusesUnlessForced)
{
    Column column;
    auto tall = plannedImage(50, 40, VXWrapTypeRight, 10);
    EXPECT_FALSE(column.add(tall, 20, 50));   // 20 + 40 passes 50
    EXPECT_FALSE(column.container->hasInlines());
    EXPECT_FALSE(column.zones);
    EXPECT_TRUE(column.add(tall, 20, 60));    // exactly fits
    auto second = plannedImage(50, 40, VXWrapTypeRight, 30);
    EXPECT_FALSE(column.add(second, 30, 90));   // below the first: 60 + 40
    EXPECT_EQ(column.container->inlines()->count(), 1u);
    EXPECT_EQ(column.zones->auxZoneCountLogical(), 1u);
    // Forced, it goes right below the text, whatever stands there.
    EXPECT_TRUE(column.add(second, 30, 90, true));
    EXPECT_DOUBLE_EQ(second->flippedOrigin().y, 30);
    // No limit: always placed.
    EXPECT_TRUE(column.add(plannedImage(50, 4000, VXWrapTypeRight, 40), 30, 0));
}

TEST(VXWrappableInlinesContainer, pullingLinesBackTakesTheirObjectsAndZones)
{
    const VXWrapZone pageObject = wraptest::zone(0, 500, 10, 10, VXWrapTypeLeftAndRight);
    Column column;
    column.zones = VXColumnWrappingZones::initWithZonesZoneCountFrameWidth(&pageObject, 1, kWidth);
    ASSERT_TRUE(column.add(plannedImage(50, 40, VXWrapTypeRight, 10), 0));
    ASSERT_TRUE(column.add(plannedImage(50, 30, VXWrapTypeLeft, 10), 0));
    ASSERT_TRUE(column.add(plannedImage(50, 100, VXWrapTypeRight, 50), 40));

    column.container->pullWrappableInlinesAfterWrappingZones(50, &column.zones);
    EXPECT_EQ(column.container->inlines()->count(), 2u);
    EXPECT_EQ(column.zones->auxZoneCountLogical(), 2u);
    EXPECT_DOUBLE_EQ(column.container->maxInlineExtent(), 40);

    column.container->pullWrappableInlinesAfterWrappingZones(0, &column.zones);
    EXPECT_FALSE(column.container->inlines());
    EXPECT_DOUBLE_EQ(column.container->maxInlineExtent(), 0);
    // The page's zone stays; a column with none loses its zone set.
    ASSERT_TRUE(column.zones);
    EXPECT_EQ(column.zones->auxZoneCountLogical(), 0u);

    Column bare;
    ASSERT_TRUE(bare.add(plannedImage(50, 40, VXWrapTypeRight, 10), 0));
    bare.container->removeAllInlines(&bare.zones);
    EXPECT_FALSE(bare.zones);
    EXPECT_FALSE(bare.container->hasInlines());
}

float sectionBottom(const pf::Array* sections, size_t i)
{
    auto* section = static_cast<pf::Dictionary*>(sections->objectAtIndex(i));
    return static_cast<pf::Number*>(section->objectForKey(VXWSSectionBottom))->floatValue();
}

size_t sectionInlineCount(const pf::Array* sections, size_t i)
{
    auto* section = static_cast<pf::Dictionary*>(sections->objectAtIndex(i));
    auto* inlines = static_cast<pf::Array*>(section->objectForKey(VXWSSectionInlines));
    return inlines ? inlines->count() : 0;
}

TEST(VXWrappableInlinesContainer, objectsCloserThanOnePointFormOneSection)
{
    for (double gap : {0.5, 1.5}) {
        SCOPED_TRACE(gap);
        auto container = VXWrappableInlinesContainer::initWithColumnWidth(kWidth);
        pf::Ref<VXColumnWrappingZones> zones;
        auto a = plannedImage(50, 20, VXWrapTypeRight, 0);
        auto b = plannedImage(50, 10, VXWrapTypeRight, 0);
        container->addSingleWrappableInlineTopEffectiveSizeWrappingZones(a.get(), 10, a->calculateAndSetEffectiveSizeWithColumnWidth(kWidth), &zones);
        container->addSingleWrappableInlineTopEffectiveSizeWrappingZones(b.get(), 30 + gap, b->calculateAndSetEffectiveSizeWithColumnWidth(kWidth), &zones);
        pf::Ref<pf::Array> sections = container->wrappingSectionsWithHeight(100);
        if (gap < 1) {
            ASSERT_EQ(sections->count(), 3u);   // text, both objects, text
            EXPECT_FLOAT_EQ(sectionBottom(sections.get(), 0), 10);
            EXPECT_FLOAT_EQ(sectionBottom(sections.get(), 1), 40.5);
            EXPECT_EQ(sectionInlineCount(sections.get(), 1), 2u);
        } else {
            ASSERT_EQ(sections->count(), 5u);   // text, a, text, b, text
            EXPECT_FLOAT_EQ(sectionBottom(sections.get(), 1), 30);
            EXPECT_FLOAT_EQ(sectionBottom(sections.get(), 2), 31.5);
            EXPECT_FLOAT_EQ(sectionBottom(sections.get(), 3), 41.5);
            EXPECT_EQ(sectionInlineCount(sections.get(), 3), 1u);
        }
        EXPECT_FLOAT_EQ(sectionBottom(sections.get(), sections->count() - 1), 100);
        EXPECT_EQ(sectionInlineCount(sections.get(), sections->count() - 1), 0u);
    }
}

class RecordingMap : public VXXRefMap {
public:
    void kambeaWrappableInlineAtOffset(pf::Object* target, uint64_t offset) override { recorded.push_back({target, offset}); }
    std::vector<std::pair<pf::Object*, uint64_t>> recorded;
};

TEST(VXWrappableInlinesContainer, targetsAreRecordedAtTheirCharacter)
{
    Column column;
    auto target = plannedImage(50, 10, VXWrapTypeRight, 100, 0, QStringLiteral("fig-1"));
    ASSERT_TRUE(column.add(plannedImage(50, 10, VXWrapTypeRight, 100), 0));   // no identifier
    ASSERT_TRUE(column.add(plannedTextBox(50, 10, VXWrapTypeRight, 100), 0));
    ASSERT_TRUE(column.add(target, 0));
    RecordingMap map;
    column.container->kambeaWithXRefMap(&map);
    ASSERT_EQ(map.recorded.size(), 1u);
    EXPECT_EQ(map.recorded[0].first, target.get());
    EXPECT_EQ(map.recorded[0].second, 103u);
}

TEST(VXWrappableInlinesContainer, badInputIsRefusedWithoutHarm)
{
    Column column;
    EXPECT_FALSE(column.container->addWrapableInlineRtlForceFittingHeightTextAdvanceWrappingZones(
        pf::Array::create().get(), false, true, 0, 0, &column.zones));
    EXPECT_FALSE(column.add(nullptr, 0, 0, true));
    EXPECT_FALSE(column.container->hasInlines());

    // A zero-size object is placed and blocks no text.
    auto dot = plannedImage(0, 0, VXWrapTypeLeftAndRight, 10);
    ASSERT_TRUE(column.add(dot, 5));
    EXPECT_FALSE(column.zones->lineWrappingZonesAtLocationHeight(0, 12));

    // A column of no width: objects shrink to nothing instead of growing.
    auto none = VXWrappableInlinesContainer::initWithColumnWidth(-10);
    pf::Ref<VXColumnWrappingZones> zones;
    auto object = plannedImage(50, 40, VXWrapTypeRight, 10);
    ASSERT_TRUE(none->addWrapableInlineRtlForceFittingHeightTextAdvanceWrappingZones(object.get(), false, false, 0, 0,
                                                                                    &zones));
    EXPECT_EQ(object->effectiveSize(), pf::makeSize(0, 0));
}

} // namespace

// Objects whose document placed them (a column offset, an offset below
// their line) stand where they were put, kept within the column, with the
// text beside them on both sides; each stands alone, neither joining the
// row of another object of its line nor pushed below one, and the height
// they need counts their offset.
TEST(VXWrappableInlinesContainer, objectsPlacedByTheirDocumentStandAtTheirOffsets)
{
    const auto placed = [](double w, double h, uint64_t line, std::optional<double> x, double below, double space = 0) {
        pf::Ref<VXInlineImage> image = wraptest::image(w, h, VXWrapTypeLeftAndRight, space);
        image->setColumnOffset(x);
        image->setOffsetBelowLine(below);
        auto planned = VXPlannedWrappableInlineImage::initWithGraphicObjectOffsetInLineKimboaInfo(image, 3, nullptr);
        planned->setLineOffset(line);
        return planned;
    };
    Column column;
    auto first = placed(100, 40, 10, 60, 30, 5);
    ASSERT_TRUE(column.add(first, 20));
    // Its top at the line's top plus the offset; its distance keeps the
    // text away beside and below it.
    EXPECT_EQ(first->flippedFrame(), pf::makeRect(60, 50, 100, 40));
    EXPECT_TRUE(sameSegments(segmentsOf(column.zones->lineWrappingZonesAtLocationHeight(60, 12).get(), false, kWidth),
                             {{0, 55}, {165, 135}}));

    // A second on the same line stands at its own place, even over the first.
    auto second = placed(50, 20, 10, 80, 0);
    ASSERT_TRUE(column.add(second, 20));
    EXPECT_EQ(second->flippedFrame(), pf::makeRect(80, 20, 50, 20));
    // An offset past the column's edge keeps the object inside it; one with
    // an offset below its line alone keeps the side of its wrap.
    auto beyond = placed(50, 20, 11, 400, 0);
    ASSERT_TRUE(column.add(beyond, 100));
    EXPECT_DOUBLE_EQ(beyond->flippedOrigin().x, kWidth - 50);
    auto centred = placed(100, 20, 12, std::nullopt, 10);
    ASSERT_TRUE(column.add(centred, 100));
    EXPECT_EQ(centred->flippedFrame(), pf::makeRect(100, 110, 100, 20));
    // A negative offset below the line stands at the line.
    auto raised = placed(20, 20, 13, 0, -50);
    ASSERT_TRUE(column.add(raised, 200));
    EXPECT_DOUBLE_EQ(raised->flippedOrigin().y, 200);

    // What it needs of the column's height is its offset and its height.
    Column tight;
    EXPECT_FALSE(tight.add(placed(100, 40, 10, 0, 30), 20, 89));
    EXPECT_TRUE(tight.add(placed(100, 40, 10, 0, 30), 20, 90));
}

// An object placed down from its page's top stands at that distance less
// the column's top on the page, whichever line it is anchored in; never
// above its line (set already), nor past the column's foot where it fits
// above; a frame that does not know its page keeps it at its line.
TEST(VXWrappableInlinesContainer, objectsPlacedFromThePageTopCountFromTheColumnsTop)
{
    const auto fromPage = [](double below, uint64_t line) {
        pf::Ref<VXInlineImage> image = wraptest::image(100, 40, VXWrapTypeLeftAndRight, 0);
        image->setColumnOffset(0);
        image->setOffsetBelowPageTop(below);
        auto planned = VXPlannedWrappableInlineImage::initWithGraphicObjectOffsetInLineKimboaInfo(image, 3, nullptr);
        planned->setLineOffset(line);
        return planned;
    };
    struct Case {
        double below, textAdvance, fitting, top;
    };
    const Case cases[] = {
        {300, 20, 0, 228},      // 300 down the page, the column 72 down
        {300, 240, 0, 240},     // its line is lower: at its line
        {-50, 0, 0, 0},         // above the page: at its line
        {900, 20, 400, 360},    // past the column's foot: inside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        Column column;
        column.container->setColumnTopOnPage(72);
        auto object = fromPage(c.below, 10);
        ASSERT_TRUE(column.add(object, c.textAdvance, c.fitting));
        EXPECT_EQ(object->flippedFrame(), pf::makeRect(0, c.top, 100, 40));
    }
    Column frame;
    auto atLine = fromPage(300, 10);
    ASSERT_TRUE(frame.add(atLine, 20));
    EXPECT_DOUBLE_EQ(atLine->flippedOrigin().y, 20);
}
