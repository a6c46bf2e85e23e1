// Tables flowed through the real engine: a table longer than a page breaks
// between its row groups, every cell on exactly one page and no line below
// its column; the header rows stand again at the top of each later page, on
// the line that starts the column; a row taller than a page is placed alone
// and the flow goes on; a note referenced in a cell stands with its row.

#include "layout/testing/TableFlowTestSupport.h"

#include "foundation/testing/LogCapture.h"
#include "layout/notes/VXNoteReference.h"
#include "layout/pages/VXColumnStatus.h"
#include "layout/testing/NoteLayoutTestSupport.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"

#include <cmath>
#include <map>

using namespace tableflowtest;

namespace {

struct PageOfTable {
    uint64_t page;
    VXTableLineStrike* line;
    bool firstInColumn;
};

std::vector<PageOfTable> tableLinesOfPages(const pf::Array* pages,
                                           const std::function<std::vector<VXLineStrike*>(uint64_t)>& linesOf)
{
    std::vector<PageOfTable> out;
    for (uint64_t p = 0; p < pages->count(); ++p) {
        const std::vector<VXLineStrike*> lines = linesOf(p);
        for (size_t i = 0; i < lines.size(); ++i)
            if (auto* table = dynamic_cast<VXTableLineStrike*>(lines[i]))
                out.push_back({p, table, i == 0});
    }
    return out;
}

} // namespace

class TableLineFlow : public TableFlowTest {
protected:
    std::vector<PageOfTable> tableLines(const pf::Array* pages)
    {
        return tableLinesOfPages(pages, [pages](uint64_t p) { return linesOfPage(pages, p); });
    }

    // Every character once, in order, and every column within its height.
    void expectWholeTextInOrder(const pf::Array* pages, uint64_t length)
    {
        uint64_t offset = 0;
        for (uint64_t p = 0; p < pages->count(); ++p)
            for (VXPlannedColumn* column : columnsOf(pages, p)) {
                if (!column->mainFrameLines())
                    continue;
                EXPECT_EQ(column->logicalOffset(), offset) << "page " << p;
                offset += column->logicalLength();
                // A line that no column holds stands alone in one.
                if (column->mainFrameLines()->count() > 1) {
                    EXPECT_LE(column->columnStatus().fAdvance, column->columnStatus().fHeight + 0.01) << "page " << p;
                }
            }
        EXPECT_EQ(offset, length);
    }
};

TEST_F(TableLineFlow, aTableLongerThanAPageRepeatsItsHeaderOnEveryLaterPage)
{
    const TableSpec spec{.rows = 90, .headerRows = 1};
    auto text = makeTextWithTable(spec);
    pf::Ref<VXNewTableRowGroupRendering> firstFlowHeader;
    for (int flowNumber = 0; flowNumber < 2; ++flowNumber) {
        // The second flow takes every line from the cache of the first.
        SCOPED_TRACE(flowNumber ? "flowed again" : "first flow");
        auto pages = flow(text.get());
        ASSERT_GE(pages->count(), 3u);
        expectWholeTextInOrder(pages.get(), text->length());

        std::map<uint64_t, int> shown;   // row -> pages showing it
        const VXNewTableRowGroupRendering* header = nullptr;
        for (const PageOfTable& t : tableLines(pages.get())) {
            const uint64_t row = t.line->logicalOffset() - 7;   // "Before\r" stands first
            ++shown[row];
            EXPECT_EQ(cellTextsOf(t.line->renderedTable(), text.get(), t.line->logicalOffset(), false),
                      QStringList({cellName(row, 0), cellName(row, 1)}))
                << "row " << row;
            VXNewTableRowGroupRendering* rendering = t.line->renderedTable();
            const double ownHeight = rendering->size().height + t.line->heightRoundingExtra();
            if (row == 0) {
                EXPECT_EQ(rendering->repeatingHeaderRendering(), nullptr);
                continue;
            }
            // One header rendering for the whole flow, of the header row.
            ASSERT_NE(rendering->repeatingHeaderRendering(), nullptr) << "row " << row;
            if (!header)
                header = rendering->repeatingHeaderRendering();
            EXPECT_EQ(rendering->repeatingHeaderRendering(), header) << "row " << row;
            EXPECT_EQ(rendering->drawsRepeatingHeader(), t.firstInColumn) << "row " << row;
            const double expected = ownHeight + (t.firstInColumn ? header->size().height : 0);
            EXPECT_DOUBLE_EQ(t.line->lineHeight(), expected) << "row " << row;
            if (t.firstInColumn) {
                EXPECT_GT(t.page, 0u);
            }
        }
        ASSERT_NE(header, nullptr);
        ASSERT_EQ(header->cells().size(), 2u);
        EXPECT_EQ(header->cells()[0]->gridRect().origin.y, 0);
        EXPECT_GT(header->size().height, 0);
        ASSERT_EQ(shown.size(), spec.rows);
        for (const auto& [row, count] : shown)
            EXPECT_EQ(count, 1) << "row " << row;
        // Each page the table reaches after its first starts with a table
        // line drawing the header.
        std::map<uint64_t, bool> pageStartsWithHeader;
        for (const PageOfTable& t : tableLines(pages.get()))
            pageStartsWithHeader[t.page] |= t.firstInColumn && t.line->renderedTable()->drawsRepeatingHeader();
        ASSERT_GE(pageStartsWithHeader.size(), 3u);
        for (const auto& [page, starts] : pageStartsWithHeader)
            EXPECT_EQ(starts, page != pageStartsWithHeader.begin()->first) << "page " << page;
        // A new flow gathers the header again from the table's groups and,
        // the header rows and the width being the same, keeps its rendering.
        if (flowNumber == 0)
            firstFlowHeader = pf::Ref<VXNewTableRowGroupRendering>(const_cast<VXNewTableRowGroupRendering*>(header));
        else
            EXPECT_EQ(header, firstFlowHeader.get());
    }
}

TEST_F(TableLineFlow, aTableRepeatingNoHeaderStartsLaterPagesWithItsOwnRowsOnly)
{
    auto text = makeTextWithTable({.rows = 90, .headerRows = 1, .repeatHeader = false});
    auto pages = flow(text.get());
    ASSERT_GE(pages->count(), 2u);
    for (const PageOfTable& t : tableLines(pages.get())) {
        EXPECT_EQ(t.line->renderedTable()->repeatingHeaderRendering(), nullptr);
        EXPECT_DOUBLE_EQ(t.line->lineHeight(), t.line->renderedTable()->size().height + t.line->heightRoundingExtra());
    }
}

TEST_F(TableLineFlow, aRowTallerThanAPageStandsAloneAndTheFlowGoesOn)
{
    LogCapture log;
    // 60 lines of 17 points in the fifth row: more than the 698 of a column.
    auto text = makeTextWithTable({.rows = 10, .headerRows = 1, .tallRow = 4, .tallRowLines = 60});
    auto pages = flow(text.get());
    expectWholeTextInOrder(pages.get(), text->length());
    const std::vector<PageOfTable> lines = tableLines(pages.get());
    ASSERT_EQ(lines.size(), 10u);
    const PageOfTable& tall = lines[4];
    EXPECT_TRUE(tall.firstInColumn);
    EXPECT_EQ(linesOfPage(pages.get(), tall.page).size(), 1u);
    EXPECT_GT(tall.line->lineHeight(), 698);
    EXPECT_EQ(lines[5].page, tall.page + 1);
    EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("taller than its empty column")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(TableLineFlow, theTablesLastLineKeepsTheTextAfterItOnTheLinePitch)
{
    // Nine rows of 22 points with the outer borders' bleeds come to 199.
    auto text = makeTextWithTable({.rows = 9, .headerRows = 0});
    auto pages = flow(text.get());
    const std::vector<VXLineStrike*> lines = linesOfPage(pages.get(), 0);
    double top = 0;
    VXTableLineStrike* last = nullptr;
    for (VXLineStrike* line : lines) {
        top += line->lineHeight();
        if (auto* table = dynamic_cast<VXTableLineStrike*>(line); table && (table->layoutLineFlags() & 0x200)) {
            last = table;
            break;
        }
    }
    ASSERT_TRUE(last);
    EXPECT_GT(last->heightRoundingExtra(), 0);
    EXPECT_LT(last->heightRoundingExtra(), 17);
    EXPECT_NEAR(std::fmod(top, 17), 0, 1e-6);
    EXPECT_DOUBLE_EQ(last->baseline(), last->lineDescent() + last->heightRoundingExtra());
    // Flowed again, the extra is not counted twice.
    auto again = flow(text.get());
    double topAgain = 0;
    for (VXLineStrike* line : linesOfPage(again.get(), 0)) {
        topAgain += line->lineHeight();
        if (line->layoutLineFlags() & 0x200)
            break;
    }
    EXPECT_DOUBLE_EQ(topAgain, top);
}

// An edit of the header row flows again through the line cache: the later
// rows' lines come back from the cache, and still carry the new header.
TEST_F(TableLineFlow, anEditedHeaderRowReachesTheRowsTakenFromTheCache)
{
    const TableSpec spec{.rows = 90, .headerRows = 1};
    auto text = makeTextWithTable(spec);
    auto before = flow(text.get());
    const std::vector<PageOfTable> oldLines = tableLines(before.get());

    auto* group = dynamic_cast<VXNewTableRowGroup*>(text->attributeAtIndex(kInlineTableRowGroupKey, 7, nullptr));
    ASSERT_TRUE(group);
    auto cells = pf::MutableArray::create();
    for (int64_t column = 0; column < 2; ++column)
        cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
            VXGridRectMake(column, 0, 1, 1), cellTextOfLines(QStringLiteral("longer heading"), 1).get(), nullptr));
    auto edited = text->mutableCopy();
    auto newHeader = VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
        pf::Ref<VXNewTableDefinition>(group->tableDefinition()), pf::Ref<VXNewTableHorizontalMetrics>(group->horizontalMetrics()),
        group->rowHeights(), cells.get(), 0, spec.rows);
    edited->replaceCharactersInRangeWithAttributedString(
        pf::Range{7, 1},
        VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes({newHeader}, bodyAttributes().get()).get());
    auto after = flow(edited.get(), VXTextModelDemageMake(7, 8, 0, false));
    const std::vector<PageOfTable> newLines = tableLines(after.get());
    ASSERT_EQ(newLines.size(), oldLines.size());

    uint64_t reused = 0;
    for (size_t i = 1; i < newLines.size(); ++i) {
        reused += newLines[i].line == oldLines[i].line;
        const VXNewTableRowGroupRendering* header = newLines[i].line->renderedTable()->repeatingHeaderRendering();
        ASSERT_NE(header, nullptr) << "row " << i;
        // "longer heading" and the end of the cell's text.
        const auto* chunk = dynamic_cast<VXLineChunk*>(header->cells()[0]->lineChunks()->objectAtIndex(0));
        EXPECT_EQ(chunk->logicalLength(), 15u) << "row " << i;
    }
    EXPECT_GT(reused, newLines.size() / 2);
}

// A note referenced in a cell is a note of the table's line: numbered in
// text order with the notes around the table, and set at the foot of the
// column that shows its row, which makes room for it.
TEST_F(TableLineFlow, aFootnoteInACellStandsOnThePageOfItsRow)
{
    pf::Ref<VXNoteStream> foot = notelayouttest::noteStream(QStringLiteral("Foot"), VXNotePositionBottomOfColumn);
    run_.setNoteStreams(VXNoteStreamContainer::initWithStreamsHeightLimitMarkNotesOnScreenMarkNotesOnPrintOwnerUndoManager(
        pf::Array::withObjects({foot}).get(), VXFloat::floatWithNumber(50).get(), VXBool::no(), VXBool::no(), nullptr,
        nullptr));
    auto early = VXNoteLayoutImp::initWithTextStreamRuntimeID(
        pf::AttributedString::create(QStringLiteral("early"), exactParagraphAttributes()).get(), foot.get(), 1);
    auto late = VXNoteLayoutImp::initWithTextStreamRuntimeID(
        pf::AttributedString::create(QStringLiteral("late"), exactParagraphAttributes()).get(), foot.get(), 2);
    auto text = makeTextWithTable({.rows = 90, .headerRows = 1, .notesInRows = {{10, early.get()}, {60, late.get()}}});
    for (int flowNumber = 0; flowNumber < 2; ++flowNumber) {
        SCOPED_TRACE(flowNumber ? "flowed again" : "first flow");
        auto pages = flow(text.get());
        expectWholeTextInOrder(pages.get(), text->length());
        std::map<uint64_t, uint64_t> pageOfRow;
        std::map<uint64_t, uint64_t> numberOfNote;   // runtime ID -> number
        for (const PageOfTable& t : tableLines(pages.get())) {
            pageOfRow[t.line->logicalOffset() - 7] = t.page;
            for (uint64_t r = 0; t.line->lineNotes() && r < t.line->lineNotes()->count(); ++r) {
                uint64_t index = 0;
                ASSERT_TRUE(VXNoteIndexOfReference(t.line->lineNotes()->objectAtIndex(r), &index));
                numberOfNote[VXNoteOfReference(t.line->lineNotes()->objectAtIndex(r))->runtimeID()] = index;
            }
        }
        ASSERT_EQ(pageOfRow.size(), 90u);
        ASSERT_NE(pageOfRow[10], pageOfRow[60]);
        EXPECT_EQ(numberOfNote, (std::map<uint64_t, uint64_t>{{1, 0}, {2, 1}}));
        for (const auto& [id, row] : {std::pair<uint64_t, uint64_t>{1, 10}, {2, 60}})
            for (uint64_t p = 0; p < pages->count(); ++p) {
                bool here = false;
                for (VXPlannedColumn* column : columnsOf(pages.get(), p))
                    here |= column->hasNoteFrameOfNoteWithRuntimeID(id);
                EXPECT_EQ(here, p == pageOfRow[row]) << "note " << id << " on page " << p;
            }
    }
}
