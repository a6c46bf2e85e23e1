// The settle check takes what the last flow's check read of its kept pages
// as read where those pages and their models still stand. Edits in a row of
// every kind settle as a check that reads every kept page does: the same
// pages kept, the same lines reused, pages as from scratch; and what is
// kept for the next check says of each page what a read of it says.

#include "layout/testing/DocumentFlowTestSupport.h"
#include "layout/testing/GeneratedDocument.h"
#include "layout/testing/PageModelTestSupport.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class VXSettledPagesReadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    structurestest::TextModelEditDelegate delegate_;
};

// Sections of generated paragraphs with footnotes, each after the first a
// page range of its own.
gendoc::Document ofRanges(uint32_t seed, int ranges)
{
    gendoc::Generator random(seed);
    gendoc::Document d = random.document(seed, false);   // (notes for the end would hold every settle)
    d.sections.clear();
    d.hasFloatingBox = false;
    for (int s = 0; s < ranges; ++s) {
        gendoc::Section section;
        section.balance = false;
        section.startsRange = s > 0;
        for (int i = 0; i < 40; ++i) {
            section.paragraphs.push_back(random.paragraph(d));
            for (gendoc::Note& note : section.paragraphs.back().notes)
                note.note = random.note(d, gendoc::kFootOfColumn);
        }
        if (s + 1 < ranges)   // (the break of page style that begins the next range)
            section.paragraphs.back().end = QChar(0xF501);
        d.sections.push_back(std::move(section));
    }
    return d;
}

// The pages of `after` at its end that are the very pages at the end of
// `before`: those its flow kept after its edit.
uint64_t pagesKeptAtTheEnd(const pf::Array* before, const pf::Array* after)
{
    uint64_t kept = 0;
    while (kept < before->count() && kept < after->count() &&
           before->objectAtIndex(before->count() - 1 - kept) == after->objectAtIndex(after->count() - 1 - kept))
        ++kept;
    return kept;
}

enum class Edit {
    typing,
    deletion,
    newParagraph,
    fontSize,
    noteAdded,
    pageBreak,
    laterRangeOnOddPage,
    laterRangeNumbers,   // the later range numbers its pages otherwise: models of their own, laid out alike
    laterRangeNumbersFromItsStart,   // the same, the damage from the range's start (its entry stays on the map)
    laterRangeMargins,
    laterRangeHeader,    // a header on the later range's odd pages: less room for their text
    laterRangeStartMoved,   // the paragraph before the later range moves into it
    typingAndRangeNumbers,   // typing in a range whose numbering changes with it
    fromScratch
};

struct Step {
    Edit edit;
    double place;   // where the edited paragraph stands, as a fraction of the paragraphs
    size_t range = 1;   // the range a range's edit changes (by its section)
};

// The paragraph before the range's first: its end breaks the page style.
size_t paragraphBeforeRange(const gendoc::Document& d, size_t range)
{
    size_t before = 0;
    for (size_t s = 0; s < range; ++s)
        before += d.sections[s].paragraphs.size();
    return before - 1;
}

// The range's page style, changed: the text made again names a range made
// anew from it.
pagetest::StyleSpec& restyleRange(gendoc::Document& d, size_t range)
{
    for (auto it = d.rangeAttributesMade.begin(); it != d.rangeAttributesMade.end();)
        it = it->first.first == range ? d.rangeAttributesMade.erase(it) : std::next(it);
    return d.rangePageStyles[range];
}

// Carries out the edit on the paragraph; answers the paragraph the damage
// begins at (the one before a range's start: its end breaks the style),
// which it covers with the one after.
size_t applyEdit(gendoc::Document& d, Edit edit, size_t index, size_t range)
{
    std::vector<gendoc::Paragraph*> paragraphs = gendoc::paragraphsOf(d);
    gendoc::Paragraph& p = *paragraphs[index];
    switch (edit) {
    case Edit::typing:
        p.words.insert(p.words.size() / 2, QStringLiteral("typed"));
        break;
    case Edit::deletion:
        if (p.words.size() > 1)
            p.words.removeAt(p.words.size() / 2);
        break;
    case Edit::newParagraph: {
        gendoc::Paragraph second = p;
        second.notes.clear();
        second.words = p.words.mid(p.words.size() / 2);
        p.words = p.words.mid(0, p.words.size() / 2);
        for (gendoc::Section& section : d.sections)
            for (size_t i = 0; i < section.paragraphs.size(); ++i)
                if (&section.paragraphs[i] == &p) {
                    section.paragraphs.insert(section.paragraphs.begin() + int64_t(i) + 1, second);
                    return index;
                }
        break;
    }
    case Edit::fontSize:
        p.fontSize = p.fontSize == 12 ? 14 : 12;
        break;
    case Edit::noteAdded: {
        gendoc::Generator random(uint32_t(index) + 7);
        p.notes.push_back({random.note(d, gendoc::kFootOfColumn), 0});
        break;
    }
    case Edit::pageBreak:
        p.end = p.end == QChar(0x000C) ? QChar(u'\r') : QChar(0x000C);
        break;
    case Edit::laterRangeOnOddPage:
        d.sections[range].rangeStartsOn = d.sections[range].rangeStartsOn == 0 ? 1 : 0;
        return paragraphBeforeRange(d, range);
    case Edit::laterRangeNumbers: {
        pagetest::StyleSpec& style = restyleRange(d, range);
        style.numberType = style.numberType == 0 ? 2 : 0;
        return paragraphBeforeRange(d, range);
    }
    case Edit::laterRangeNumbersFromItsStart: {
        pagetest::StyleSpec& style = restyleRange(d, range);
        style.numberType = style.numberType == 0 ? 2 : 0;
        return paragraphBeforeRange(d, range) + 1;
    }
    case Edit::laterRangeMargins: {
        pagetest::StyleSpec& style = restyleRange(d, range);
        style.outer = style.outer == 72 ? 90 : 72;
        return paragraphBeforeRange(d, range);
    }
    case Edit::laterRangeHeader: {
        pagetest::StyleSpec& style = restyleRange(d, range);
        style.odd.header = style.odd.header.text ? pagetest::Hooter{} : pagetest::Hooter{"Header", 40};
        return paragraphBeforeRange(d, range);
    }
    case Edit::laterRangeStartMoved: {
        // (the break of page style goes to the paragraph before)
        std::vector<gendoc::Paragraph>& before = d.sections[range - 1].paragraphs;
        gendoc::Paragraph moved = before.back();
        before.pop_back();
        moved.end = QChar(u'\r');
        before.back().end = QChar(0xF501);
        d.sections[range].paragraphs.insert(d.sections[range].paragraphs.begin(), moved);
        return paragraphBeforeRange(d, range);
    }
    case Edit::typingAndRangeNumbers: {
        p.words.insert(p.words.size() / 2, QStringLiteral("typed"));
        pagetest::StyleSpec& style = restyleRange(d, range);
        style.numberType = style.numberType == 0 ? 3 : 0;
        return paragraphBeforeRange(d, range);
    }
    case Edit::fromScratch:
        break;
    }
    return index;
}

// What the map keeps for the next check says of each page what reading it
// says: the page at its index, its model, its lines and notes. Answers how
// many pages it holds; `last` is what the flow before kept (held, so that
// no read of this flow takes its place) and becomes what this one keeps,
// `takenAgain` counts the pages of this flow's that the flow before read.
uint64_t checkKeptAsRead(VXPageMapImp* map, const pf::Array* pages, VXSettledPagesRead* last, uint64_t* takenAgain)
{
    VXSettledPagesRead kept = map->takeSettledPagesRead();
    for (const VXSettledPagesRead::Stretch& stretch : kept.stretches)
        if (std::any_of(last->stretches.begin(), last->stretches.end(),
                        [&stretch](const VXSettledPagesRead::Stretch& before) { return before.reads == stretch.reads; }))
            *takenAgain += stretch.count;
    *last = kept;
    uint64_t count = 0;
    uint64_t next = 0;
    for (const VXSettledPagesRead::Stretch& stretch : kept.stretches) {
        EXPECT_GE(stretch.first, next) << "stretches overlap or stand out of order";
        EXPECT_LE(stretch.end(), pages->count());
        next = stretch.end();
        for (uint64_t j = 0; j < stretch.count && stretch.first + j < pages->count(); ++j) {
            const VXPlannedPageImp* page = flowtest::pageAt(pages, stretch.first + j);
            const uint64_t at = stretch.offset + j;
            EXPECT_EQ(stretch.reads->objects[at], pages->objectAtIndex(stretch.first + j)) << "page " << stretch.first + j;
            EXPECT_EQ(stretch.reads->models[at], page->pageModel()) << "page " << stretch.first + j;
            EXPECT_EQ(stretch.linesOf(j, 1), page->keptLineCount()) << "page " << stretch.first + j;
            EXPECT_EQ(stretch.notesOn(j, 1), page->keptPageHasNotes()) << "page " << stretch.first + j;
        }
        count += stretch.count;
    }
    EXPECT_LT(next, pages->count()) << "the last pages, which the next flow may lay into, were kept as read";
    map->keepSettledPagesRead(std::move(kept));
    return count;
}

gendoc::Document twoRanges(uint32_t seed)
{
    return ofRanges(seed, 2);
}

// Every page holds the map's model of its index.
void expectTheMapsModels(const VXPageMapImp* map, const pf::Array* pages)
{
    for (uint64_t i = 0; i < pages->count(); ++i)
        EXPECT_EQ(flowtest::pageAt(pages, i)->pageModel(), map->pageModelForPageIndex(i)) << "page " << i;
}

// Flows the edits in a row two ways, each beside a flow from scratch: one
// whose check takes what the last check read as read, one whose check
// reads every kept page.
void settleAlike(gendoc::Document d, const std::vector<Step>& steps)
{
    gendoc::Text text = gendoc::makeText(d);
    flowtest::DocumentFlow remembering(pagetest::kA4), reading(pagetest::kA4);
    remembering.setText(text.text.get(), d.noteStreams);
    reading.setText(text.text.get(), d.noteStreams);
    remembering.flow();
    reading.flow();
    ASSERT_GE(remembering.pages()->count(), 16u) << "the document is too short to show anything";
    uint64_t keptAsRead = 0, keptAtAll = 0, takenAgain = 0, modelsTakenAsTheMaps = 0;
    VXSettledPagesRead last;
    EXPECT_GT(checkKeptAsRead(remembering.pageMap(), remembering.pages(), &last, &takenAgain), 0u)
        << "the flow from the start left nothing for the first check to take as read";
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "edit " << int(step.edit) << " at " << step.place << " of range " << step.range);
        if (step.edit == Edit::fromScratch) {
            remembering.flow();
            reading.flow();
            // Its pages, read as it ends, for the next check; nothing of before.
            EXPECT_GT(checkKeptAsRead(remembering.pageMap(), remembering.pages(), &last, &takenAgain), 0u);
            continue;
        }
        const size_t paragraphs = text.paragraphStarts.size() - 1;
        const size_t index = std::min(size_t(double(paragraphs) * step.place) + 1, paragraphs - 2);
        const size_t from = applyEdit(d, step.edit, index, step.range);
        // (new room for the range's text changes the whole of it; its
        // numbering changes what its start says alone)
        const bool wholeRange = step.edit == Edit::laterRangeMargins || step.edit == Edit::laterRangeHeader;
        const size_t to = wholeRange ? paragraphBeforeRange(d, step.range + 1) + 1 : std::max(from + 2, index + 1);
        gendoc::Text after = gendoc::makeText(d);
        const VXTextModelDemage damage =
            VXTextModelDemageMake(text.paragraphStarts[from], text.paragraphStarts[to],
                                  int64_t(after.text->length()) - int64_t(text.text->length()), false);
        const pf::Ref<const pf::Array> rememberedBefore(remembering.pages());
        const pf::Ref<const pf::Array> readBefore(reading.pages());
        remembering.setText(after.text.get(), d.noteStreams);
        reading.setText(after.text.get(), d.noteStreams);
        reading.pageMap()->takeSettledPagesRead();   // its check reads every kept page
        const flowtest::FlowResult remembered = remembering.flow(&damage);
        const flowtest::FlowResult read = reading.flow(&damage);
        const uint64_t kept = pagesKeptAtTheEnd(rememberedBefore.get(), remembered.pages.get());
        EXPECT_EQ(kept, pagesKeptAtTheEnd(readBefore.get(), read.pages.get()));
        EXPECT_EQ(remembered.reusedLines, read.reusedLines);
        keptAtAll += kept;
        keptAsRead += checkKeptAsRead(remembering.pageMap(), remembered.pages.get(), &last, &takenAgain);
        modelsTakenAsTheMaps += !last.empty() && last.modelsGeneration != 0;

        flowtest::DocumentFlow scratch(pagetest::kA4);
        scratch.setText(after.text.get(), d.noteStreams);
        const std::string fromScratch = flowtest::describePages(scratch.flow().pages.get()).toStdString();
        EXPECT_EQ(flowtest::describePages(remembered.pages.get()).toStdString(), fromScratch);
        EXPECT_EQ(flowtest::describePages(read.pages.get()).toStdString(), fromScratch);
        expectTheMapsModels(remembering.pageMap(), remembered.pages.get());
        text = std::move(after);
    }
    EXPECT_GT(keptAtAll, 0u) << "no edit kept pages after it";
    EXPECT_GT(keptAsRead, 0u) << "no flow left pages for the next check to take as read";
    EXPECT_GT(takenAgain, 0u) << "no check took pages as read";
    EXPECT_GT(modelsTakenAsTheMaps, 0u) << "no flow left its models to be taken as the map's";
}

TEST_F(VXSettledPagesReadTest, editsInARowSettleAsIfEveryKeptPageWereReadAgain)
{
    // At one place again and again, before and after it, in both ranges;
    // edits that move every later page an index or renew the later range's
    // models leave nothing that still stands; a flow from scratch leaves its
    // own pages as read.
    settleAlike(twoRanges(41), {
        {Edit::typing, 0.2},      {Edit::typing, 0.2},        {Edit::typing, 0.2},
        {Edit::deletion, 0.2},    {Edit::typing, 0.1},        {Edit::newParagraph, 0.3},
        {Edit::typing, 0.3},      {Edit::fontSize, 0.25},     {Edit::typing, 0.7},
        {Edit::noteAdded, 0.15},  {Edit::typing, 0.15},       {Edit::pageBreak, 0.1},
        {Edit::typing, 0.4},      {Edit::pageBreak, 0.1},     {Edit::typing, 0.4},
        {Edit::laterRangeOnOddPage, 0}, {Edit::typing, 0.2},  {Edit::deletion, 0.8},
        {Edit::typing, 0.3},      {Edit::laterRangeNumbers, 0}, {Edit::typing, 0.3},
        {Edit::laterRangeMargins, 0}, {Edit::typing, 0.3},    {Edit::typing, 0.8},
        {Edit::laterRangeHeader, 0}, {Edit::typing, 0.3},     {Edit::typing, 0.3},
        {Edit::laterRangeStartMoved, 0, 1}, {Edit::typing, 0.3}, {Edit::typing, 0.3},
        {Edit::laterRangeHeader, 0}, {Edit::typing, 0.3},
        {Edit::fromScratch, 0},   {Edit::typing, 0.6},        {Edit::typing, 0.6},
        {Edit::newParagraph, 0.6}, {Edit::typing, 0.05},      {Edit::deletion, 0.6},
    });
}

// A range whose models are made anew while its pages stay at their indices
// (its numbering changed, laid out alike) gives its last page
// a model other than the one the last check read with it: the page must be
// laid out again with the new one, not kept, though the pages after it
// still stand as they were read; so must a page of the range the edit
// itself lies in.
TEST_F(VXSettledPagesReadTest, aRangeWithNewModelsUnderPagesThatStayIsLaidOutAgain)
{
    settleAlike(ofRanges(43, 3), {
        {Edit::typing, 0.1},      {Edit::laterRangeNumbers, 0, 1}, {Edit::typing, 0.1},
        {Edit::laterRangeNumbers, 0, 1}, {Edit::typing, 0.2},     {Edit::typingAndRangeNumbers, 0.5, 1},
        {Edit::typing, 0.5},      {Edit::laterRangeNumbers, 0, 2}, {Edit::typing, 0.4},
        {Edit::laterRangeHeader, 0, 1}, {Edit::typing, 0.1},  {Edit::laterRangeStartMoved, 0, 2},
        {Edit::typing, 0.1},      {Edit::laterRangeNumbersFromItsStart, 0, 1}, {Edit::typing, 0.1},
        {Edit::laterRangeNumbersFromItsStart, 0, 2}, {Edit::typing, 0.4},
    });
}

} // namespace
