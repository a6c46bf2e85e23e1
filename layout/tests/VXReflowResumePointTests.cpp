// A flow after an edit keeps the previous flow's pages before the damage as
// they are (the same objects, their lines untouched) and still comes out as
// a flow from scratch of the edited text; an edit at the top keeps none.

#include "layout/engine/VXReflowResumePoint.h"
#include "layout/pages/VXPageProvider.h"
#include "layout/testing/DocumentFlowTestSupport.h"
#include "layout/testing/GeneratedDocument.h"

#include "layout/testing/PageModelTestSupport.h"
#include "layout/testing/TableFlowTestSupport.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "strikes/lines/VXLineStrike.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include "pf/MutableAttributedString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Many pages of one section: generated paragraphs (keep rules, footnotes),
// a page break now and then, where asked every paragraph keeping its first
// and last lines together (so that pages often take lines back from the
// page before), and one paragraph with a note set at the end of the
// document (which the engine holds from its reference on).
gendoc::Document longDocument(uint32_t seed, int64_t columns, int endNoteParagraph, uint32_t keepLines)
{
    gendoc::Generator random(seed);
    gendoc::Document d = random.document(seed);
    d.sections.clear();
    d.hasFloatingBox = false;
    gendoc::Section section;
    section.columns = columns;
    section.balance = false;
    for (int i = 0; i < 70; ++i) {
        section.paragraphs.push_back(random.paragraph(d));
        if (keepLines) {
            section.paragraphs.back().keepFirst = keepLines;
            section.paragraphs.back().keepLast = keepLines;
        }
        for (gendoc::Note& note : section.paragraphs.back().notes)
            note.note = random.note(d, gendoc::kFootOfColumn);
        if (i == endNoteParagraph)
            section.paragraphs.back().notes.push_back({random.note(d, gendoc::kEndOfDocument), 0});
        if (i % 23 == 22)
            section.paragraphs.back().end = QChar(0x000C);
    }
    d.sections.push_back(std::move(section));
    return d;
}

// The paragraph that starts on or after the page at the fraction of the
// pages.
size_t paragraphOnPage(const gendoc::Text& text, const pf::Array* pages, double fraction)
{
    const uint64_t offset = flowtest::pageAt(pages, uint64_t(double(pages->count() - 1) * fraction))->logicalOffset();
    const auto at = std::lower_bound(text.paragraphStarts.begin(), text.paragraphStarts.end() - 1, offset);
    return std::min(size_t(at - text.paragraphStarts.begin()), text.paragraphStarts.size() - 2);
}

// A word typed in the middle of the paragraph that starts on or after the
// page at the fraction of the pages: the text after it and the edit's
// damage, the whole paragraph.
// Where a case of a table edits: the columns of the document and the
// page, as a fraction of the pages.
struct EditPlace {
    int64_t columns;
    double place;
    int words = 1;   // how many words are typed there
};

struct TypedWord {
    gendoc::Text after;
    VXTextModelDemage damage;
};

TypedWord typeWordOnPage(gendoc::Document& d, const gendoc::Text& text, const pf::Array* pages, double fraction,
                         const QString& word)
{
    const size_t index = paragraphOnPage(text, pages, fraction);
    gendoc::Paragraph& edited = *gendoc::paragraphsOf(d)[index];
    edited.words.insert(edited.words.size() / 2, word);
    gendoc::Text after = gendoc::makeText(d);
    const VXTextModelDemage damage =
        VXTextModelDemageMake(text.paragraphStarts[index], text.paragraphStarts[index + 1],
                              int64_t(after.text->length()) - int64_t(text.text->length()), false);
    return {std::move(after), damage};
}

// The pages of a flow from scratch of the text, described.
std::string pagesFromScratch(const pf::AttributedString* text, const pf::Ref<VXNoteStreamContainer>& noteStreams)
{
    flowtest::DocumentFlow scratch(pagetest::kA4);
    scratch.setText(text, noteStreams);
    return flowtest::describePages(scratch.flow().pages.get()).toStdString();
}

// The pages kept from the start: the same objects at the same indices.
uint64_t pagesKeptFromTheStart(const pf::Array* before, const pf::Array* after)
{
    uint64_t kept = 0;
    while (kept < before->count() && kept < after->count() && before->objectAtIndex(kept) == after->objectAtIndex(kept))
        ++kept;
    return kept;
}

// A long document of two page ranges: the paragraphs from `split` on in a
// later section that begins a range.
gendoc::Document twoRangeDocument(uint32_t seed, int64_t columns, size_t split)
{
    gendoc::Document d = longDocument(seed, columns, -1, 0);
    gendoc::Section later = d.sections.front();
    later.startsRange = true;
    later.paragraphs.erase(later.paragraphs.begin(), later.paragraphs.begin() + ptrdiff_t(split));
    d.sections.front().paragraphs.resize(split);
    // The page-style break that begins the later range on a page of its own.
    d.sections.front().paragraphs.back().end = QChar(0xF501);
    d.sections.push_back(std::move(later));
    return d;
}

// The first page after the first that begins a page range; the page count
// when none does.
uint64_t laterRangeStart(const pf::Array* pages)
{
    for (uint64_t p = 1; p < pages->count(); ++p)
        if (flowtest::pageAt(pages, p)->beginsPageRange())
            return p;
    return pages->count();
}

// Two flows of the same text: one that remembers what its last check read
// of the pages before an edit, one whose map forgets it before every edit's
// flow and so reads every page before the edit again.
struct RememberingAndReading {
    void setText(const pf::AttributedString* text, const pf::Ref<VXNoteStreamContainer>& noteStreams)
    {
        remembering.setText(text, noteStreams);
        reading.setText(text, noteStreams);
    }
    // Both flow the edited text after the edit and must agree: the same
    // pages kept from the pages each had before, the same lines reused, and
    // pages as from scratch. Answers how many pages were kept.
    uint64_t flowEdit(const pf::Array* rememberedBefore, const pf::Array* readBefore, const gendoc::Text& after,
                      const pf::Ref<VXNoteStreamContainer>& noteStreams, const VXTextModelDemage& damage)
    {
        setText(after.text.get(), noteStreams);
        reading.pageMap()->forgetKeptPagesRead();
        const flowtest::FlowResult remembered = remembering.flow(&damage);
        const flowtest::FlowResult read = reading.flow(&damage);
        const uint64_t kept = pagesKeptFromTheStart(rememberedBefore, remembered.pages.get());
        EXPECT_EQ(kept, pagesKeptFromTheStart(readBefore, read.pages.get()));
        EXPECT_EQ(remembered.reusedLines, read.reusedLines);
        const std::string fromScratch = pagesFromScratch(after.text.get(), noteStreams);
        EXPECT_EQ(flowtest::describePages(remembered.pages.get()).toStdString(), fromScratch);
        EXPECT_EQ(flowtest::describePages(read.pages.get()).toStdString(), fromScratch);
        return kept;
    }

    flowtest::DocumentFlow remembering{pagetest::kA4};
    flowtest::DocumentFlow reading{pagetest::kA4};
};

struct EditCase {
    const char* name;
    uint32_t seed;
    int64_t columns;
    double editedPage;   // where the edited paragraph stands, as a fraction of the pages
    int endNoteParagraph;   // -1: none
    uint32_t keepLines;     // first and last lines every paragraph keeps; 0: as generated
    bool keepsPages;
};

class VXReflowResumePointTest : public ::testing::TestWithParam<EditCase> {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    structurestest::TextModelEditDelegate delegate_;
};

TEST_P(VXReflowResumePointTest, anEditKeepsThePagesBeforeItUntouchedAndFlowsAsFromScratch)
{
    const EditCase& c = GetParam();
    gendoc::Document d = longDocument(c.seed, c.columns, c.endNoteParagraph, c.keepLines);
    gendoc::Text text = gendoc::makeText(d);
    flowtest::DocumentFlow flow(pagetest::kA4);
    flow.setText(text.text.get(), d.noteStreams);
    const pf::Ref<pf::Array> before = flow.flow().pages;
    ASSERT_GE(before->count(), 8u) << "the document is too short to show anything";
    std::vector<QString> described;
    for (uint64_t p = 0; p < before->count(); ++p)
        described.push_back(flowtest::describePage(flowtest::pageAt(before.get(), p)));

    const TypedWord edit = typeWordOnPage(d, text, before.get(), c.editedPage, QStringLiteral("inserted"));
    const VXTextModelDemage& damage = edit.damage;
    flow.setText(edit.after.text.get(), d.noteStreams);
    const flowtest::FlowResult again = flow.flow(&damage);
    EXPECT_EQ(flowtest::describePages(again.pages.get()).toStdString(), pagesFromScratch(edit.after.text.get(), d.noteStreams));

    // The kept pages are the first ones, the same objects as before with
    // the same lines and notes, and all of them end before the damage.
    // From the first page not kept to the edited one the pages are laid out
    // again; pages after it may be old ones the flow kept once it settled
    // (they are as from scratch, above).
    const uint64_t kept = pagesKeptFromTheStart(before.get(), again.pages.get());
    for (uint64_t p = kept; p < again.pages->count() && flowtest::pageAt(again.pages.get(), p)->logicalOffset() <= damage.start; ++p)
        EXPECT_EQ(before->indexOfObjectIdenticalTo(again.pages->objectAtIndex(p)), pf::NotFound) << "page " << p;
    for (uint64_t p = 0; p < kept; ++p) {
        EXPECT_EQ(flowtest::describePage(flowtest::pageAt(again.pages.get(), p)), described[p]) << "page " << p;
        EXPECT_LE(flowtest::pageAt(again.pages.get(), p)->logicalEnd(), damage.start) << "page " << p;
    }
    if (c.keepsPages)
        EXPECT_GT(kept, 0u);
    else
        EXPECT_EQ(kept, 0u);
    // A note waiting for the end is taken up with the pages before the
    // edit: pages after its reference are kept too.
    if (c.endNoteParagraph >= 0 && kept > 0)
        EXPECT_GT(flowtest::pageAt(again.pages.get(), kept - 1)->logicalEnd(), text.paragraphStarts[size_t(c.endNoteParagraph)])
            << "no page after the reference of a note that waits for the end was kept";
}

// Paragraphs of one-letter lines at a pitch of 17 points on A4 with margins
// of 72 (41 lines a page), each with the given keep-first and keep-last
// counts (0: none).
struct PitchedParagraph {
    uint64_t lines;
    uint32_t keepFirstAndLast = 0;
};

pf::Ref<pf::MutableAttributedString> pitchedText(const std::vector<PitchedParagraph>& paragraphs)
{
    auto text = pf::MutableAttributedString::create();
    for (const PitchedParagraph& p : paragraphs) {
        auto attributes = pagetest::rangeAttributes(pagetest::StyleSpec{.top = 72, .bottom = 72, .outer = 72, .inner = 72});
        attributes->addEntriesFromDictionary(linetest::paragraphAttributes({}).get());
        auto* style = pf::as<VXParagraphStyle>(attributes->objectForKey(xml_paragraph_style));
        style->setAttributeForKey(VXLineSpacing::initWithMethodNumber(1, 17).get(), xml_line_spacing);
        if (p.keepFirstAndLast) {
            attributes->setObjectForKey(pf::num(1), xml_keep_lines_together);
            attributes->setObjectForKey(pf::num(1), xml_keep_line_together_type);
            attributes->setObjectForKey(pf::num(int32_t(p.keepFirstAndLast)), xml_keep_first_lines_count);
            attributes->setObjectForKey(pf::num(int32_t(p.keepFirstAndLast)), xml_keep_last_lines_count);
        }
        attributes->setObjectForKey(pf::Ref<pf::Object>(VXSectionStyle::defaultSectionStyle()), kSectionStyleKey);
        for (uint64_t i = 0; i < p.lines; ++i)
            text->appendAttributedString(
                pf::AttributedString::create(QStringLiteral("a") + QChar(i + 1 < p.lines ? 0x2028 : u'\r'), attributes).get());
    }
    return text;
}

// The second page takes lines back from the first (a paragraph keeping its
// first and last 2 lines would leave one line on the second page, so it
// moves whole): the first page changed after the second began, so the flow
// may not take up there, and keeps nothing when the edit is on the third
// page.
TEST_F(VXReflowResumePointTest, aPageThatTookLinesBackFromThePageBeforeIsNotTakenUpAtItsStart)
{
    const std::vector<PitchedParagraph> paragraphs = {{39}, {3, 2}, {41}, {10}};
    auto text = pitchedText(paragraphs);
    gendoc::Document d = gendoc::generate(1);
    flowtest::DocumentFlow flow(pagetest::kA4);
    flow.setText(text.get(), d.noteStreams);
    const pf::Ref<pf::Array> before = flow.flow().pages;
    ASSERT_EQ(before->count(), 3u);
    ASSERT_EQ(flowtest::pageAt(before.get(), 0)->logicalLength(), 39u * 2) << "the kept paragraph went to the second page";

    const uint64_t edited = (39 + 3 + 41) * 2;   // the last paragraph, on the third page
    text->replaceCharactersInRangeWithString(pf::Range{edited, 0}, QStringLiteral("a\u2028"));
    flow.setText(text.get(), d.noteStreams);
    const VXTextModelDemage damage = VXTextModelDemageMake(edited, edited + 20, 2, false);
    const pf::Ref<pf::Array> again = flow.flow(&damage).pages;
    EXPECT_NE(again->objectAtIndex(0), before->objectAtIndex(0));
    EXPECT_EQ(flowtest::describePages(again.get()).toStdString(), pagesFromScratch(text.get(), d.noteStreams));
}

// Text after a table goes on in the table's paragraph, whose keep options
// the engine read at the table's first line (a table line asks for none),
// so nothing is kept with the next paragraph though the text after the
// table asks for it. Page 1: paragraphs of 5 and 31 lines, a
// table of 3 rows of 20 points and one line asking to be kept with the next
// paragraph (689 of 698 points); the next paragraph begins page 2. An edit
// on page 3 takes the flow up at page 2 with the count the engine had, so
// its first line does not pull the table and the paragraph before it from
// the kept page 1.
TEST_F(VXReflowResumePointTest, aPageAfterTextThatFollowsATableIsTakenUpWithTheEnginesKeepCount)
{
    auto keptWithNext = tableflowtest::bodyAttributes();
    keptWithNext->setObjectForKey(pf::num(1), xml_keep_next_lines_count);
    auto text = pf::MutableAttributedString::create();
    for (int lines : {5, 31})
        text->appendAttributedString(
            pf::AttributedString::create(QString(QStringLiteral("a\u2028")).repeated(lines - 1) + QStringLiteral("a\r"),
                                         tableflowtest::bodyAttributes())
                .get());
    text->appendAttributedString(VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
                                     tableflowtest::makeRowGroups({.rows = 3, .headerRows = 0}), keptWithNext.get())
                                     .get());
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("After\r"), keptWithNext).get());
    const uint64_t next = text->length();
    text->appendAttributedString(
        pf::AttributedString::create(QString(QStringLiteral("b\u2028")).repeated(44) + QStringLiteral("b\r"),
                                     tableflowtest::bodyAttributes())
            .get());
    const uint64_t edited = text->length();   // on page 3
    text->appendAttributedString(pf::AttributedString::create(QStringLiteral("c\r"), tableflowtest::bodyAttributes()).get());

    tableflowtest::TableFlowRun run;
    const pf::Ref<pf::Array> before = run.flow(text.get());
    ASSERT_EQ(before->count(), 3u);
    ASSERT_EQ(flowtest::pageAt(before.get(), 1)->logicalOffset(), next) << "the text after the table left page 1";
    const QString firstPage = flowtest::describePage(flowtest::pageAt(before.get(), 0));

    text->replaceCharactersInRangeWithString(pf::Range{edited, 0}, QStringLiteral("c"));
    const pf::Ref<pf::Array> again = run.flow(text.get(), VXTextModelDemageMake(edited, edited + 2, 1, false));
    ASSERT_EQ(again->count(), 3u);
    EXPECT_EQ(again->objectAtIndex(0), before->objectAtIndex(0)) << "page 1 was not kept";
    EXPECT_EQ(flowtest::describePage(flowtest::pageAt(again.get(), 0)), firstPage);

    tableflowtest::TableFlowRun scratch;
    EXPECT_EQ(flowtest::describePages(again.get()).toStdString(),
              flowtest::describePages(scratch.flow(text.get()).get()).toStdString());
}

// Edits in a row, at one place again and again and elsewhere, before and
// after a page range begun in the middle, take the text up as a check that
// reads every page before its edit does: the same pages kept, the same lines
// reused, pages as from scratch. The second flow's map forgets what each
// check read before the next; a flow from scratch between them (every page
// a new object, some perhaps where old ones stood) leaves nothing to take.
TEST_F(VXReflowResumePointTest, editsInARowTakeUpAsIfEveryPageBeforeWereReadAgain)
{
    gendoc::Document d = twoRangeDocument(21, 1, 35);
    gendoc::Text text = gendoc::makeText(d);
    RememberingAndReading flows;
    flowtest::DocumentFlow& remembering = flows.remembering;
    flowtest::DocumentFlow& reading = flows.reading;
    flows.setText(text.text.get(), d.noteStreams);
    remembering.flow();
    reading.flow();
    ASSERT_GE(remembering.pages()->count(), 12u) << "the document is too short to show anything";
    ASSERT_LT(laterRangeStart(remembering.pages()), remembering.pages()->count()) << "no later page range begins";

    // Where each edit stands, as a fraction of the pages; a negative one
    // flows the text from scratch.
    const double places[] = {0.3, 0.3, 0.3, 0.25, 0.3, 0.8, 0.8, 0.8, -1, 0.8, 0.8, 0.1, 0.6, 0.95, 0.95, 0.4};
    uint64_t keptAtAll = 0;
    for (const double place : places) {
        SCOPED_TRACE(place);
        if (place < 0) {
            remembering.flow();
            reading.flow();
            continue;
        }
        TypedWord edit = typeWordOnPage(d, text, remembering.pages(), place, QStringLiteral("typed"));
        const pf::Ref<const pf::Array> rememberedBefore(remembering.pages());
        const pf::Ref<const pf::Array> readBefore(reading.pages());
        keptAtAll += flows.flowEdit(rememberedBefore.get(), readBefore.get(), edit.after, d.noteStreams, edit.damage);
        text = std::move(edit.after);
    }
    EXPECT_GT(keptAtAll, 0u) << "no edit kept pages";
    // The last edit kept pages before it; the next check may take some as read.
    EXPECT_GT(remembering.pageMap()->takeKeptPagesRead().size(), 0u);
}

// The long document cut into sections of ten paragraphs, each begun on the
// page the one before ends on, so that many pages begin a section and the
// pages before an edit end in one begun on another page; where asked, the
// fourth begins a page range.
gendoc::Document sectionedDocument(uint32_t seed, bool withRange)
{
    gendoc::Document d = longDocument(seed, 1, -1, 0);
    const gendoc::Section whole = std::move(d.sections.front());
    d.sections.clear();
    for (size_t first = 0; first < whole.paragraphs.size(); first += 10) {
        gendoc::Section section = whole;
        section.startOn = 0;
        section.startsRange = withRange && d.sections.size() == 3;
        section.paragraphs.assign(whole.paragraphs.begin() + ptrdiff_t(first),
                                  whole.paragraphs.begin() + ptrdiff_t(std::min(first + 10, whole.paragraphs.size())));
        if (!d.sections.empty())
            d.sections.back().paragraphs.back().end = QChar(section.startsRange ? 0xF501 : 0xF502);
        d.sections.push_back(std::move(section));
    }
    return d;
}

// The resume check on the flow's pages, as the next flow would make it.
VXReflowResumePoint checkOfNextFlow(const flowtest::DocumentFlow& flow, const pf::AttributedString* text,
                                    const VXTextModelDemage& damage)
{
    const pf::Ref<VXLineCache> cache = VXTarsinFlowLayout::sharedInstance()->makeLineCache(flow.pages(), damage, nullptr);
    const auto provider =
        VXPageProvider::initWithDocumentTextPageMapXrefResolverEditableHooterStringEditableHooterPageIndexEditableHooterIsHeaderEditableHooterHeightFloatingElementOverride(
            text, flow.pageMap(), nullptr, nullptr, 0, false, 0, nullptr);
    return VXReflowResumePoint::find(*dynamic_cast<VXLineCacheImp*>(cache.get()), *provider);
}

// What the engine takes of a check, compared field by field.
void expectSameCheck(const VXReflowResumePoint& remembered, const VXReflowResumePoint& read)
{
    EXPECT_EQ(remembered.kind, read.kind);
    EXPECT_EQ(remembered.offset, read.offset);
    EXPECT_EQ(remembered.lastLine, read.lastLine);
    EXPECT_EQ(remembered.snapshot, read.snapshot);
    EXPECT_EQ(remembered.kept.oldPages, read.kept.oldPages);
    EXPECT_EQ(remembered.kept.oldIndex, read.kept.oldIndex);
    EXPECT_EQ(remembered.kept.count, read.kept.count);
    EXPECT_EQ(remembered.keptRangeStarts, read.keptRangeStarts);
    EXPECT_EQ(remembered.keptLineCount, read.keptLineCount);
    EXPECT_EQ(remembered.keptPagesHaveNotes, read.keptPagesHaveNotes);
    EXPECT_EQ(remembered.keptLastSectionStart, read.keptLastSectionStart);
}

// Before every edit of a row, the check that takes the pages an earlier one
// read (as it stands on the map) tells the engine what the check that reads
// every page before the edit tells, the last band of the kept pages that
// begins a section included, which is the one a walk back over them finds.
// Edits move back and forth: before the pages read, among them, after
// them, and in another section or range than the last.
TEST_F(VXReflowResumePointTest, aCheckTakingPagesAsReadTellsWhatOneReadingThemAllTells)
{
    for (const bool ranges : {false, true}) {
        SCOPED_TRACE(ranges ? "a later page range" : "one page range");
        gendoc::Document d = sectionedDocument(23, ranges);
        gendoc::Text text = gendoc::makeText(d);
        flowtest::DocumentFlow flow(pagetest::kA4);
        flow.setText(text.text.get(), d.noteStreams);
        flow.flow();
        ASSERT_GE(flow.pages()->count(), 12u) << "the document is too short to show anything";
        uint64_t taken = 0, sectionsFound = 0;
        for (const double place : {0.8, 0.85, 0.3, 0.9, 0.5, 0.55, 0.2, 0.95, 0.6}) {
            SCOPED_TRACE(place);
            TypedWord edit = typeWordOnPage(d, text, flow.pages(), place, QStringLiteral("typed"));
            const VXKeptPagesRead record = flow.pageMap()->takeKeptPagesRead();
            taken += record.size() > 0;
            flow.pageMap()->keepKeptPagesRead(record);
            const VXReflowResumePoint remembered = checkOfNextFlow(flow, edit.after.text.get(), edit.damage);
            flow.pageMap()->forgetKeptPagesRead();
            const VXReflowResumePoint read = checkOfNextFlow(flow, edit.after.text.get(), edit.damage);
            expectSameCheck(remembered, read);
            const VXPlannedFlachta* walkedBack = nullptr;
            for (uint64_t page = read.kept.size(); page > 0 && !walkedBack; --page)
                walkedBack = read.kept[page - 1]->keptLastSectionStart();
            EXPECT_EQ(read.keptLastSectionStart, walkedBack);
            sectionsFound += walkedBack && walkedBack != flowtest::pageAt(flow.pages(), 0)->flachtaAtIndex(0);
            // The flow goes on from the record as it stood.
            flow.pageMap()->keepKeptPagesRead(record);
            flow.setText(edit.after.text.get(), d.noteStreams);
            flow.flow(&edit.damage);
            text = std::move(edit.after);
        }
        EXPECT_GT(taken, 4u) << "few checks had pages to take as read";
        EXPECT_GT(sectionsFound, 4u) << "few checks kept pages after the first section";
    }
}

// A note for the end of the document stands on a middle page: checks in a
// row that take the pages before as read tell what a check reading them
// all tells, and an edit after the reference keeps pages past the one the
// reference stands on (the note waiting is taken up with them).
TEST_F(VXReflowResumePointTest, checksTakingPagesAsReadKeepPagesPastANoteForTheEnd)
{
    gendoc::Document d = longDocument(31, 1, 35, 0);
    gendoc::Text text = gendoc::makeText(d);
    flowtest::DocumentFlow flow(pagetest::kA4);
    flow.setText(text.text.get(), d.noteStreams);
    flow.flow();
    ASSERT_GE(flow.pages()->count(), 12u) << "the document is too short to show anything";
    uint64_t taken = 0, pastTheReference = 0;
    for (const double place : {0.85, 0.9, 0.8, 0.95, 0.2, 0.88, 0.92}) {
        SCOPED_TRACE(place);
        // The page of the reference's paragraph, as laid out now.
        const uint64_t reference = text.paragraphStarts[35];
        uint64_t referencePage = 0;
        while (referencePage + 1 < flow.pages()->count()
               && flowtest::pageAt(flow.pages(), referencePage + 1)->logicalOffset() <= reference)
            ++referencePage;
        TypedWord edit = typeWordOnPage(d, text, flow.pages(), place, QStringLiteral("typed"));
        const VXKeptPagesRead record = flow.pageMap()->takeKeptPagesRead();
        taken += record.size() > 0;
        flow.pageMap()->keepKeptPagesRead(record);
        const VXReflowResumePoint remembered = checkOfNextFlow(flow, edit.after.text.get(), edit.damage);
        flow.pageMap()->forgetKeptPagesRead();
        const VXReflowResumePoint read = checkOfNextFlow(flow, edit.after.text.get(), edit.damage);
        expectSameCheck(remembered, read);
        pastTheReference += place > 0.5 && remembered.kept.count > referencePage + 1;
        flow.pageMap()->keepKeptPagesRead(record);
        flow.setText(edit.after.text.get(), d.noteStreams);
        flow.flow(&edit.damage);
        text = std::move(edit.after);
    }
    EXPECT_GT(taken, 2u) << "few checks had pages to take as read";
    EXPECT_GT(pastTheReference, 2u) << "few checks after the reference kept pages past it";
}

// The map's first range made again and walked anew, as another walk of
// the map than a flow of these pages would leave it: the same paper, every
// model a new one.
void walkFirstRangeAnew(VXPageMapImp* map, const pf::AttributedString* text, uint64_t pages)
{
    map->setPaperSizeBindingDirection(pagetest::kLetter, VXParagraphDirection::leftToRight());
    map->setPaperSizeBindingDirection(pagetest::kA4, VXParagraphDirection::leftToRight());
    map->startPageIteration();
    map->startNewPageRangeAtAttributes(0, text->attributesAtIndex(0, nullptr));
    for (uint64_t i = 0; i < pages; ++i)
        map->getNextPage(nullptr);
    map->stopPageIteration(text->length());
}

// The pages an earlier check read stand unchanged before the edit, but the
// map's models for them do not: the next check does not take those pages
// as holding the map's models, and comes out as a check that reads every
// page again. The second edit stands among the pages the first read,
// before and after a later range.
TEST_F(VXReflowResumePointTest, pagesReadBeforeAreNotTakenOnceTheMapsModelsChanged)
{
    for (const auto& [place, secondPlace] : {std::pair{0.3, 0.15}, std::pair{0.8, 0.3}}) {
        SCOPED_TRACE(testing::Message() << "edits at " << place << " and " << secondPlace);
        gendoc::Document d = twoRangeDocument(21, 1, 35);
        gendoc::Text text = gendoc::makeText(d);
        RememberingAndReading flows;
        flowtest::DocumentFlow& remembering = flows.remembering;
        flowtest::DocumentFlow& reading = flows.reading;
        flows.setText(text.text.get(), d.noteStreams);
        remembering.flow();
        reading.flow();
        ASSERT_GE(remembering.pages()->count(), 12u) << "the document is too short to show anything";
        TypedWord first = typeWordOnPage(d, text, remembering.pages(), place, QStringLiteral("typed"));
        ASSERT_GT(flows.flowEdit(pf::Ref<const pf::Array>(remembering.pages()).get(),
                                 pf::Ref<const pf::Array>(reading.pages()).get(), first.after, d.noteStreams, first.damage),
                  0u);
        text = std::move(first.after);
        VXKeptPagesRead left = remembering.pageMap()->takeKeptPagesRead();
        ASSERT_GT(left.size(), 0u) << "the edit left nothing to take as read";
        remembering.pageMap()->keepKeptPagesRead(std::move(left));

        walkFirstRangeAnew(remembering.pageMap(), text.text.get(), remembering.pages()->count());
        walkFirstRangeAnew(reading.pageMap(), text.text.get(), reading.pages()->count());
        const TypedWord second = typeWordOnPage(d, text, remembering.pages(), secondPlace, QStringLiteral("again"));
        const pf::Ref<const pf::Array> rememberedBefore(remembering.pages());
        const pf::Ref<const pf::Array> readBefore(reading.pages());
        flows.flowEdit(rememberedBefore.get(), readBefore.get(), second.after, d.noteStreams, second.damage);
    }
}

// A flow from the start leaves what the next check would read of its own
// pages, short of the last ones and of a later page range's first page; the
// first edit after it takes the text up exactly as a check that reads every
// page before the edit: the same pages kept, the same lines reused, pages as
// from scratch. Edits early, in the middle and late, before and after the
// range, in one and two columns, and one before the range long enough to
// move the page the range begins on.
TEST_F(VXReflowResumePointTest, firstEditAfterAFlowFromTheStartTakesItsPagesAsRead)
{
    for (const EditPlace c : {EditPlace{1, 0.15}, EditPlace{1, 0.45}, EditPlace{1, 0.7}, EditPlace{1, 0.95},
                              EditPlace{2, 0.3}, EditPlace{2, 0.9}, EditPlace{1, 0.45, 400}}) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, edit at " << c.place << ", " << c.words << " words");
        gendoc::Document d = twoRangeDocument(31, c.columns, 40);
        gendoc::Text text = gendoc::makeText(d);
        RememberingAndReading flows;
        flowtest::DocumentFlow& remembering = flows.remembering;
        flows.setText(text.text.get(), d.noteStreams);
        const pf::Ref<const pf::Array> rememberedBefore(remembering.flow().pages);
        const pf::Ref<const pf::Array> readBefore(flows.reading.flow().pages);
        ASSERT_GE(rememberedBefore->count(), 12u) << "the document is too short to show anything";
        const uint64_t rangeStart = laterRangeStart(rememberedBefore.get());
        ASSERT_LT(rangeStart, rememberedBefore->count()) << "no later page range begins";

        VXKeptPagesRead left = remembering.pageMap()->takeKeptPagesRead();
        EXPECT_GT(left.size(), 0u) << "the flow from the start left nothing to take as read";
        EXPECT_LE(left.size(), rememberedBefore->count() - 3);
        for (uint64_t i = 0; i < left.size(); ++i) {
            ASSERT_EQ(left.objects[i], rememberedBefore->objectAtIndex(i)) << "entry " << i << " is no page of the flow";
            EXPECT_FALSE(i > 0 && flowtest::pageAt(rememberedBefore.get(), i)->beginsPageRange()) << "entry " << i;
        }
        remembering.pageMap()->keepKeptPagesRead(std::move(left));

        const QString typed = QString(QStringLiteral("typed ")).repeated(c.words - 1) + QStringLiteral("typed");
        const TypedWord edit = typeWordOnPage(d, text, rememberedBefore.get(), c.place, typed);
        flows.flowEdit(rememberedBefore.get(), readBefore.get(), edit.after, d.noteStreams, edit.damage);
        if (c.words > 1) {
            EXPECT_GT(laterRangeStart(remembering.pages()), rangeStart) << "the edit did not move the range's first page";
        }
    }
}

// A page left as read is taken only while the map hands out the model it
// holds at its index. The map makes its ranges and page models again when
// the paper changes (here to another and back, so the pages come out as
// before): after that, the first edit after a flow from the start leaves
// every page holding the map's model for its index, none an old one, and
// flows as from scratch. Edits early and late, before and after the later
// range.
TEST_F(VXReflowResumePointTest, pagesLeftAsReadAreNotTakenOnceTheMapsModelsAreMadeAgain)
{
    for (const double place : {0.2, 0.45, 0.9}) {
        SCOPED_TRACE(testing::Message() << "edit at " << place);
        gendoc::Document d = twoRangeDocument(31, 1, 40);
        gendoc::Text text = gendoc::makeText(d);
        flowtest::DocumentFlow flow(pagetest::kA4);
        flow.setText(text.text.get(), d.noteStreams);
        const pf::Ref<const pf::Array> before(flow.flow().pages);
        ASSERT_GE(before->count(), 12u) << "the document is too short to show anything";
        VXKeptPagesRead left = flow.pageMap()->takeKeptPagesRead();
        ASSERT_GT(left.size(), 0u) << "the flow from the start left nothing to take as read";
        flow.pageMap()->keepKeptPagesRead(std::move(left));

        flow.pageMap()->setPaperSizeBindingDirection(pagetest::kLetter, VXParagraphDirection::leftToRight());
        flow.pageMap()->setPaperSizeBindingDirection(pagetest::kA4, VXParagraphDirection::leftToRight());
        const TypedWord edit = typeWordOnPage(d, text, before.get(), place, QStringLiteral("typed"));
        flow.setText(edit.after.text.get(), d.noteStreams);
        const flowtest::FlowResult again = flow.flow(&edit.damage);
        for (uint64_t p = 0; p < again.pages->count(); ++p)
            EXPECT_EQ(flowtest::pageAt(again.pages.get(), p)->pageModel(), flow.pageMap()->pageModelForPageIndex(p))
                << "page " << p << " holds a model the map no longer has";
        EXPECT_EQ(flowtest::describePages(again.pages.get()).toStdString(),
                  pagesFromScratch(edit.after.text.get(), d.noteStreams));
    }
}

// Lines of the pages, main text, whose children are in use though they
// could be frozen, left out those in `madeNow`; each is frozen as it is
// counted. A line of a bookmark or a heading's label stays in use for
// good, and fails to freeze here as it does anywhere.
uint64_t linesLeftInUse(const pf::Array* pages, const std::set<const VXLineStrike*>& madeNow = {})
{
    uint64_t inUse = 0;
    for (uint64_t p = 0; p < pages->count(); ++p)
        for (const VXPlannedColumn* column : flowtest::columnsOf(flowtest::pageAt(pages, p)))
            for (VXLineStrike* line : flowtest::mainLinesOf(column))
                inUse += !madeNow.count(line) && !line->childrenAreFrozen() && line->freezeChildren();
    return inUse;
}

std::set<const VXLineStrike*> mainLinesOfPages(const pf::Array* pages)
{
    std::set<const VXLineStrike*> lines;
    for (uint64_t p = 0; p < pages->count(); ++p)
        for (const VXPlannedColumn* column : flowtest::columnsOf(flowtest::pageAt(pages, p)))
            for (VXLineStrike* line : flowtest::mainLinesOf(column))
                lines.insert(line);
    return lines;
}

// A flow from the start leaves its lines out of use, its last ones too, as
// an edit's flow leaves the lines it did not make; the first edit after it
// then makes none of them again, leaves none in use but its own lines and
// flows as from scratch. Edits early, in the middle and on the last page,
// before and after a later page range, in one and two columns.
TEST_F(VXReflowResumePointTest, aFlowFromTheStartLeavesItsLastLinesFrozenForTheFirstEdit)
{
    for (const EditPlace c : {EditPlace{1, 0.1}, EditPlace{1, 0.45}, EditPlace{1, 0.7}, EditPlace{1, 1.0},
                              EditPlace{2, 0.45}, EditPlace{2, 1.0}}) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, edit at " << c.place);
        gendoc::Document d = twoRangeDocument(41, c.columns, 40);
        gendoc::Text text = gendoc::makeText(d);
        flowtest::DocumentFlow flow(pagetest::kA4);
        flow.setText(text.text.get(), d.noteStreams);
        const pf::Ref<const pf::Array> before(flow.flow().pages);
        ASSERT_GE(before->count(), 12u) << "the document is too short to show anything";
        EXPECT_EQ(linesLeftInUse(before.get()), 0u) << "the flow from the start left lines in use";

        const TypedWord typed = typeWordOnPage(d, text, before.get(), c.place, QStringLiteral("typed"));
        flow.setText(typed.after.text.get(), d.noteStreams);
        const uint64_t thawsBefore = VXContainerStrike::thawCount();
        const flowtest::FlowResult edit = flow.flow(&typed.damage);
        EXPECT_EQ(VXContainerStrike::thawCount(), thawsBefore) << "the edit made frozen lines again";
        EXPECT_GT(edit.reusedLines, 0u);
        std::set<const VXLineStrike*> madeNow = mainLinesOfPages(edit.pages.get());
        for (const VXLineStrike* old : mainLinesOfPages(before.get()))
            madeNow.erase(old);
        EXPECT_EQ(linesLeftInUse(edit.pages.get(), madeNow), 0u) << "lines of the flow from the start are still in use";

        EXPECT_EQ(flowtest::describePages(edit.pages.get()).toStdString(),
                  pagesFromScratch(typed.after.text.get(), d.noteStreams));
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, VXReflowResumePointTest,
                         ::testing::Values(EditCase{"latePage", 11, 1, 0.8, -1, 0, true},
                                           EditCase{"latePageOfTwoColumns", 12, 2, 0.8, -1, 0, true},
                                           EditCase{"middlePage", 13, 1, 0.5, -1, 0, true},
                                           EditCase{"keptLinesEverywhere", 16, 1, 0.8, -1, 3, true},
                                           EditCase{"keptLinesInTwoColumns", 17, 2, 0.7, -1, 3, true},
                                           EditCase{"afterANoteForTheEnd", 15, 1, 0.9, 40, 0, true},
                                           EditCase{"firstPage", 14, 1, 0, -1, 0, false}),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

} // namespace
