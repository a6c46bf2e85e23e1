// A page's geometry, variant and numbers worked out by hand for A4, Letter
// and pages too small for their margins, and its header and footer set from
// their text: heights count lines at an exact pitch of 17 points.

#include "layout/testing/PageModelTestSupport.h"

#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "strikes/lines/VXLineStrike.h"

#include <gtest/gtest.h>

namespace {

using namespace pagetest;

// Every case runs from style to model: the margins come from the spec, a pair that would leave too
// little is limited, and the content size is rounded to whole points. The limited margins are
// checked beside the content size because the size alone can't tell a wrong split: 45 and 45 leave
// 10 of 100, but so would 60 and 30.
TEST(VXNewPageModel, contentAreaLeavesTheMarginsAndAtLeastTenPoints)
{
    struct Case {
        const char* what;
        pf::Size paper;
        double top, bottom, left, right;
        // expected: content size and origin, limited margins
        double width, height, x, y;
        // What the model keeps after limiting, which may differ from what the style asked for: 60
        // and 60 on a page 100 wide become 45 and 45.
        double limitedLeft, limitedRight, limitedTop, limitedBottom;
    };
    const Case cases[] = {
        // 595.28 − 144 = 451.28 → 451; 841.89 − 180 = 661.89 → 662.
        {"A4", kA4, 90, 90, 72, 72, 451, 662, 72, 90, 72, 72, 90, 90},
        {"Letter", kLetter, 72, 72, 72, 72, 468, 648, 72, 72, 72, 72, 72, 72},
        // 0.5 × 100 − 5 = 45 and 100 − 55 = 45.
        {"margins wider than the page", {100, 100}, 10, 10, 60, 60, 10, 80, 45, 10, 45, 45, 10, 10},
        // All the share on top: 100 − 5 = 95, more than 100 − 10 allows.
        {"one margin as high as the page", {100, 100}, 100, 0, 10, 10, 80, 10, 10, 0, 10, 10, 90, 0},
        // Exactly ten points left: nothing is limited.
        {"ten points exactly", {100, 100}, 45, 45, 45, 45, 10, 10, 45, 45, 45, 45, 45, 45},
    };
    for (const Case& c : cases) {
        // The rows list left before right, while the spec names the sides by the binding: inner
        // takes the left value and outer the right one. Swapping them would go unnoticed here,
        // since each row has equal side margins; the facing pages test uses unequal ones.
        StyleSpec spec{.top = c.top, .bottom = c.bottom, .outer = c.right, .inner = c.left};
        auto model = pageModel(c.paper, spec);
        EXPECT_EQ(model->contentBoundsSize().width, c.width) << c.what;
        EXPECT_EQ(model->contentBoundsSize().height, c.height) << c.what;
        // The origin's y matches the limited bottom margin, not the top one, so it is measured
        // from the lower edge. The row with 100 on top and 0 below shows this: y is 0 although the
        // top margin is 90.
        const pf::Rect content = model->calcContentBounds();
        EXPECT_EQ(content.origin.x, c.x) << c.what;
        EXPECT_EQ(content.origin.y, c.y) << c.what;
        EXPECT_EQ(model->margins().innerOrLeft, c.limitedLeft) << c.what;
        EXPECT_EQ(model->margins().outerOrRight, c.limitedRight) << c.what;
        EXPECT_EQ(model->margins().top, c.limitedTop) << c.what;
        EXPECT_EQ(model->margins().bottom, c.limitedBottom) << c.what;
    }
}

TEST(VXNewPageModel, limitingAPairOfMarginsKeepsTheirShare)
{
    double first = 30, second = 90;   // a quarter: 0.25 × 60 − 5 = 10, then 60 − 20 = 40
    // Both margins are read and then overwritten through the pointers. The first one's share is 30
    // / (30 + 90) = 0.25, and five points come off each side's part of the 60: 15 − 5 = 10 and 45
    // − 5 = 40. Together they take 50, which leaves the ten points of content.
    VXNewPageModel::limitMarginsWithLimitFirstSecond(60, &first, &second);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(second, 40);
}

// With a left binding, page 2 has the binding at its right edge, so its left margin is the outer
// one, 40; page 3 has it at its left edge and starts at the inner 80. A right binding swaps the
// two, and without facing pages neither parity nor binding matters.
TEST(VXNewPageModel, facingPagesMirrorTheMarginsAboutTheBinding)
{
    // Inner 80, outer 40 on a Letter page.
    struct Case {
        bool facing;
        bool rtlBinding;
        int64_t pageNumber;
        double x;
    };
    const Case cases[] = {
        {true, false, 2, 40}, {true, false, 3, 80},   // left binding: even pages stand left of it
        {true, true, 2, 80},  {true, true, 3, 40},    // right binding: the other way round
        {false, false, 2, 80}, {false, true, 3, 80},  // single pages: always the inner (left) margin
    };
    for (const Case& c : cases) {
        StyleSpec spec{.outer = 40, .inner = 80, .facingPages = c.facing};
        auto attributes = pageAttributes(spec);
        // The model is built through its full initializer because the binding side is a separate
        // argument, not part of the style spec. The last three arguments stand for no planned
        // floating elements, index 0 in the range, and the first page of it.
        auto model = VXNewPageModel::initWithPageBoundsMarginsRtlBindingAttributesPlannedFloatingElementsIndexInPageRangeIsFirstPageInRange(
            pf::Rect{{0, 0}, kLetter}, attributes->marginsAndOrientation()->pageMargins(), c.rtlBinding, attributes,
            nullptr, 0, true);
        // The number is set after construction and before the bounds are asked for, so the origin
        // has to follow the current page number rather than one fixed at creation.
        model->setPageNumber(c.pageNumber);
        EXPECT_EQ(model->calcContentBounds().origin.x, c.x)
            << "facing " << c.facing << " rtl " << c.rtlBinding << " page " << c.pageNumber;
        // Mirroring moves the content but must not resize it: 612 − 80 − 40 = 492 on either side
        // of the binding.
        EXPECT_EQ(model->contentBoundsSize().width, 612 - 120);
    }
}

// Two rules show in the rows. The first part depends on the position in the range, not on the page
// number, so page 2 gets it when it opens its range. It also wins over the even part when both
// options are on. Without the odd/even option the odd part serves even pages too.
TEST(VXNewPageModel, theFirstOddOrEvenPartAppliesByPageAndStyle)
{
    struct Case {
        bool differentFirst, differentOddEven, firstInRange;
        int64_t pageNumber;
        int32_t type;
    };
    const Case cases[] = {
        {false, false, true, 1, VXPageTypeOdd},  {false, false, false, 2, VXPageTypeOdd},
        {true, false, true, 1, VXPageTypeFirst}, {true, false, true, 2, VXPageTypeFirst},
        {true, false, false, 3, VXPageTypeOdd},  {false, true, false, 2, VXPageTypeEven},
        {false, true, false, 3, VXPageTypeOdd},  {true, true, true, 2, VXPageTypeFirst},
        {true, true, false, 4, VXPageTypeEven},
    };
    for (const Case& c : cases) {
        // All three parts are filled in for each case, even when the options turn them off, so a
        // part that is picked wrongly shows up by its own header text.
        StyleSpec spec{.odd = {.header = {"Odd"}}, .even = {.header = {"Even"}}, .first = {.header = {"First"}},
                       .differentFirst = c.differentFirst, .differentOddEven = c.differentOddEven};
        // The last argument is the index in the page range. Any index other than 0 means a later
        // page; 3 is just one such value.
        auto model = pageModel(kA4, spec, c.pageNumber, c.firstInRange ? 0 : 3);
        SCOPED_TRACE(testing::Message() << "first " << c.differentFirst << " odd/even " << c.differentOddEven
                                        << " first in range " << c.firstInRange << " page " << c.pageNumber);
        EXPECT_EQ(model->pageType(), c.type);
        EXPECT_EQ(model->spreadPartAttributes(), model->attributes()->spreadPartAttributesForPageType(c.type));
        const char* expected = c.type == VXPageTypeFirst ? "First" : c.type == VXPageTypeEven ? "Even" : "Odd";
        EXPECT_EQ(model->spreadPartAttributes()->headerText()->string(), QString::fromUtf8(expected));
    }
}

TEST(VXNewPageModel, pageNumbersShowInTheRangesNumberTypeAndTheTotalRunsOnFromThePage)
{
    auto model = pageModel(kA4, {}, 5);
    // The index counts pages from 0 and is independent of the shown number. Page 5 at index 9 has
    // ten pages after it up to index 19, the last of 20, which therefore shows 5 + 10 = 15.
    model->setPageIndex(9);
    EXPECT_EQ(model->getPageNumberString(), QStringLiteral("5"));
    // The last of 20 pages carries 20 + 5 − 9 − 1.
    EXPECT_EQ(model->getTotalPageNumberStringWithTotal(20), QStringLiteral("15"));
    model->setPageNumber(4);
    EXPECT_EQ(model->pageNumberString(), QStringLiteral("4"));   // a new number is not the cached string
    EXPECT_FALSE(model->isOddPage());

    auto roman = pageModel(kA4, {.numberType = 2}, 14);   // small roman
    EXPECT_EQ(roman->getPageNumberString(), QStringLiteral("xiv"));
    // The total goes through the same number type as the page number. With the index still 0, the
    // last of 3 pages carries 3 + 14 − 0 − 1 = 16, shown as xvi.
    EXPECT_EQ(roman->getTotalPageNumberStringWithTotal(3), QStringLiteral("xvi"));
}

TEST(VXNewPageModel, headerAndFooterHeightsAreCappedAtAThirdOfTheContent)
{
    // Content height 842 − 196 − 196 = 450: at most 150 each.
    StyleSpec spec{.odd = {.header = {"Header", 200}, .footer = {"Footer", 30}}, .top = 196, .bottom = 196};
    auto model = pageModel({595, 842}, spec);
    ASSERT_EQ(model->contentBoundsSize().height, 450);
    bool hasHeader = false, hasFooter = false;
    // Starting at −1, a height no real result can have, makes an output that was never written
    // fail the checks.
    double headerHeight = -1, footerHeight = -1;
    // The cap applies to header and footer separately: 200 is cut to 150, while 30 is below the
    // limit and stays as stored.
    model->getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(&hasHeader, &headerHeight, &hasFooter, &footerHeight);
    EXPECT_TRUE(hasHeader);
    EXPECT_EQ(headerHeight, 150);
    EXPECT_TRUE(hasFooter);
    EXPECT_EQ(footerHeight, 30);

    auto bare = pageModel({595, 842}, {.odd = {.header = {"Header", 40}}});
    // The variables still hold true and 30 for the footer from the call before, so the checks
    // below also prove that a missing footer writes false and 0 instead of leaving its outputs
    // untouched.
    bare->getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(&hasHeader, &headerHeight, &hasFooter, &footerHeight);
    EXPECT_TRUE(hasHeader);
    EXPECT_EQ(headerHeight, 40);
    EXPECT_FALSE(hasFooter);
    EXPECT_EQ(footerHeight, 0);
}

class VXNewPageModelHooterTest : public ::testing::Test {
protected:
    // Runs once before the first test of this suite, not before each one. The tests above it use
    // plain TEST and don't get this setup.
    static void SetUpTestSuite() { linetest::startUp(); }
};

TEST_F(VXNewPageModelHooterTest, headersAndFootersAreSetAtTheContentWidthLineByLine)
{
    // "mmmm" is 44.6 pt wide in DejaVu Sans 12 pt: in 60 points of content
    // each word takes a line of its own, in 400 points a paragraph is one line.
    struct Case {
        const char* what;
        double contentWidth;
        const char* text;
        uint64_t lines;
    };
    const Case cases[] = {
        {"one line", 400, "Page title", 1},
        {"three words in a narrow page", 60, "mmmm mmmm mmmm", 3},
        {"two paragraphs", 400, "Chapter\rSection", 2},
        {"two paragraphs, the first wrapped", 60, "mmmm mmmm\rSection", 3},
    };
    for (const Case& c : cases) {
        // The margins are derived from the wanted width on paper 300 wide: 60 gives 120 a side,
        // and 400 gives −50, so negative margins carry the content beyond the paper on both sides.
        const double side = (300 - c.contentWidth) / 2;
        StyleSpec spec{.odd = {.header = {c.text}, .footer = {c.text}}, .outer = side, .inner = side};
        auto model = pageModel({300, 800}, spec);
        auto header = model->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 1, nullptr);
        auto footer = model->generateFooterLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 1, nullptr);
        // Stops the test here, since the checks below dereference both results.
        ASSERT_TRUE(header && footer) << c.what;
        EXPECT_EQ(header->strikes()->count(), c.lines) << c.what;
        EXPECT_DOUBLE_EQ(header->box().size.height, 17.0 * c.lines) << c.what;
        EXPECT_EQ(header->box().size.width, c.contentWidth) << c.what;
        EXPECT_FALSE(header->isFooter()) << c.what;
        EXPECT_TRUE(footer->isFooter()) << c.what;
        EXPECT_DOUBLE_EQ(footer->box().size.height, header->box().size.height) << c.what;
        // The lines together must cover the text without gap or overlap, including the spaces at
        // wraps and the paragraph break: "Chapter\rSection" must add up to 15 over its two lines.
        uint64_t characters = 0;
        for (const pf::Ref<pf::Object>& line : *header->strikes())
            characters += static_cast<VXLineStrike*>(line.get())->logicalLength();
        EXPECT_EQ(characters, static_cast<uint64_t>(QString::fromUtf8(c.text).size())) << c.what;
    }
}

TEST_F(VXNewPageModelHooterTest, aHooterIsSetAgainOnlyWhenItsPageCountOrPageNumberChanged)
{
    const QString withTotal = QStringLiteral("Page of ") + QChar(VXTotalPagesVariableCharacter);
    // The spec takes a plain character pointer, so the encoded bytes need a named owner that lives
    // until the model has been built from the spec.
    const QByteArray withTotalUtf8 = withTotal.toUtf8();
    StyleSpec spec{.odd = {.header = {"Plain header"}, .footer = {withTotalUtf8.constData()}}};
    auto model = pageModel(kA4, spec);

    auto header = model->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 10, nullptr);
    auto footer = model->generateFooterLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 10, nullptr);
    EXPECT_EQ(model->pageTotal(), 10u);
    // Same count: both kept.
    EXPECT_EQ(model->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 10, nullptr), header);
    EXPECT_EQ(model->generateFooterLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 10, nullptr), footer);
    // Another count: only the footer, which shows it, is set again.
    EXPECT_EQ(model->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 11, nullptr), header);
    auto newFooter = model->generateFooterLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 11, nullptr);
    EXPECT_NE(newFooter, footer);
    EXPECT_EQ(model->pageTotal(), 11u);
    // Another page number drops both; the same number keeps them.
    model->setPageNumber(1);
    // Page number 1 is what the model already had, so this call changes nothing and the old header
    // comes back.
    EXPECT_EQ(model->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 11, nullptr), header);
    model->setPageNumber(2);
    // Even a header that shows no page number is set again after a change of number; only the page
    // count is matched against what the text shows.
    EXPECT_NE(model->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 11, nullptr), header);
}

// The room a header or footer takes is what its text needs laid out at the
// content width: an automatic height is that whatever was stored before (an
// importer's estimate, the last flow's measure), a height the user set is
// kept when the text needs less.
TEST_F(VXNewPageModelHooterTest, theRoomOfAHeaderOrFooterIsWhatItsTextNeedsAtTheContentWidth)
{
    // Room follows from three values: the text's need of 17 points a line, the stored height, and
    // the cap. Three lines need 51, which beats a user's 20; one line needs 17, which loses to a
    // user's 60. Sixteen lines would need 272, but a third of the 698 points of content is about
    // 232.67.
    struct Case {
        const char* what;
        const char* text;
        double stored;
        bool automatic;
        double room;
    };
    const Case cases[] = {
        {"automatic, stored too small", "one\rtwo\rthree\rfour\rfive", 28.8, true, 85},
        {"automatic, stored too large", "one", 112, true, 17},
        {"the user's, text shorter", "one", 60, false, 60},
        {"the user's, text longer", "one\rtwo\rthree", 20, false, 51},
        {"automatic, capped at a third", "1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12\r13\r14\r15\r16", 0, true, 698.0 / 3},
    };
    for (const Case& c : cases) {
        StyleSpec spec{.odd = {.header = {c.text, c.stored, c.automatic}, .footer = {c.text, c.stored, c.automatic}}};
        auto model = pageModel(kA4, spec);
        double header = -1, footer = -1;
        // Outputs the caller doesn't want may be null; here the two flags are left out.
        model->getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(nullptr, &header, nullptr, &footer);
        EXPECT_NEAR(header, c.room, 0.01) << c.what;
        EXPECT_NEAR(footer, c.room, 0.01) << c.what;
    }
}

TEST_F(VXNewPageModelHooterTest, anEditedHeaderReplacesTheStylesTextAndHeightOnItsPage)
{
    StyleSpec spec{.odd = {.header = {"Stored"}, .footer = {"Footer"}}};
    // Page number 1 but index 2 in its range: the number alone doesn't make it the first page
    // showing the header.
    auto model = pageModel(kA4, spec, 1, 2);
    auto stored = model->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 1, nullptr);
    EXPECT_FALSE(model->isFirstPageShowingHooter(true));   // third page of its range, no override

    // The flag marks the text as the header's; the footer keeps its own text and state. The height
    // of 40 is more than the two lines need, 2 × 17 = 34, so it is used as given.
    model->setHooterOverrideHooterIsHeaderHooterHeight(hooterText(QStringLiteral("Being edited\rover two lines")).get(),
                                                      true, 40);
    EXPECT_TRUE(model->hasHeaderOverride());
    EXPECT_FALSE(model->hasFooterOverride());
    EXPECT_TRUE(model->isFirstPageShowingHooter(true));
    EXPECT_FALSE(model->isFirstPageShowingHooter(false));
    auto edited = model->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 1, nullptr);
    EXPECT_NE(edited, stored);
    EXPECT_EQ(edited->strikes()->count(), 2u);
    EXPECT_EQ(model->spreadPartAttributes()->footerText()->string(), QStringLiteral("Footer"));
    double headerHeight = 0;
    model->getHasHeaderAdjustedHeaderHeightHasFooterAdjustedFooterHeight(nullptr, &headerHeight, nullptr, nullptr);
    EXPECT_EQ(headerHeight, 40);

    // A copy for another flow keeps geometry and numbers, not the override.
    model->setPageIndex(7);
    auto copy = VXNewPageModel::initWithNewPageModel(model.get());
    EXPECT_FALSE(copy->hasHeaderOverride());
    EXPECT_EQ(copy->pageIndex(), 7u);
    EXPECT_EQ(copy->indexInPageRange(), 2u);
    EXPECT_EQ(copy->spreadPartAttributes()->headerText()->string(), QStringLiteral("Stored"));
}

} // namespace
