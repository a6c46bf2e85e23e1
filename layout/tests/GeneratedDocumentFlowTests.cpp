// Generated documents flowed on the real engine (layout/testing/
// GeneratedDocument.h): what must hold of any flow, and of any flow again
// after an edit. Each seed makes the same document every time; a failure
// names its seed, and TARSIN_FLOW_SEED=<n> runs that seed alone.

#include "layout/testing/DocumentFlowTestSupport.h"
#include "layout/testing/GeneratedDocument.h"

#include "foundation/testing/LogCapture.h"
#include "layout/lines/VXLineProviderImp.h"
#include "layout/notes/VXNoteLayoutImp.h"
#include "layout/notes/VXNoteReference.h"
#include "layout/notes/VXPlannedNoteFrame.h"
#include "layout/wrap/VXWrapZone.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/testing/TextModelTestSupport.h"
#include "strikes/makers/VXStrikeInlineGlypherMaker.h"
#include "attributes/styles/set/VXBibliographySetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr uint32_t kSeeds = 200;

// The seeds from `first` on, every `step`th; TARSIN_FLOW_SEED names one
// seed to run alone.
std::vector<uint32_t> seedsToRun(uint32_t first = 0, uint32_t step = 1)
{
    if (const char* one = std::getenv("TARSIN_FLOW_SEED")) {
        const auto seed = uint32_t(std::strtoul(one, nullptr, 10));
        return seed % step == first ? std::vector<uint32_t>{seed} : std::vector<uint32_t>{};
    }
    std::vector<uint32_t> seeds;
    for (uint32_t s = first; s < kSeeds; s += step)
        seeds.push_back(s);
    return seeds;
}

std::string traceOf(uint32_t seed)
{
    return "seed " + std::to_string(seed) + " (replay: TARSIN_FLOW_SEED=" + std::to_string(seed) + ")";
}

// Anything the engine logged about text or notes it had to leave out, or
// about giving up for lack of progress.
QStringList engineComplaints(const LogCapture& log)
{
    QStringList out;
    for (const QString& line : log.lines())
        if (line.contains(QLatin1String("VXNewLayoutEngine")))
            out << line;
    return out;
}

class GeneratedDocumentFlowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { linetest::startUp(); }
    void SetUp() override { VXEditGlobalDelegateManager::setDelegate(&delegate_); }
    void TearDown() override { VXEditGlobalDelegateManager::setDelegate(nullptr); }

    static flowtest::FlowResult flowFromScratch(const gendoc::Document& d, const gendoc::Text& text)
    {
        flowtest::DocumentFlow flow(pagetest::kA4);
        flow.setText(text.text.get(), d.noteStreams);
        return flow.flow();
    }

    structurestest::TextModelEditDelegate delegate_;
};

// Every character of the main text stands on exactly one page, in order,
// each column's lines following each other without a gap; no column is
// filled below its bottom.
void expectWholeTextInOrderWithinColumns(const pf::Array* pages, uint64_t length)
{
    uint64_t offset = 0;
    for (uint64_t p = 0; p < pages->count(); ++p) {
        const VXPlannedPageImp* page = flowtest::pageAt(pages, p);
        EXPECT_EQ(page->logicalOffset(), offset) << "page " << p;
        for (const VXPlannedColumn* column : flowtest::columnsOf(page)) {
            if (!column->mainFrameLines())
                continue;
            EXPECT_EQ(column->logicalOffset(), offset) << "page " << p;
            for (const VXLineStrike* line : flowtest::mainLinesOf(column))
                offset += line->logicalLength();
            EXPECT_EQ(column->logicalOffset() + column->logicalLength(), offset) << "page " << p;
            const VXColumnStatus status = column->columnStatus();
            EXPECT_LE(status.fAdvance, status.fHeight + 0.01) << "page " << p << " column @" << column->logicalOffset();
        }
    }
    EXPECT_EQ(offset, length);
}

// A note set at the foot of its reference's column or below its text
// starts in that column; every referenced note is set somewhere.
void expectNotesStartInTheirReferencesColumns(const pf::Array* pages)
{
    std::map<uint64_t, size_t> firstColumnOfNote;
    std::map<uint64_t, std::pair<size_t, int32_t>> referenceColumn;   // note id: column, note place
    size_t columnIndex = 0;
    for (uint64_t p = 0; p < pages->count(); ++p)
        for (const VXPlannedColumn* column : flowtest::columnsOf(flowtest::pageAt(pages, p))) {
            for (const VXPlannedNoteFrame* frame : flowtest::noteFramesOf(column)) {
                if (frame->note())
                    firstColumnOfNote.emplace(frame->note()->runtimeID(), columnIndex);
            }
            for (const VXLineStrike* line : flowtest::mainLinesOf(column)) {
                pf::Array* references = line->lineNotes();
                for (uint64_t r = 0; references && r < references->count(); ++r)
                    if (VXNote* note = VXNoteOfReference(references->objectAtIndex(r)))
                        referenceColumn.emplace(note->runtimeID(), std::pair{columnIndex, note->stream()->notePosition()});
            }
            ++columnIndex;
        }
    for (const auto& [id, where] : referenceColumn) {
        const auto first = firstColumnOfNote.find(id);
        ASSERT_NE(first, firstColumnOfNote.end()) << "note " << id << " of place " << where.second << " is set nowhere";
        if (where.second == gendoc::kFootOfColumn || where.second == gendoc::kBelowText) {
            EXPECT_EQ(first->second, where.first) << "note " << id << " does not start in its reference's column";
        }
    }
}

// A page holds lines or notes, or it is a blank page put before a section
// or page range that must start on an odd or even page, whose number it
// then has.
void expectNoEmptyPageButTheBlankOnesAskedFor(const pf::Array* pages, const gendoc::Text& text)
{
    for (uint64_t p = 0; p < pages->count(); ++p) {
        const VXPlannedPageImp* page = flowtest::pageAt(pages, p);
        if (page->isBlank()) {
            ASSERT_LT(p + 1, pages->count()) << "a blank page ends the document";
            const VXPlannedPageImp* next = flowtest::pageAt(pages, p + 1);
            const auto sided = std::find_if(text.sidedStarts.begin(), text.sidedStarts.end(),
                                            [&](const auto& s) { return s.first == next->logicalOffset(); });
            ASSERT_NE(sided, text.sidedStarts.end()) << "blank page " << p << " comes before no sided start";
            EXPECT_EQ(next->pageNumber() % 2, sided->second == 1 ? 1 : 0) << "page " << p + 1 << " is on the wrong side";
            continue;
        }
        bool holdsSomething = false;
        for (const VXPlannedColumn* column : flowtest::columnsOf(page))
            holdsSomething |= !flowtest::mainLinesOf(column).empty() || !flowtest::noteFramesOf(column).empty();
        EXPECT_TRUE(holdsSomething) << "page " << p << " is empty";
    }
}

TEST_F(GeneratedDocumentFlowTest, everyFlowHoldsTheWholeTextInItsColumnsAndComesOutTheSameTwice)
{
    for (uint32_t seed : seedsToRun()) {
        SCOPED_TRACE(traceOf(seed));
        LogCapture log;
        const gendoc::Document d = gendoc::generate(seed);
        const gendoc::Text text = gendoc::makeText(d);
        const flowtest::FlowResult first = flowFromScratch(d, text);
        ASSERT_GT(first.pages->count(), 0u);
        expectWholeTextInOrderWithinColumns(first.pages.get(), text.text->length());
        expectNotesStartInTheirReferencesColumns(first.pages.get());
        expectNoEmptyPageButTheBlankOnesAskedFor(first.pages.get(), text);
        EXPECT_EQ(engineComplaints(log).join(QLatin1Char('\n')).toStdString(), "");

        const flowtest::FlowResult second = flowFromScratch(d, text);
        ASSERT_EQ(flowtest::describePages(second.pages.get()).toStdString(),
                  flowtest::describePages(first.pages.get()).toStdString());
        if (HasFailure())
            break;   // one seed's failures are enough to read
    }
}

// ---------------------------------------------------------------- edits

// Four edits a seed keep the test within a minute under the sanitizers;
// TARSIN_FLOW_EDITS=<n> asks for more.
int editsPerSeed()
{
    const char* asked = std::getenv("TARSIN_FLOW_EDITS");
    return asked ? std::atoi(asked) : 4;
}

// The kinds of edit a script draws from.
struct EditKinds {
    bool pageBreaks = false;
    bool paragraphsAdded = false;
};

// One random edit of one paragraph: a word typed or deleted, the
// paragraph's size, direction or keep rule changed, a note added, a row
// added to its table (the next paragraph's with a table, else a word
// typed), or, when asked, a page break put at its end or taken out (every
// later page moves by one) or a new paragraph put before it.
struct ParagraphEdit {
    size_t index;   // the paragraph edited (before the edit)
    size_t after;   // the first paragraph after the edited text (after the edit)
};
ParagraphEdit editParagraph(gendoc::Document& d, gendoc::Generator& random, EditKinds kinds = {})
{
    std::vector<gendoc::Paragraph*> paragraphs = gendoc::paragraphsOf(d);
    size_t index = size_t(random.pick(0, int(paragraphs.size()) - 1));
    int kind = random.pick(0, kinds.paragraphsAdded ? 8 : kinds.pageBreaks ? 7 : 6);
    if (kind == 7 && (index + 1 == paragraphs.size() ||
                      (paragraphs[index]->end != QChar(u'\r') && paragraphs[index]->end != QChar(0x000C))))
        kind = 0;
    if (kind == 6) {
        size_t withTable = index;
        for (size_t k = 0; k < paragraphs.size() && !paragraphs[withTable]->tableRows; ++k)
            withTable = (withTable + 1) % paragraphs.size();
        if (paragraphs[withTable]->tableRows)
            index = withTable;
        else
            kind = 0;
    }
    gendoc::Paragraph& p = *paragraphs[index];
    switch (kind) {
    case 0:
    case 1:
        p.words.insert(random.pick(0, int(p.words.size())), random.words(1, random.pick(0, 2)).first());
        break;
    case 2:
        if (p.words.size() > 1) {
            const int at = random.pick(0, int(p.words.size()) - 1);
            p.words.removeAt(at);
            for (gendoc::Note& n : p.notes)
                n.afterWord = std::min(n.afterWord, size_t(p.words.size()) - 1);
            p.pictureAfterWord = std::min(p.pictureAfterWord, size_t(p.words.size()) - 1);
        }
        break;
    case 3:
        p.fontSize = p.fontSize == 12 ? 14 : 12;
        break;
    case 4:
        if (random.chance(0.5))
            p.rtl = !p.rtl;
        else
            p.keepNext = p.keepNext ? 0 : 1;
        break;
    case 5:
        p.notes.push_back({random.note(d, random.notePlace(d)), size_t(random.pick(0, int(p.words.size()) - 1))});
        break;
    case 6:
        ++p.tableRows;
        break;
    case 7:
        p.end = p.end == QChar(u'\r') ? QChar(0x000C) : QChar(u'\r');
        break;
    case 8:
        for (gendoc::Section& s : d.sections)
            for (size_t i = 0; i < s.paragraphs.size(); ++i)
                if (&s.paragraphs[i] == &p) {
                    gendoc::Paragraph added;
                    added.words = random.words(random.pick(4, 40), 0);
                    s.paragraphs.insert(s.paragraphs.begin() + std::ptrdiff_t(i), std::move(added));
                    return {index, index + 2};
                }
        break;
    }
    return {index, index + 1};
}

// What the edits of the seeds kept: lines taken from the previous flow,
// and pages of the previous flow after the edited paragraph kept whole.
struct EditScriptsKept {
    uint64_t lines = 0;
    uint64_t pages = 0;
    // Of those pages: ones with objects the text wraps around placed in
    // their columns, and ones with floating elements.
    uint64_t pagesWithWrappedObjects = 0;
    uint64_t pagesWithFloatingElements = 0;
    // Pages before the edit of a page range after the first, kept.
    uint64_t pagesOfLaterRangesBeforeTheEdit = 0;
};

// What a script generates and edits.
struct EditScript {
    bool endNotes = true;
    bool objectsOnLaterPages = false;
};

// The seeds in four parts, which run side by side.
constexpr uint32_t kEditParts = 4;
class GeneratedDocumentEditTest : public GeneratedDocumentFlowTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    static EditScriptsKept runEditScripts(const std::vector<uint32_t>& seeds, EditScript script);
};

// After each edit the pages flowed through the line cache, with the damage
// of the edited paragraph, equal those of a flow from scratch of the edited
// text. Documents without end notes may keep the previous flow's pages
// after the edit where the flow settles.

TEST_P(GeneratedDocumentEditTest, aFlowAfterEachEditEqualsAFlowFromScratchAndReusesLines)
{
    const std::vector<uint32_t> seeds = seedsToRun(GetParam(), kEditParts);
    const EditScriptsKept kept = runEditScripts(seeds, {});
    if (!seeds.empty() && !HasFailure()) {
        EXPECT_GT(kept.lines, 0u) << "no line was taken from an earlier flow";
    }
}

// Sections, page ranges, floating boxes and page breaks added and taken
// out, with only notes at the foot of a column or below the text: the
// flows after the edits stop where the pages settle.
TEST_P(GeneratedDocumentEditTest, withoutEndNotesAFlowAfterEachEditEqualsAFlowFromScratchAndKeepsSettledPages)
{
    const std::vector<uint32_t> seeds = seedsToRun(GetParam(), kEditParts);
    const EditScriptsKept kept = runEditScripts(seeds, {.endNotes = false});
    if (!seeds.empty() && !HasFailure() && std::getenv("TARSIN_FLOW_SEED") == nullptr) {
        EXPECT_GT(kept.pages, 0u) << "no page of an earlier flow was kept";
        EXPECT_GT(kept.pagesOfLaterRangesBeforeTheEdit, 0u) << "no page of a later page range before the edit was kept";
    }
}

EditScriptsKept GeneratedDocumentEditTest::runEditScripts(const std::vector<uint32_t>& seeds, EditScript script)
{
    const bool endNotes = script.endNotes;
    EditScriptsKept kept;
    for (uint32_t seed : seeds) {
        SCOPED_TRACE(traceOf(seed));
        LogCapture log;
        gendoc::Document d = gendoc::generate(seed, endNotes, script.objectsOnLaterPages);
        gendoc::Generator random(seed + 7777);
        gendoc::Text text = gendoc::makeText(d);
        flowtest::DocumentFlow flow(pagetest::kA4);
        flow.setText(text.text.get(), d.noteStreams);
        flow.flow();
        uint64_t reusedInSeed = 0;   // a seed of few paragraphs, all with notes, reuses none
        for (int edit = 0, edits = editsPerSeed(); edit < edits; ++edit) {
            SCOPED_TRACE("edit " + std::to_string(edit));
            // Held, so that no new page can take an old one's address.
            const std::vector<pf::Ref<pf::Object>> before = flow.pages()->objects();
            const auto [index, after] =
                editParagraph(d, random, {.pageBreaks = !endNotes, .paragraphsAdded = script.objectsOnLaterPages});
            gendoc::Text edited = gendoc::makeText(d);
            const uint64_t start = text.paragraphStarts[index];
            const uint64_t oldEnd = text.paragraphStarts[index + 1];
            const int64_t delta = int64_t(edited.text->length()) - int64_t(text.text->length());
            const VXTextModelDemage damage = VXTextModelDemageMake(start, oldEnd, delta, false);
            text = std::move(edited);
            flow.setText(text.text.get(), d.noteStreams);
            const flowtest::FlowResult again = flow.flow(&damage);
            reusedInSeed += again.reusedLines;

            // Old pages after the edited paragraph: kept where the flow settled.
            for (const pf::Ref<pf::Object>& page : again.pages->objects()) {
                const auto* planned = static_cast<VXPlannedPageImp*>(page.get());
                const bool old = std::find(before.begin(), before.end(), page) != before.end();
                kept.pagesOfLaterRangesBeforeTheEdit += old && planned->logicalEnd() <= start && planned->pageRangeStart() > 0;
                if (planned->logicalOffset() <= text.paragraphStarts[after] || !old)
                    continue;
                ++kept.pages;
                kept.pagesWithWrappedObjects += !planned->keptPageSummary().wrappedInlines.empty();
                const pf::Array* floating = planned->pageModel()->plannedFloatingElements();
                kept.pagesWithFloatingElements += floating && floating->count() > 0;
            }

            const flowtest::FlowResult fresh = flowFromScratch(d, text);
            EXPECT_EQ(flowtest::describePages(again.pages.get()).toStdString(),
                      flowtest::describePages(fresh.pages.get()).toStdString());
            if (::testing::Test::HasFailure())
                return kept;
        }
        EXPECT_EQ(engineComplaints(log).join(QLatin1Char('\n')).toStdString(), "");
        kept.lines += reusedInSeed;
        if (::testing::Test::HasFailure())
            break;
    }
    return kept;
}

INSTANTIATE_TEST_SUITE_P(SeedParts, GeneratedDocumentEditTest, ::testing::Range(0u, kEditParts));

// Pictures the text wraps around in paragraphs, floating boxes on later
// pages, paragraphs added: the pages after the edit that hold them are
// kept too, and every flow equals one from scratch.
class ObjectsOnLaterPagesEditTest : public GeneratedDocumentEditTest {
protected:
    static void SetUpTestSuite()
    {
        linetest::startUp();
        VXInlineGlypherMaker::registerMaker(VXStrikeInlineGlypherMaker::shared());
    }
    static void TearDownTestSuite() { VXInlineGlypherMaker::registerMaker(nullptr); }
};

TEST_P(ObjectsOnLaterPagesEditTest, aFlowAfterEachEditEqualsAFlowFromScratchAndKeepsPagesWithObjects)
{
    const std::vector<uint32_t> seeds = seedsToRun(GetParam(), kEditParts);
    const EditScriptsKept kept = runEditScripts(seeds, {.endNotes = false, .objectsOnLaterPages = true});
    if (!seeds.empty() && !HasFailure() && std::getenv("TARSIN_FLOW_SEED") == nullptr) {
        EXPECT_GT(kept.pagesWithWrappedObjects, 0u) << "no page with a wrapped picture was kept";
        EXPECT_GT(kept.pagesWithFloatingElements, 0u) << "no page with a floating box was kept";
    }
}

INSTANTIATE_TEST_SUITE_P(SeedParts, ObjectsOnLaterPagesEditTest, ::testing::Range(0u, kEditParts));

// What a reader finds on the pages of a flow, beyond describePages: where
// each note's reference was placed (from the note's first frame), where
// each line stands once its column places it, and which page a lookup by
// each page's offset finds. Read at once: notes are shared between flows.
QString describeOffsetsReadFromPages(const pf::Array* pages)
{
    QString out;
    for (uint64_t i = 0; i < pages->count(); ++i) {
        const VXPlannedPageImp* page = flowtest::pageAt(pages, i);
        if (!page->isBlank() && page->logicalLength() > 0)
            out += QStringLiteral("page %1 found at its offset: %2\n")
                       .arg(i)
                       .arg(planned_page_index_for_offset_with_array(page->logicalOffset(), pages));
        for (const VXPlannedColumn* column : flowtest::columnsOf(page)) {
            column->placeLinesAtTheirTextOffsets();
            for (const VXLineStrike* line : flowtest::mainLinesOf(column))
                out += QStringLiteral(" line @%1+%2\n").arg(line->logicalOffset()).arg(line->logicalLength());
            for (const VXPlannedNoteFrame* frame : flowtest::noteFramesOf(column))
                if (auto* note = frame->isFirstFrameInNote() ? dynamic_cast<VXNoteLayoutImp*>(frame->note()) : nullptr)
                    out += QStringLiteral(" note %1 referenced at %2\n")
                               .arg(note->runtimeID())
                               .arg(note->lastRenderedTextLocation().rootOffset);
        }
    }
    return flowtest::describePages(pages) + out;
}

// Several edits in a row, each flowed through the line cache from the
// pages of the flow before and none of those pages read in between: the
// kept pages after the edits carry every edit's change of length, so what
// is read from them at the end (their columns and lines, the notes placed
// on them, the pictures they wrap text around, the table lines, lookups by
// offset) equals what a flow from scratch of the last text gives.
class EditsInARowTest : public ObjectsOnLaterPagesEditTest {
protected:
    // Five edits flowed in a row; with lastParagraphEdit, that edit types
    // a word at the end of the document instead, so its flow runs to the
    // end and keeps no page after it, while pages kept by the earlier
    // edits stand before it.
    void runEditsInARow(int lastParagraphEdit = -1)
    {
        uint64_t keptPagesRead = 0;
        for (uint32_t seed : seedsToRun(GetParam(), kEditParts)) {
            SCOPED_TRACE(traceOf(seed));
            gendoc::Document d = gendoc::generate(seed, false, true);
            gendoc::Generator random(seed + 9191);
            gendoc::Text text = gendoc::makeText(d);
            flowtest::DocumentFlow flow(pagetest::kA4);
            flow.setText(text.text.get(), d.noteStreams);
            flowtest::FlowResult last = flow.flow();
            // Held, so that no new page can take an old one's address.
            const std::vector<pf::Ref<pf::Object>> first = last.pages->objects();
            for (int edit = 0; edit < 5; ++edit) {
                ParagraphEdit changed{};
                if (edit == lastParagraphEdit) {
                    std::vector<gendoc::Paragraph*> paragraphs = gendoc::paragraphsOf(d);
                    paragraphs.back()->words.push_back(QStringLiteral("ending"));
                    changed = {paragraphs.size() - 1, paragraphs.size() - 1};
                } else {
                    changed = editParagraph(d, random, {.pageBreaks = true, .paragraphsAdded = true});
                }
                gendoc::Text edited = gendoc::makeText(d);
                const int64_t delta = int64_t(edited.text->length()) - int64_t(text.text->length());
                const VXTextModelDemage damage = VXTextModelDemageMake(
                    text.paragraphStarts[changed.index], text.paragraphStarts[changed.index + 1], delta, false);
                text = std::move(edited);
                flow.setText(text.text.get(), d.noteStreams);
                last = flow.flow(&damage);
            }
            for (const pf::Ref<pf::Object>& page : last.pages->objects())
                keptPagesRead += std::find(first.begin(), first.end(), page) != first.end();
            const QString edited = describeOffsetsReadFromPages(last.pages.get());
            const flowtest::FlowResult fresh = flowFromScratch(d, text);
            ASSERT_EQ(edited.toStdString(), describeOffsetsReadFromPages(fresh.pages.get()).toStdString());
        }
        // (an edit at the end may set the last pages of every seed again)
        if (std::getenv("TARSIN_FLOW_SEED") == nullptr && lastParagraphEdit < 0) {
            EXPECT_GT(keptPagesRead, 0u) << "no page of the first flow was kept through the edits";
        }
    }
};

TEST_P(EditsInARowTest, offsetsReadFromTheKeptPagesAfterTheLastEditEqualAFlowFromScratch) { runEditsInARow(); }

TEST_P(EditsInARowTest, anEditAtTheEndBetweenOthersLeavesThePagesKeptBeforeItWhereTheyStand) { runEditsInARow(2); }

INSTANTIATE_TEST_SUITE_P(SeedParts, EditsInARowTest, ::testing::Range(0u, kEditParts));

// A word changed before pictures the text wraps around, on their page:
// the lines beside them come again from the last flow, those set against
// the zones before their picture was placed or at a line's top too, so
// that only the edited paragraph is shaped; the pages equal a flow from
// scratch. The pictures stand at their paragraph's start and inside it,
// with text on either side, on both sides and skipped beside them.
TEST_F(GeneratedDocumentFlowTest, aWordChangedBeforeWrappedPicturesShapesOnlyTheEditedParagraph)
{
    gendoc::Generator random(5);
    gendoc::Document d = random.document(5, false);
    d.sections.clear();
    d.hasFloatingBox = false;
    gendoc::Section section;
    section.columns = 1;
    section.balance = false;
    const int wrapTypes[] = {VXWrapTypeLeftAndRight, VXWrapTypeLeft, VXWrapTypeRight, VXWrapTypeSkipCenter,
                             VXWrapTypeBiggerSide};
    for (int i = 0; i < 30; ++i) {
        gendoc::Paragraph p = random.paragraph(d);
        p.notes.clear();
        p.keepNext = 0;
        p.keepWhole = false;
        p.keepFirst = p.keepLast = 0;
        p.tableRows = 0;
        p.cellNotes.clear();
        if (i % 3 == 1) {
            VXGraphicObject::Values frame;
            frame.frameSize = pf::makeSize(60 + 20 * (i % 4), 40 + 15 * (i % 5));
            frame.wrapAroundType =
                pf::Ref<VXWrapAroundType>(VXWrapAroundType::wrapAroundTypeWithValue(wrapTypes[(i / 3) % 5]));
            p.picture = pf::Ref<VXGraphicObject>(VXInlineImage::initWithImageValuesFrameValuesRuntimeID({}, frame, 0));
            p.pictureAfterWord = i % 2 ? 0 : size_t(p.words.size() / 2);
        }
        section.paragraphs.push_back(std::move(p));
    }
    d.sections.push_back(std::move(section));
    gendoc::Text text = gendoc::makeText(d);
    flowtest::DocumentFlow flow(pagetest::kA4);
    flow.setText(text.text.get(), d.noteStreams);
    flow.flow();

    // The same word again in the first paragraph, its first letter
    // changed: its lines break as before.
    QString& word = d.sections[0].paragraphs[0].words.back();
    word[0] = word[0] == QChar(u'a') ? QChar(u'b') : QChar(u'a');
    gendoc::Text edited = gendoc::makeText(d);
    ASSERT_EQ(edited.text->length(), text.text->length());
    const VXTextModelDemage damage = VXTextModelDemageMake(text.paragraphStarts[0], text.paragraphStarts[1], 0, false);
    flow.setText(edited.text.get(), d.noteStreams);
    const uint64_t shapedBefore = VXLineProviderImp::paragraphsShapedCount();
    const flowtest::FlowResult again = flow.flow(&damage);
    const uint64_t shaped = VXLineProviderImp::paragraphsShapedCount() - shapedBefore;

    EXPECT_EQ(flowtest::describePages(again.pages.get()).toStdString(),
              flowtest::describePages(flowFromScratch(d, edited).pages.get()).toStdString());
    EXPECT_EQ(shaped, 1u);
}

} // namespace
