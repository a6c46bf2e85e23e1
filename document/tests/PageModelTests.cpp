// The page models of the oldest documents: read from both archive forms,
// their column frames less headers and footers, and their attributes turned
// into page attributes of the text.

#include "platform/testing/ArchiveFixtureWriter.h"
#include "platform/testing/ArchiveOracleSupport.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "document/legacy/VXDocumentArchiveClasses.h"
#include "attributes/values/VXFloat.h"
#include "document/legacy/VXPRE19ConversionTextVariableProvider.h"
#include "document/legacy/VXPageModel.h"
#include "document/legacy/VXPageModelConversionBoxProvider.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/KeyedArchiveReader.h"
#include "pf/Number.h"
#include "pf/SequentialArchiveReader.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using PF = ArchiveFixtureValue;

// Wraps one integer as an object of the named class at version 0, the form in which the fixtures
// here store their VXBool and VXPageStyleType values.
PF pageModelEnum(const char* className, int value) { return PF::object({{className, 0}}, {{PF::scalar('i', value)}}); }

// The groups stand in the order in which the reader must take them, so their order and type codes
// are part of the format under test. The two rectangles are the page bounds and a second frame, 4
// is the page index, the first 'c' is the right-to-left flag, and the array holds one column.
PF pageModelFixture(int version, std::vector<PF> attributes)
{
    std::vector<std::vector<PF>> groups = {{PF::rect(0, 0, 612, 792)},
                                           {PF::rect(72, 72, 468, 648)},
                                           {PF::scalar('i', 4)},
                                           {PF::scalar('c', 1)},
                                           {PF::array({PF::object({{"VXColumnModel", 0}}, {{PF::rect(72, 90, 468, 600)}})})}};
    // Only from version 1 do the attributes, the new-count flag and the count origin follow. At
    // version 0 the attributes argument is dropped, and the reader has to supply its own values
    // for all three.
    if (version >= 1) {
        groups.push_back({PF::dictionary(std::move(attributes))});
        groups.push_back({PF::scalar('c', 1)});
        groups.push_back({PF::scalar('i', 5)});
    }
    return PF::object({{"VXPageModel", version}}, std::move(groups));
}

// Chooses the reader by looking at the bytes, so a caller can pass either archive form. A failed
// read is recorded as a test failure but does not stop the test. The result is then null, as it is
// for an object of another class, so callers assert on it before using it.
pf::Ref<VXPageModel> readPageModel(const QByteArray& bytes)
{
    static const pf::ArchiveClassList classes = VXDocumentArchiveClasses();
    // The hash of the bytes in the name gives the typed-stream and keyed forms of one fixture
    // separate files.
    writeArchiveFixtureFile(QStringLiteral("legacy-page-model-%1.archive").arg(qHash(bytes), 0, 16), bytes);
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Object> read = pf::isKeyedArchive(bytes) ? pf::unarchiveKeyedArchive(bytes, classes, &error)
                                                         : pf::unarchiveSequentialArchive(bytes, classes, &error);
    EXPECT_TRUE(read) << (error ? error->localizedDescription().toStdString() : std::string());
    return pf::dynamicCast<VXPageModel>(read);
}

TEST(PageModels, ReadWithTheirOverridesAndHeaderTexts)
{
    // Keys and values alternate in this list. The 4 in the header text's run is the length of its
    // string: the three characters of "p. " and U+06FC.
    const PF fixture = pageModelFixture(
        1, {PF::string("hasHeaderOverride"), pageModelEnum("VXBool", 1),
            PF::string("headerHeightOverride"), PF::object({{"VXFloat", 0}}, {{PF::scalar('f', 300)}}),
            PF::string("headerTextOverride"), PF::attributed(QStringLiteral("p. \u06FC"), {PF::dictionary({})}, {{4, 0}}),
            PF::string("pageStyleTypeOverride"), pageModelEnum("VXPageStyleType", 1)});
    expectOutsideReadersReadFixture(fixture, QStringLiteral("legacy-page-model-v1"));
    // Both forms pass through the same expectations, so the two readers have to build equal page
    // models.
    for (const QByteArray& bytes : {writeTypedStreamFixture(fixture), writeKeyedArchiveFixture(fixture)}) {
        auto page = readPageModel(bytes);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->pageBounds(), (pf::Rect{{0, 0}, {612, 792}}));
        EXPECT_EQ(page->pageIndex(), 4u);
        EXPECT_EQ(page->effectivePageNumber(), 5);
        EXPECT_TRUE(page->isRightToLeft());
        EXPECT_TRUE(page->isStartOfNewCount());
        EXPECT_EQ(page->countOrigin(), 5);
        // The header text is brought up to today's date character.
        auto* header = pf::as<pf::AttributedString>(page->attributes()->objectForKey(kPageModelHeaderTextOverride));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->string(), QStringLiteral("p. \uF6FC"));
        // A header of 300 points takes at most a third of the 600-point column.
        EXPECT_EQ(page->columnRectMinusHeaderAndFooter(), (pf::Rect{{72, 90}, {468, 400}}));

        auto converted = page->convertedAttributesDict();
        EXPECT_EQ(converted->objectForKey(kPageStyleKey), VXPageStyle::defaultPageStyle());
        EXPECT_EQ(converted->objectForKey(kDifferentOddAndEvenPagesOverride), VXBool::yes());
        // The single header of the old page is expected under both the odd and the even family,
        // already with its replaced date character. The first-page family gets no header text
        // entry at all.
        for (VXPageFamily family : {VXPageFamily::Odd, VXPageFamily::Even}) {
            EXPECT_EQ(converted->objectForKey(spreadPartKey(family, VXSpreadPartField::HeaderVisible)), VXBool::yes());
            EXPECT_EQ(converted->objectForKey(spreadPartKey(family, VXSpreadPartField::HeaderText)), header);
        }
        EXPECT_FALSE(converted->objectForKey(spreadPartKey(VXPageFamily::FirstPage, VXSpreadPartField::HeaderText)));
        EXPECT_EQ(converted->objectForKey(kPageNumberingRestartOn), VXBool::yes());
        EXPECT_EQ(pf::integerValue(converted->objectForKey(kPageNumberingRestartOrigin)), 5);
    }
}

TEST(PageModels, VersionZeroHasTheDefaultPageStyleAndNoRestart)
{
    expectOutsideReadersReadFixture(pageModelFixture(0, {}), QStringLiteral("legacy-page-model-v0"));
    auto page = readPageModel(writeTypedStreamFixture(pageModelFixture(0, {})));
    ASSERT_TRUE(page);
    // The archive brought no dictionary, yet the count is one: the default page style is put in
    // when the page is read.
    EXPECT_EQ(page->attributes()->count(), 1u);
    EXPECT_EQ(page->attributes()->objectForKey(kPageStyleKey), VXPageStyle::defaultPageStyle());
    EXPECT_FALSE(page->isStartOfNewCount());
    EXPECT_EQ(page->countOrigin(), 0);
}

TEST(PageModels, ColumnsLoseTheirHeaderAndFooterUpToAThirdEach)
{
    // Header and footer are each capped at a third of the full column height, here 200 of 600
    // points, and not at a third of what the other leaves. Two of 250 therefore give 600 - 200 -
    // 200 = 200, while 20 and 30 stay under the cap and give 550. The hidden ones have heights
    // too, but their flags are off, so nothing is taken.
    const struct {
        const char* name;
        bool header, footer;
        double headerHeight, footerHeight;
        bool hasColumn;
        double expectedHeight;
    } cases[] = {
        {"a header of 300", true, false, 300, 0, true, 400},
        {"header and footer of 250", true, true, 250, 250, true, 200},
        {"small ones", true, true, 20, 30, true, 550},
        {"hidden ones", false, false, 250, 250, true, 600},
        {"no column", true, true, 10, 10, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VXPageModel::Values v;
        // The case without a column uses an empty array, not a null one, and expects a height of
        // 0.
        v.columns = c.hasColumn ? pf::Array::withObjects({VXColumnModel::initWithRect({{10, 20}, {300, 600}})}) : pf::Array::create();
        v.attributes = pf::Dictionary::withStringKeys(
            {{kPageModelHasHeaderOverride, pf::Ref<pf::Object>(c.header ? VXBool::yes() : VXBool::no())},
             {kPageModelHasFooterOverride, pf::Ref<pf::Object>(c.footer ? VXBool::yes() : VXBool::no())},
             {kPageModelHeaderHeightOverride, VXFloat::floatWithNumber(c.headerHeight)},
             {kPageModelFooterHeightOverride, VXFloat::floatWithNumber(c.footerHeight)}});
        const pf::Rect rect = VXPageModel::initWithValues(v)->columnRectMinusHeaderAndFooter();
        EXPECT_EQ(rect.size.height, c.expectedHeight);
        // Taking off the header shortens the column but leaves its origin where it was.
        if (c.hasColumn) {
            EXPECT_EQ(rect.origin, (pf::Point{10, 20}));
        }
    }
}

// An origin of 0 stands for a page that continues the count, so this helper cannot build a page
// that restarts at 0. The other values keep their defaults.
pf::Ref<VXPageModel> pageModelRestartingAt(int64_t origin)
{
    VXPageModel::Values v;
    v.isStartOfNewCount = origin != 0;
    v.countOrigin = origin;
    return VXPageModel::initWithValues(v);
}

TEST(PageModels, PageAttributesChangeOnlyAtPageBreaks)
{
    // The text has 12 characters: the form feeds are at 2 and 5, and the later pages begin at 6
    // and 9. A space, not a break, precedes offset 9.
    const QString text = QStringLiteral("p1\fp2\fp3 p4\u0003");
    auto s = pf::MutableAttributedString::create(text);
    // Pages at 0 and 3 share their attributes; the page at 6 restarts its
    // count; the page at 9 was filled by overflow and changes nothing.
    auto pages = pf::Array::withObjects({pageModelRestartingAt(0), pageModelRestartingAt(0), pageModelRestartingAt(7),
                                         pageModelRestartingAt(3)});
    // There is one offset more than there are pages, and that last one, 400, lies far beyond the
    // end of the text.
    convertFromPre19FormatWithPageModelsOffsets(s.get(), pages.get(), {0, 3, 6, 9, 400});

    // The break before a page shows whether its attributes differ from those of the page before.
    // The one at 2 leads to an equal page and becomes a plain page break; the one at 5 leads to
    // the restarting page and becomes a page-style break.
    EXPECT_EQ(s->characterAtIndex(2).unicode(), VXPageBreakCharacter);
    EXPECT_EQ(s->characterAtIndex(5).unicode(), VXPageStyleBreakCharacter);
    for (uint64_t i : {0, 4})
        EXPECT_FALSE(s->attributeAtIndex(kPageNumberingRestartOn, i, nullptr)) << i;
    EXPECT_EQ(s->attributeAtIndex(kPageStyleKey, 0, nullptr), VXPageStyle::defaultPageStyle());
    // Offsets 9 and 11 lie on the page filled by overflow. They keep the origin 7 of the page
    // before, and that page's own origin of 3 appears nowhere.
    for (uint64_t i : {6, 9, 11}) {
        EXPECT_EQ(s->attributeAtIndex(kPageNumberingRestartOn, i, nullptr), VXBool::yes()) << i;
        EXPECT_EQ(pf::integerValue(s->attributeAtIndex(kPageNumberingRestartOrigin, i, nullptr)), 7) << i;
    }
}

} // namespace

// The frames the old layout is fed with follow the old pages' numbering: a
// page that started a new count restarts it, and past the last page the
// last page is handed out again, counting on. Where each page began is
// recorded as the pages are set; a page without main text begins where the
// one before it ended.
TEST(PageModels, TheConversionProviderHandsOutTheOldPagesAndRecordsWhereTheyBegan)
{
    auto first = pageModelRestartingAt(0);
    auto restarting = pageModelRestartingAt(10);
    auto last = pageModelRestartingAt(0);
    VXPageModelConversionBoxProvider provider(pf::Array::withObjects({first, restarting, last}));
    provider.frameProviderStart();
    std::vector<int64_t> numbers;
    for (int i = 0; i < 5; ++i) {
        provider.getNextFrame();
        // The number has to be read straight after each frame, because the last page is one object
        // that is renumbered every time it is handed out: 11, then 12, then 13.
        numbers.push_back(i < 3 ? std::vector<pf::Ref<VXPageModel>>{first, restarting, last}[i]->effectivePageNumber()
                                : last->effectivePageNumber());
    }
    EXPECT_EQ(numbers, (std::vector<int64_t>{1, 10, 11, 12, 13}));

    // The second member of a strike is a length. {0, 5} begins at 0 and ends at 5, so the empty
    // page after it begins at 5, as does {5, 7}. That one ends at 12, where the final empty page
    // begins.
    provider.setFrameStrike(VXPageModelConversionBoxProvider::MainStrike{0, 5});
    provider.setFrameStrike(std::nullopt);
    provider.setFrameStrike(VXPageModelConversionBoxProvider::MainStrike{5, 7});
    provider.setFrameStrike(std::nullopt);
    EXPECT_EQ(provider.offsets(), (std::vector<uint64_t>{0, 5, 5, 12}));
    // A fixed string is expected, although the page handed out last has the number 13.
    EXPECT_EQ(provider.getPageNumberString(), QStringLiteral("##"));

    // Starting again forgets the offsets and the numbering.
    provider.frameProviderStart();
    provider.getNextFrame();
    EXPECT_TRUE(provider.offsets().empty());
    EXPECT_EQ(first->effectivePageNumber(), 1);
}

TEST(PageModels, TheConversionVariablesAreTheDocumentInfosAndNeverChange)
{
    auto info = VXTarsinDocumentInfo::create();
    info->setVariableWithIndex(QStringLiteral("Harbour"), 3);
    // The two dates lie two days apart, so an exchange of creation and opening date would show.
    const QDateTime created = QDateTime::fromSecsSinceEpoch(1000000000, QTimeZone::utc());
    VXPRE19ConversionTextVariableProvider provider(info, created, created.addDays(2));
    EXPECT_EQ(provider.getVariableStringWithIndex(3), QStringLiteral("Harbour"));
    EXPECT_EQ(provider.creationDate(), created);
    EXPECT_EQ(provider.openingDate(), created.addDays(2));
    EXPECT_EQ(provider.changeCount(), 1u);
    // Without a document info, a variable lookup gives an empty string.
    EXPECT_TRUE(VXPRE19ConversionTextVariableProvider(nullptr, {}, {}).getVariableStringWithIndex(3).isEmpty());
}
