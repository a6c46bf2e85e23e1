// The page map walked as a flow walks it: page ranges kept by their start
// offset across flows, page models reused page by page (with the header set
// for them) and trimmed to the pages used, numbers restarted per range, the
// ranges moved or dropped by edits, and the private copies that an edited
// header or a dragged floating element get.

#include "layout/testing/PageModelTestSupport.h"

#include "layout/wrap/VXPlannedFloatingElement.h"
#include "layout/pages/VXPageProvider.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXTextBox.h"

#include "foundation/testing/LogCapture.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

using namespace pagetest;

// A range of the text: where it starts, its attributes, how many pages the
// flow gives it.
struct RangePlan {
    uint64_t start;
    pf::Ref<pf::MutableDictionary> attributes;
    uint64_t pages;
};

// The text of the ranges, 100 characters each.
pf::Ref<pf::MutableAttributedString> textOfRanges(const std::vector<RangePlan>& ranges)
{
    auto text = pf::MutableAttributedString::create();
    for (const RangePlan& range : ranges)
        text->appendAttributedString(pf::AttributedString::create(QString(100, QLatin1Char('a')), range.attributes).get());
    return text;
}

// Walks the map as the column provider does: each range's pages share its
// 100 characters evenly.
std::vector<pf::Ref<VXNewPageModel>> flow(VXPageProvider* provider, const std::vector<RangePlan>& ranges)
{
    std::vector<pf::Ref<VXNewPageModel>> pages;
    provider->pageProviderStart();
    for (const RangePlan& range : ranges) {
        if (range.start != 0)
            provider->loadPageModelForOffset(range.start);
        for (uint64_t i = 0; i < range.pages; ++i) {
            if (!pages.empty())
                pages.back()->setNextPageLogicalOffset(range.start + i * 100 / range.pages);
            pages.push_back(provider->getNextPageModel());
        }
    }
    pages.back()->setNextPageLogicalOffset(ranges.back().start + 100);
    provider->pageProviderEnd();
    return pages;
}

pf::Ref<VXPageProvider> providerFor(const pf::AttributedString* text, VXPageMapImp* map,
                                    const pf::AttributedString* editedHooter = nullptr, uint64_t editedPage = 0,
                                    const VXFloatingElementOverride* dragged = nullptr)
{
    return VXPageProvider::initWithDocumentTextPageMapXrefResolverEditableHooterStringEditableHooterPageIndexEditableHooterIsHeaderEditableHooterHeightFloatingElementOverride(
        text, map, nullptr, editedHooter, editedPage, true, 40, dragged);
}

pf::Ref<VXPageMapImp> a4Map()
{
    auto map = VXPageMapImp::create();
    map->setPaperSizeBindingDirection(kA4, VXParagraphDirection::leftToRight());
    return map;
}

TEST(VXPageMapImp, paperBoundsAreWholePointsOfAtLeastTen)
{
    struct Case {
        pf::Size paper;
        double width, height;
    };
    const Case cases[] = {
        {{9.6, 842.4}, 10, 842}, {{595.28, 841.89}, 595, 842}, {{612, 792}, 612, 792},
        {{10.5, 0}, 11, 10},     {{-20, NAN}, 10, 10},
    };
    for (const Case& c : cases) {
        const pf::Rect bounds = VXPageMapImp::calculatePageBoundsWithPaperSize(c.paper);
        EXPECT_EQ(bounds.origin.x, 0);
        EXPECT_EQ(bounds.size.width, c.width) << c.paper.width;
        EXPECT_EQ(bounds.size.height, c.height) << c.paper.height;
    }
}

TEST(VXPageMapImp, aFlowNumbersPagesAcrossRangesWithRestarts)
{
    const std::vector<RangePlan> ranges = {{0, rangeAttributes({}), 3},
                                           {100, rangeAttributes({.numberType = 2}, 7), 2},
                                           {200, rangeAttributes({}), 2}};
    auto text = textOfRanges(ranges);
    auto map = a4Map();
    auto pages = flow(providerFor(text.get(), map.get()).get(), ranges);

    struct Expected {
        int64_t number;
        const char* shown;
        uint64_t rangeStart, indexInRange;
    };
    const Expected expected[] = {{1, "1", 0, 0},   {2, "2", 0, 1},     {3, "3", 0, 2},   {7, "vii", 100, 0},
                                 {8, "viii", 100, 1}, {9, "9", 200, 0}, {10, "10", 200, 1}};
    ASSERT_EQ(pages.size(), std::size(expected));
    for (uint64_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i]->pageNumber(), expected[i].number) << i;
        EXPECT_EQ(pages[i]->getPageNumberString(), QString::fromUtf8(expected[i].shown)) << i;
        EXPECT_EQ(pages[i]->pageIndex(), i);
        EXPECT_EQ(pages[i]->pageRangeStart(), expected[i].rangeStart) << i;
        EXPECT_EQ(pages[i]->indexInPageRange(), expected[i].indexInRange) << i;
        EXPECT_EQ(pages[i]->isFirstPageInRange(), expected[i].indexInRange == 0) << i;
        EXPECT_EQ(map->pageModelForPageIndex(i), pages[i].get()) << i;
    }

    // Read range by range from any index, to the end or until the visit
    // stops: each index's model, as asked for one by one.
    for (uint64_t from : {0u, 2u, 3u, 4u, 6u, 7u, 9u}) {
        std::vector<VXNewPageModel*> wanted;
        for (uint64_t i = from; i < pages.size(); ++i)
            wanted.push_back(map->pageModelForPageIndex(i));
        EXPECT_EQ(map->pageModelsFromPageIndex(from), wanted) << from;
        std::vector<VXNewPageModel*> firstTwo;
        map->visitPageModelsFromPageIndex(from, [&firstTwo](VXNewPageModel* model) {
            firstTwo.push_back(model);
            return firstTwo.size() < 2;
        });
        wanted.resize(std::min<size_t>(wanted.size(), 2));
        EXPECT_EQ(firstTwo, wanted) << from;
    }

    EXPECT_EQ(map->pageCount(), 7u);
    EXPECT_EQ(map->pageRanges()->count(), 3u);
    EXPECT_EQ(map->pageRanges()->endOffset(), 300u);
    EXPECT_EQ(map->pageRangeIndexForPageIndex(4), 1u);
    EXPECT_EQ(map->pageRangeStartForPageIndex(5), 200u);
    EXPECT_EQ(map->pageIndexRangeForPageIndex(4), (pf::Range{3, 2}));
    EXPECT_EQ(map->pageIndexRangeForOffset(200), (pf::Range{5, 2}));
    EXPECT_EQ(map->pageIndexRangeForOffset(150), (pf::Range{pf::NotFound, 0}));   // no range starts there
    // Page 1 of the first range covers 33…65; page 2 of the second range 150…199.
    EXPECT_EQ(map->pageModelForOffset(40), pages[1].get());
    EXPECT_EQ(map->pageModelForOffset(150), pages[4].get());
    EXPECT_EQ(map->pageModelForOffset(299), pages[6].get());
    EXPECT_EQ(map->pageRangeForOffset(100), map->pageRanges()->objectAtIndex(1));
    // The models of a stretch of indices, read range by range, are those
    // asked for one by one: stretches within a range, across ranges, to
    // the end and past it, empty.
    const std::pair<uint64_t, uint64_t> stretches[] = {{0, UINT64_MAX}, {0, 3}, {0, 4}, {2, 6}, {3, 5},
                                                        {4, 7},         {5, 99}, {1, 1}, {6, 2}, {7, 9}};
    for (const auto& [from, to] : stretches) {
        std::vector<VXNewPageModel*> expectedModels;
        for (uint64_t i = from; i < std::min<uint64_t>(to, pages.size()); ++i)
            expectedModels.push_back(pages[i].get());
        EXPECT_EQ(map->pageModelsFromPageIndex(from, to), expectedModels) << from << "…" << to;
    }

    LogCapture log;
    EXPECT_EQ(map->pageModelForPageIndex(7), nullptr);
    EXPECT_EQ(map->pageRangeIndexForPageIndex(7), pf::NotFound);
    EXPECT_EQ(map->pageRangeStartForPageIndex(7), 0u);
    EXPECT_EQ(map->pageModelForOffset(300), nullptr);
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("(E) pageRangeStartForPageIndex: can't find page section start for page index 7"),
                                        QStringLiteral("(E) pageModelForOffset: couldn't find page model for offset: 300")}));
}

TEST(VXPageMapImp, theNextFlowReusesPageModelsAndDropsThoseItNoLongerNeeds)
{
    std::vector<RangePlan> ranges = {{0, rangeAttributes({.odd = {.header = {"Kept header"}}}), 5}};
    auto text = textOfRanges(ranges);
    auto map = a4Map();
    auto first = flow(providerFor(text.get(), map.get()).get(), ranges);
    std::vector<pf::Ref<VXHooterColumn>> headers;
    linetest::startUp();
    for (const auto& page : first)
        headers.push_back(page->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 5, nullptr));

    ranges[0].pages = 3;
    auto second = flow(providerFor(text.get(), map.get()).get(), ranges);
    ASSERT_EQ(second.size(), 3u);
    for (uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(second[i], first[i]) << i;
        EXPECT_EQ(second[i]->generateHeaderLayoutOwnerTotalNumberOfPagesAutotitleMap(nullptr, nullptr, 5, nullptr), headers[i])
            << i;
    }
    EXPECT_EQ(map->pageCount(), 3u);

    // Growing again makes new models after the kept ones.
    ranges[0].pages = 4;
    auto third = flow(providerFor(text.get(), map.get()).get(), ranges);
    EXPECT_EQ(third[2], first[2]);
    EXPECT_NE(third[3], first[3]);
    EXPECT_EQ(third[3]->indexInPageRange(), 3u);
}

// A flow that keeps pages of the last one passes over their models where
// they already hold the numbers, indices and range start the walk would
// give them; the walk then goes on (and ends) as if it had handed them out.
TEST(VXPageMapImp, aWalkStepsOverModelsThatHoldItsNumbersAndKeepsThemAll)
{
    const std::vector<RangePlan> ranges = {{0, rangeAttributes({}), 4}, {100, rangeAttributes({}, 7), 3}};
    auto text = textOfRanges(ranges);
    auto map = a4Map();
    auto provider = providerFor(text.get(), map.get());
    const auto models = flow(provider.get(), ranges);

    provider->pageProviderStart();
    EXPECT_EQ(provider->getNextPageModel(), models[0]);
    EXPECT_TRUE(map->stepOverUnchangedPages(3, models[1].get(), models[3].get()));
    provider->loadPageModelForOffset(100);
    EXPECT_EQ(provider->getNextPageModel(), models[4]);
    EXPECT_TRUE(map->stepOverUnchangedPages(2, models[5].get(), models[6].get()));
    provider->pageProviderEnd();

    EXPECT_EQ(map->pageCount(), 7u) << "the models stepped over stay the range's";
    for (uint64_t i = 0; i < models.size(); ++i) {
        EXPECT_EQ(map->pageModelForPageIndex(i), models[i].get()) << i;
        EXPECT_EQ(models[i]->pageNumber(), i < 4 ? int64_t(i + 1) : int64_t(i + 3)) << i;
    }
}

// Models that would not come out as the walk hands them out are refused
// whole: the walk stays where it was and hands each out again, which gives
// it the walk's number, index and range start back.
TEST(VXPageMapImp, aWalkRefusesToStepOverModelsThatDifferFromWhatItWouldGive)
{
    const std::vector<RangePlan> ranges = {{0, rangeAttributes({}), 4}};
    auto text = textOfRanges(ranges);
    auto map = a4Map();
    auto provider = providerFor(text.get(), map.get());
    const auto models = flow(provider.get(), ranges);

    struct Case {
        const char* what;
        uint64_t count, first, last;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"another first model", 3, 2, 3, [] {}},
        {"another last model", 3, 1, 2, [] {}},
        {"more pages than the range has", 4, 1, 3, [] {}},
        {"the last model numbered otherwise", 3, 1, 3, [&] { models[3]->setPageNumber(9); }},
        {"the first model at another index", 3, 1, 3, [&] { models[1]->setPageIndex(5); }},
        {"the last model of another range start", 3, 1, 3, [&] { models[3]->setPageRangeStart(50); }},
    };
    for (const Case& c : cases) {
        c.change();
        provider->pageProviderStart();
        provider->getNextPageModel();
        EXPECT_FALSE(map->stepOverUnchangedPages(c.count, models[c.first].get(), models[c.last].get())) << c.what;
        for (uint64_t i = 1; i < 4; ++i) {
            EXPECT_EQ(provider->getNextPageModel(), models[i]) << c.what << ": the walk did not move on";
            EXPECT_EQ(models[i]->pageNumber(), int64_t(i + 1)) << c.what;
            EXPECT_EQ(models[i]->pageIndex(), i) << c.what;
            EXPECT_EQ(models[i]->pageRangeStart(), 0u) << c.what;
        }
        provider->pageProviderEnd();
        EXPECT_EQ(map->pageCount(), 4u) << c.what;
    }
}

TEST(VXPageMapImp, editsDropTheRangesWhoseStartTheyReplacedAndMoveTheLaterOnes)
{
    std::vector<RangePlan> ranges = {{0, rangeAttributes({}), 2}, {100, rangeAttributes({}, 5), 2}, {200, rangeAttributes({}), 1}};
    auto text = textOfRanges(ranges);
    auto map = a4Map();
    flow(providerFor(text.get(), map.get()).get(), ranges);
    auto* kept = map->pageRanges()->objectAtIndex(2);

    // Ten characters typed inside the first range move the later ranges.
    map->applyDemage(VXTextModelDemageMake(40, 40, 10, false));
    ASSERT_EQ(map->pageRanges()->count(), 3u);
    EXPECT_EQ(map->pageRanges()->offsetAtIndex(1), 110u);
    EXPECT_EQ(map->pageRanges()->offsetAtIndex(2), 210u);

    // The paragraphs around the second range's start (the break before it
    // deleted): the range is gone and its text joins the first range.
    map->applyDemage(VXTextModelDemageMake(90, 130, -1, false));
    ASSERT_EQ(map->pageRanges()->count(), 2u);
    EXPECT_EQ(map->pageRanges()->offsetAtIndex(1), 209u);
    EXPECT_EQ(map->pageRanges()->objectAtIndex(1), kept);

    // Another paper drops every range; the same paper keeps them.
    map->setPaperSizeBindingDirection(kA4, VXParagraphDirection::leftToRight());
    EXPECT_EQ(map->pageRanges()->count(), 2u);
    map->setPaperSizeBindingDirection(kLetter, VXParagraphDirection::leftToRight());
    EXPECT_EQ(map->pageRanges()->count(), 0u);
    map->setPaperSizeBindingDirection(kLetter, VXParagraphDirection::rightToLeft());
    EXPECT_TRUE(map->rtlBinding());
}

TEST(VXPageMapImp, aRangeWhoseAttributesChangedWithoutAnEditOfItsStartIsMadeAgain)
{
    std::vector<RangePlan> ranges = {{0, rangeAttributes({}), 2}, {100, rangeAttributes({}), 2}};
    auto map = a4Map();
    auto text = textOfRanges(ranges);
    auto first = flow(providerFor(text.get(), map.get()).get(), ranges);

    // The second range turned to landscape over its whole text: the damage
    // of an attribute change leaves its start, and its entry, in place.
    ranges[1].attributes = rangeAttributes({.landscape = true});
    text->setAttributesRange(ranges[1].attributes, pf::Range{100, 100});
    map->applyDemage(VXTextModelDemageMake(100, 150, 0, false));
    auto second = flow(providerFor(text.get(), map.get()).get(), ranges);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[1], first[1]);
    EXPECT_NE(second[2], first[2]);
    EXPECT_TRUE(second[2]->isLandscape());
    EXPECT_EQ(second[3]->pageBounds().size.width, 842);
    EXPECT_EQ(map->pageRanges()->count(), 2u);
    EXPECT_EQ(map->pageCount(), 4u);
}

TEST(VXPageMapImp, aRangeTurnsThePaperToItsOrientation)
{
    const std::vector<RangePlan> ranges = {{0, rangeAttributes({}), 1}, {100, rangeAttributes({.landscape = true}), 1}};
    auto text = textOfRanges(ranges);
    auto map = a4Map();
    auto pages = flow(providerFor(text.get(), map.get()).get(), ranges);
    EXPECT_EQ(pages[0]->pageBounds().size.width, 595);
    EXPECT_EQ(pages[0]->pageBounds().size.height, 842);
    EXPECT_EQ(pages[1]->pageBounds().size.width, 842);
    EXPECT_EQ(pages[1]->pageBounds().size.height, 595);
    EXPECT_TRUE(pages[1]->isLandscape());
    EXPECT_EQ(pages[1]->contentBoundsSize().width, 842 - 144);
}

pf::Ref<VXFloatingElement> floatingBox(const QString& id, uint64_t indexInRange)
{
    pf::Ref<VXGraphicObject> box(VXTextBox::initWithTextFrameSize(nullptr, {50, 50}));
    return VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(box, id, indexInRange,
                                                                                         pf::Point{100, 100});
}

QStringList plannedIDs(const VXNewPageModel* page)
{
    QStringList ids;
    for (const pf::Ref<pf::Object>& object : *page->plannedFloatingElements())
        ids << static_cast<VXPlannedFloatingElement*>(object.get())->elementModel()->identification();
    return ids;
}

TEST(VXPageMapImp, floatingElementsStandOnTheirPagesAndEditsGoToPrivateCopies)
{
    auto attributes = rangeAttributes({.odd = {.header = {"Stored"}}});
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXFloatingElementsContainer::initWithAllElements(
                                    {floatingBox(QStringLiteral("A"), 0), floatingBox(QStringLiteral("B"), 1),
                                     floatingBox(QStringLiteral("C"), 1)})),
                                kFloatingElementsKey);
    const std::vector<RangePlan> ranges = {{0, attributes, 3}};
    auto text = textOfRanges(ranges);
    auto map = a4Map();
    auto pages = flow(providerFor(text.get(), map.get()).get(), ranges);
    EXPECT_EQ(plannedIDs(pages[0].get()), QStringList{QStringLiteral("A")});
    EXPECT_EQ(plannedIDs(pages[1].get()), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_TRUE(plannedIDs(pages[2].get()).isEmpty());
    EXPECT_FALSE(map->hasOutOfRangeFloaters());

    // B dragged from page 1 to page 2, the header of page 0 being edited.
    auto dragged = floatingBox(QStringLiteral("B"), 2);
    auto drag = VXFloatingElementOverride::initWithElementOriginalPageRangeStartOriginalIndexInPageRange(dragged, 0, 1);
    auto edited = hooterText(QStringLiteral("Edited"));
    auto during = flow(providerFor(text.get(), map.get(), edited.get(), 0, drag.get()).get(), ranges);
    for (uint64_t i = 0; i < 3; ++i)
        EXPECT_NE(during[i], pages[i]) << i;   // each page is concerned: a copy
    EXPECT_TRUE(during[0]->hasHeaderOverride());
    EXPECT_FALSE(pages[0]->hasHeaderOverride());
    EXPECT_EQ(plannedIDs(during[1].get()), QStringList{QStringLiteral("C")});
    EXPECT_EQ(plannedIDs(during[2].get()), QStringList{QStringLiteral("B")});
    EXPECT_EQ(during[2]->pageIndex(), 2u);
    // The map keeps the document's models.
    EXPECT_EQ(map->pageModelForPageIndex(1), pages[1].get());
    EXPECT_EQ(plannedIDs(pages[1].get()), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));

    // Two pages only: C's and B's page is gone.
    auto shorter = ranges;
    shorter[0].pages = 1;
    flow(providerFor(text.get(), map.get()).get(), shorter);
    EXPECT_TRUE(map->hasOutOfRangeFloaters());
}

} // namespace

// The count of model changes is what lets a check take the models it read
// at a count as still the map's: it must move with every change of which
// model stands at an index (told here by reading every index before and
// after), and stand through a flow that hands every model out again, steps
// over them, or is only moved by typing.
TEST(VXPageMapImp, theCountOfModelChangesMovesWhenAnIndexHoldsAnotherModel)
{
    const std::vector<RangePlan> plan = {{0, rangeAttributes({}), 3}, {100, rangeAttributes({}, 5), 3}, {200, rangeAttributes({}), 2}};
    struct Case {
        const char* what;
        bool moves;
        // Changes the text or the map after the first flow and flows again.
        std::function<void(VXPageMapImp*, pf::MutableAttributedString*, std::vector<RangePlan>&)> change;
    };
    const auto again = [](VXPageMapImp* map, pf::MutableAttributedString* text, std::vector<RangePlan>& ranges) {
        flow(providerFor(text, map).get(), ranges);
    };
    const Case cases[] = {
        {"the same flow again", false, again},
        {"a walk stepping over the models", false,
         [](VXPageMapImp* map, pf::MutableAttributedString* text, std::vector<RangePlan>&) {
             auto provider = providerFor(text, map);
             provider->pageProviderStart();
             provider->getNextPageModel();
             map->stepOverUnchangedPages(2, map->pageModelForPageIndex(1), map->pageModelForPageIndex(2));
             provider->pageProviderEnd();
         }},
        {"an edit inside the first range", false,
         [&](VXPageMapImp* map, pf::MutableAttributedString* text, std::vector<RangePlan>& ranges) {
             map->applyDemage(VXTextModelDemageMake(40, 40, 0, false));
             again(map, text, ranges);
         }},
        {"a page more in the first range", true,
         [&](VXPageMapImp* map, pf::MutableAttributedString* text, std::vector<RangePlan>& ranges) {
             ranges[0].pages = 4;
             again(map, text, ranges);
         }},
        {"a page fewer in the middle range", true,
         [&](VXPageMapImp* map, pf::MutableAttributedString* text, std::vector<RangePlan>& ranges) {
             ranges[1].pages = 2;
             again(map, text, ranges);
         }},
        {"a page fewer in the last range", true,
         [&](VXPageMapImp* map, pf::MutableAttributedString* text, std::vector<RangePlan>& ranges) {
             ranges[2].pages = 1;
             again(map, text, ranges);
         }},
        {"a page more in the last range", true,
         [&](VXPageMapImp* map, pf::MutableAttributedString* text, std::vector<RangePlan>& ranges) {
             ranges[2].pages = 3;
             again(map, text, ranges);
         }},
        {"the middle range's start replaced", true,
         [&](VXPageMapImp* map, pf::MutableAttributedString* text, std::vector<RangePlan>& ranges) {
             map->applyDemage(VXTextModelDemageMake(90, 130, 0, false));
             again(map, text, ranges);
         }},
        {"the last range's margins changed under its pages", true,
         [&](VXPageMapImp* map, pf::MutableAttributedString* text, std::vector<RangePlan>& ranges) {
             ranges[2].attributes = rangeAttributes({.outer = 90});
             text->setAttributesRange(ranges[2].attributes, pf::Range{200, 100});
             again(map, text, ranges);
         }},
        {"a header added to the middle range", true,
         [&](VXPageMapImp* map, pf::MutableAttributedString* text, std::vector<RangePlan>& ranges) {
             ranges[1].attributes = rangeAttributes({.odd = {.header = {"Header"}}}, 5);
             text->setAttributesRange(ranges[1].attributes, pf::Range{100, 100});
             again(map, text, ranges);
         }},
        {"another paper", true,
         [&](VXPageMapImp* map, pf::MutableAttributedString* text, std::vector<RangePlan>& ranges) {
             map->setPaperSizeBindingDirection(kLetter, VXParagraphDirection::leftToRight());
             again(map, text, ranges);
         }},
    };
    for (const Case& c : cases) {
        std::vector<RangePlan> ranges = plan;
        auto text = textOfRanges(ranges);
        auto map = a4Map();
        flow(providerFor(text.get(), map.get()).get(), ranges);
        const std::vector<VXNewPageModel*> before = map->pageModelsFromPageIndex(0);
        // Held, so a new model cannot take an old one's place in memory.
        const std::vector<pf::Ref<VXNewPageModel>> held(before.begin(), before.end());
        const uint64_t count = map->modelsGeneration();
        c.change(map.get(), text.get(), ranges);
        const bool indexHoldsAnother = map->pageModelsFromPageIndex(0) != before;
        EXPECT_EQ(indexHoldsAnother, c.moves) << c.what << ": the case does not change what it says";
        EXPECT_EQ(map->modelsGeneration() != count, c.moves) << c.what;
        EXPECT_NE(map->modelsGeneration(), 0u) << c.what;
    }
}
