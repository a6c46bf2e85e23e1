// A long table in a book edited through the table editor, each edit flowed
// as the model flows after any edit (through the line cache, the lines of
// rows that set alike taken again), must leave exactly the pages of the
// same text saved, opened in a model of its own and flowed from scratch:
// every page, column and line, and for a table's line its rows, cells,
// frames, colours and the lines inside the cells.

#include "extensions/sample/BookDocument.h"
#include "foundation/undo/VXUndoManager.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include "table-editing/editor/VXTableEditorImp.h"
#include "table-editing/grid/VXEditableTable.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "document/flow/VXPlannedPage.h"
#include "document/model/VXDocumentDictionaryKeys.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "document/package/VXDocumentPackage.h"
#include "foundation/strings/VXStringAdditions.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXTableValues.h"
#include "text/ranges/VXQuantizing.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/lines/VXLineStrike.h"
#include "strikes/tables/VXTableLineStrike.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a book of 24 paragraphs, puts a table of 120 rows and 4 columns into it and runs a list
// of edits on one model. After each edit the model's laid-out pages are dumped as text, from page
// down to glyph, and compared with the dump of a second model opened from a saved copy. The edits
// build on one another: the fixture keeps model, editor and table offset through the list, so a
// selection counts rows as the earlier edits left them. A last pass undoes the final edit and
// compares again.
constexpr int64_t kTableRows = 120;
constexpr int64_t kTableColumns = 4;

// The least an editor needs of its owner: editing is allowed, there is no change author, and the
// remaining callbacks do nothing or return zero or an empty range. The object answers as its own
// track-changes provider, so it must outlive the editor that is given its address.
class TableFlowOwner : public VXTableEditorImpOwner, public VXTrackChangesInfoProvider {
public:
    VXChangeAuthor* changeAuthor() override { return nullptr; }
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp*) override { return this; }
    void willPerformEditForTableEditor(VXTableEditorImp*) override {}
    void adjustStatusForTableEditor(VXTableEditorImp*) override {}
    pf::Range deleteTableForTableEditor(VXTableEditorImp*) override { return {}; }
    bool editingEnabledForTableEditor(VXTableEditorImp*) override { return true; }
    double relativeTablePositionForTableEditor(VXTableEditorImp*) override { return 0; }
    void setRelativeTablePositionForTableEditor(double, VXTableEditorImp*) override {}
};

// One chapter whose paragraphs supply the text before and after the table. The number is filled in
// before the sentence is repeated, so paragraph 7 says "Paragraph 7" four times and a shifted line
// can be traced to its paragraph in the dump.
QByteArray tableFlowBookJSON()
{
    QJsonArray blocks;
    for (int p = 0; p < 24; ++p)
        blocks.append(QJsonObject{{QStringLiteral("p"), QStringLiteral("Paragraph %1 of plain words that run over a few lines of the page. ").arg(p).repeated(4)}});
    QJsonArray chapters{QJsonObject{{QStringLiteral("title"), QStringLiteral("Chapter")}, {QStringLiteral("blocks"), blocks}}};
    return QJsonDocument(QJsonObject{{QStringLiteral("chapters"), chapters}}).toJson(QJsonDocument::Compact);
}

// A table with a repeated header row; with alternate rows every second
// body row takes another colour, so that a row moved down by one sets
// otherwise.
VXTableRowGroupArray tableFlowRowGroups(bool alternateRows)
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(VXTableStyle::defaultTableStyle(), "table-style");
    if (alternateRows) {
        attributes->setObjectForKey(pf::num(1), "alternate-row-count");
        attributes->setObjectForKey(
            VXBackgroundColor::backgroundColorWithColor(VXColor::colorWithRedGreenBlueAlpha(0.9, 0.9, 0.5, 1)),
            "alternate-row-color");
    }
    // The counts say one header row, no footer rows and no leading or trailing header columns. The
    // header row is row 0 of the grid, so the first body row is row 1; the selections in the edit
    // list rely on this.
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            attributes.get(), VXParagraphDirection::leftToRight(), 1, 0, 0, 0, VXNewTableRepeatingHeaderMode::all());
    // Four equal columns of 90 make a table 360 wide, with no leading space and no bleed on either
    // side.
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(std::vector<double>(size_t(kTableColumns), 90)).get(), 0, 0, 0);
    VXTableRowGroupArray groups;
    // Each row becomes a row group of its own. A cell's grid rectangle is relative to its group,
    // so its y is 0 in all of them, and the row's place in the table goes in separately as the row
    // offset out of kTableRows. The cell text names the column first: "cell 2.57" is column 2, row
    // 57.
    for (int64_t y = 0; y < kTableRows; ++y) {
        auto cells = pf::MutableArray::create();
        for (int64_t x = 0; x < kTableColumns; ++x)
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
                VXGridRectMake(x, 0, 1, 1),
                pf::AttributedString::create(QStringLiteral("cell %1.%2").arg(x).arg(y) + eotString()).get(), nullptr));
        groups.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray({16}).get(), cells.get(), uint64_t(y), uint64_t(kTableRows)));
    }
    return groups;
}

// One line of the dump: the line's length, flags in hexadecimal and height, then each glyph run
// with its glyph ids and x positions to three decimals. Strikes that are not glyph runs fail the
// dynamic_cast and add nothing.
QString tableFlowGlyphs(const VXLineStrike* line)
{
    QString s = QStringLiteral("len %1 flags %2 height %3 |")
                    .arg(line->logicalLength())
                    .arg(line->layoutLineFlags(), 0, 16)
                    .arg(line->lineHeight(), 0, 'f', 3);
    for (const pf::Ref<VXStrike>& word : line->strikes())
        if (auto* run = dynamic_cast<const VXCGStrike*>(word.get())) {
            s += QStringLiteral(" [%1").arg(run->logicalLength());
            for (const VXStrikeGlyph& g : run->glyphs())
                s += QStringLiteral(" %1@%2").arg(g.glyphID).arg(g.x, 0, 'f', 3);
            s += QLatin1Char(']');
        }
    return s;
}

// Two models hold different border objects even where the borders look alike, so the description
// is compared and not the pointer. A dash stands for no border and keeps the four border places of
// a cell line in order.
QString tableFlowBorder(const VXCellBorder* border)
{
    return border ? border->description() : QStringLiteral("-");
}

// Dumps a table line's row group: its size and origin, then each cell with its frame, colour and
// borders, and below it the text lines inside. The indent also tells the two uses apart: it is
// empty for the table itself and "  header" for the nested call on the repeated header.
QString tableFlowRendering(const VXNewTableRowGroupRendering* table, const QString& indent = QString())
{
    // The last value is the cell count of the repeated header, or -1 where the line carries none,
    // so a missing header differs from a header without cells.
    QString s = indent + QStringLiteral(" table %1x%2 at %3,%4 bleeds %5/%6 flags %7 header %8\n")
                    .arg(table->size().width, 0, 'f', 3)
                    .arg(table->size().height, 0, 'f', 3)
                    .arg(table->gridOrigin().x, 0, 'f', 3)
                    .arg(table->gridOrigin().y, 0, 'f', 3)
                    .arg(table->leadingBleed(), 0, 'f', 3)
                    .arg(table->trailingBleed(), 0, 'f', 3)
                    .arg(table->tableLineFeatureFlags(), 0, 16)
                    .arg(table->repeatingHeaderRendering() ? int(table->repeatingHeaderRendering()->cells().size()) : -1);
    for (const pf::Ref<VXNewTableCellRendering>& cell : table->cells()) {
        // The cell knows only its grid position; the frame comes from the table's grid, so a
        // change of row height or column width shows here even if the cell itself is unchanged.
        const pf::Rect frame = table->grid()->rectFromGridRect(cell->gridRect());
        s += indent + QStringLiteral("   cell %1,%2 %3x%4 frame %5,%6 %7x%8 height %9 background %10 borders %11 %12 %13 %14\n")
                 .arg(cell->gridRect().origin.x)
                 .arg(cell->gridRect().origin.y)
                 .arg(cell->gridRect().size.width)
                 .arg(cell->gridRect().size.height)
                 .arg(frame.origin.x, 0, 'f', 3)
                 .arg(frame.origin.y, 0, 'f', 3)
                 .arg(frame.size.width, 0, 'f', 3)
                 .arg(frame.size.height, 0, 'f', 3)
                 .arg(cell->minimalHeight(), 0, 'f', 3)
                 .arg(cell->backgroundColor() ? cell->backgroundColor()->description() : QStringLiteral("-"))
                 .arg(tableFlowBorder(cell->topBorder()), tableFlowBorder(cell->bottomBorder()),
                      tableFlowBorder(cell->leftBorder()), tableFlowBorder(cell->rightBorder()));
        // A cell without line chunks adds only its own line. Chunks of another class than
        // VXLineStrike are passed over.
        if (const pf::Array* lines = cell->lineChunks())
            for (const pf::Ref<pf::Object>& line : *lines)
                if (auto* strike = dynamic_cast<const VXLineStrike*>(line.get()))
                    s += indent + QStringLiteral("    ") + tableFlowGlyphs(strike) + QLatin1Char('\n');
    }
    // The header rows the line carries, drawn where it starts a page.
    if (const VXNewTableRowGroupRendering* header = table->repeatingHeaderRendering(); header && indent.isEmpty())
        s += tableFlowRendering(header, QStringLiteral("  header"));
    return s;
}

// Walks pages, flachtas, columns and main frame lines in order and writes one text line for each
// page, column and line. Offsets and lengths are part of the text, so a break that falls one
// character later already shows at the page or column line, before any glyph is compared.
QString tableFlowPages(const VXTarsinDocumentModel* model)
{
    QString out;
    const pf::Array* pages = model->plannedPages();
    for (size_t p = 0; p < pages->count(); ++p) {
        // A page of another class gives null here. The dump is then replaced by a single line with
        // that page's number.
        auto* page = dynamic_cast<VXPlannedPageImp*>(pages->objectAtIndex(p));
        if (!page)
            return QStringLiteral("page %1 is not laid out\n").arg(p);
        out += QStringLiteral("page %1 %2+%3\n").arg(p).arg(page->logicalOffset()).arg(page->logicalLength());
        for (uint64_t f = 0; f < page->flachtaCount(); ++f)
            for (const pf::Ref<pf::Object>& object : *page->flachtaAtIndex(f)->columns()) {
                auto* column = static_cast<VXPlannedColumn*>(object.get());
                out += QStringLiteral(" column %1+%2\n").arg(column->logicalOffset()).arg(column->logicalLength());
                if (const pf::Array* lines = column->mainFrameLines())
                    for (const pf::Ref<pf::Object>& object : *lines) {
                        auto* line = static_cast<VXLineStrike*>(object.get());
                        out += QStringLiteral("  ") + tableFlowGlyphs(line) + QLatin1Char('\n');
                        // A table's line is a line strike as well: it gets the ordinary line first
                        // and then the dump of its row group, if one has been rendered.
                        if (auto* tableLine = dynamic_cast<VXTableLineStrike*>(line))
                            if (tableLine->renderedTable())
                                out += tableFlowRendering(tableLine->renderedTable());
                    }
            }
    }
    return out;
}

// Descriptions name objects by their addresses, which differ by nature.
QString tableFlowWithoutAddresses(QString description)
{
    // At least six hexadecimal digits are needed to match, so shorter values such as 0x1f stay and
    // are still compared. The flags in the dump are written without 0x and are never touched. The
    // pattern is static and so compiled once for all calls.
    static const QRegularExpression address(QStringLiteral("\\b0x[0-9a-f]{6,}"));
    return description.replace(address, QStringLiteral("0x"));
}

// Returns an empty string when the dumps agree, which is what the test compares against. Otherwise
// it names the page being walked and shows both versions of the first differing line, cut to 300
// characters.
std::string tableFlowFirstDifference(const QString& edited, const QString& fresh)
{
    const QStringList a = tableFlowWithoutAddresses(edited).split(QLatin1Char('\n')),
                      b = tableFlowWithoutAddresses(fresh).split(QLatin1Char('\n'));
    QString page;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QStringLiteral("<none>"), y = i < b.size() ? b[i] : QStringLiteral("<none>");
        // The page is taken from the edited dump before the comparison, so a difference in the
        // page line itself is reported under that page. Once the edited dump has ended, the last
        // page seen stays.
        if (x.startsWith(QStringLiteral("page ")))
            page = x;
        if (x != y)
            return QStringLiteral("on %1\n edited: %2\n fresh:  %3").arg(page, x.left(300), y.left(300)).toStdString();
    }
    return std::string();
}

// One step of the edit list. The two last members may be left out and then mean that the table
// stays where it is and the editor keeps the table it holds.
struct TableFlowEdit {
    const char* name;
    std::function<void(VXTableEditorImp*)> perform;
    int64_t movesTable = 0;   // characters put in before the table
    bool editsCellText = false;   // the editor is handed the table again after
};

// Where the table stands: at the start of a paragraph, before its text; or
// after a paragraph's text, ending the paragraph.
struct TableFlowPlace {
    bool alternateRows;
    bool afterText;
};

class TableEditFlowTest : public ::testing::TestWithParam<TableFlowPlace> {
protected:
    void SetUp() override { bookDocumentPrepareLayoutProgram(); }

    // Uses EXPECT, since gtest's ASSERT macros need a function returning void. On failure the
    // result is null, and callers must test it before use.
    pf::Ref<VXTarsinDocumentModel> open(const QString& path)
    {
        pf::Ref<pf::Error> error;
        pf::Ref<VXTarsinDocumentModel> model = bookDocumentOpen(path, &owner_, &error);
        EXPECT_TRUE(model) << (error ? error->localizedDescription().toStdString() : "no model");
        return model;
    }

    // Writes the model's current state to disk and returns a second model read from that file and
    // fully flowed, the reference the edited model is measured against. The same path is used for
    // each edit, and the stored selections are dropped before writing. The new model shares owner_
    // with the edited one.
    pf::Ref<VXTarsinDocumentModel> savedAndOpened(VXTarsinDocumentModel* model)
    {
        pf::Ref<pf::MutableDictionary> document = model->documentDictionaryClearTemplateInfo(nullptr, true);
        document->removeObjectForKey(kDocumentAspectSelectionsKey);
        const QString path = folder_.filePath(QStringLiteral("Saved.tarsin"));
        pf::Ref<pf::Error> error;
        EXPECT_TRUE(VXWriteDocumentPackageToPath(document.get(), path, true, &error))
            << (error ? error->localizedDescription().toStdString() : "");
        pf::Ref<VXTarsinDocumentModel> opened = open(path);
        if (opened)
            opened->flowTextAndUpdateXrefs();
        return opened;
    }

    // The editor handed the table afresh, as the window does after undo.
    void holdTable()
    {
        // Looks the table up from tableStart_ again, because edits change its length. tableStart_
        // must therefore lie in the table at this moment; an edit that pushes the table along has
        // to move it first.
        const pf::Range run = getTableRangeAtOffset(model_->mainTextString(), tableStart_);
        editor_ = VXTableEditorImp::initWithOwnerObjectMode(&tableOwner_, false);
        editor_->setModelFocusedSectionHint(
            VXNewTableEditorAdapter::initWithDocumentModelTableRange(
                model_.get(), VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                                  VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(run.location), run.length))
                                  .get()),
            0);
    }

    // Members are destroyed in reverse order, so the editor and then the model are released before
    // the two owners whose addresses they were given. Keep the owners declared first.
    SampleDocumentOwner owner_;
    TableFlowOwner tableOwner_;
    QTemporaryDir folder_;
    pf::Ref<VXTarsinDocumentModel> model_;
    pf::Ref<VXTableEditorImp> editor_;
    uint64_t tableStart_ = 0;
};

// Runs a command on a selection given in grid cells: column, row, width, height. The grid is the
// one the editor holds now, not the one the test began with.
void command(VXTableEditorImp* editor, VXGridRect selection, int32_t which)
{
    editor->selectGridRect(selection);
    editor->performTableCommand(which);
}

// Text typed into a cell of the table in the document, as the cell editor
// types: the row group's cell text changes in place.
void typeIntoCell(VXTableEditorImp* editor, uint64_t row, uint64_t cell, const QString& typed)
{
    // A row group takes one character of the main text, so the table's start plus the row gives
    // the group's place: with the table at 900, row 60 is at 960. The range at offset 0 of the
    // cell has no length, so the typed text goes in before the cell's own.
    VXTarsinDocumentModel* model = editor->adapter()->documentModel();
    const uint64_t group = editor->adapter()->tableRange()->fineRange().location + row;
    model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakeTableCell(group, cell, 0), 0))
            .get(),
        pf::AttributedString::create(typed).get());
}

// A space typed into the main text next to the table, before or after it.
void typeSpaceBesideTable(VXTableEditorImp* editor, bool before)
{
    VXTarsinDocumentModel* model = editor->adapter()->documentModel();
    const pf::Range table = editor->adapter()->tableRange()->fineRange();
    // With a table of 120 characters at 900, a space before it goes in at 900 with the attributes
    // of character 899, and a space after it at 1020 with those of character 1020. Either way the
    // attributes come from the neighbouring text and not from the table. The table therefore needs
    // at least one character on both sides.
    const uint64_t at = before ? table.location : pf::maxRange(table);
    model->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                    VXTextLocationRangeMake(VXTextLocationMakePlain(at), 0))
            .get(),
        pf::AttributedString::create(QStringLiteral(" "), model->mainTextString()->attributesAtIndex(at - (before ? 1 : 0), nullptr)).get());
}

TEST_P(TableEditFlowTest, EveryTableEditFlowsToThePagesOfTheSavedTextFlowedFromScratch)
{
    const QString path = folder_.filePath(QStringLiteral("Book.tarsin"));
    pf::Ref<pf::Error> error;
    ASSERT_TRUE(bookDocumentWriteToPath(tableFlowBookJSON(), path, &error))
        << (error ? error->localizedDescription().toStdString() : "");
    model_ = open(path);
    ASSERT_TRUE(model_);
    model_->flowTextAndUpdateXrefs();

    // The table put in before the sixth paragraph (or before the fifth
    // one's break), and flowed.
    const QString& text = model_->mainTextString()->string();
    // Each pass leaves the offset just past a return, so after six it is the first character of a
    // paragraph. Taking one off lands on the return itself: with the sixth return at 500 the table
    // goes in at 501, or at 500 between the paragraph's text and its return. The text is read by
    // reference and is not used again once the table goes in.
    qsizetype at = 0;
    for (int p = 0; p < 6 && at >= 0; ++p)
        at = text.indexOf(QLatin1Char('\r'), at) + 1;
    ASSERT_GT(at, 0);
    tableStart_ = uint64_t(at) - (GetParam().afterText ? 1 : 0);
    pf::Ref<pf::AttributedString> run = VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
        tableFlowRowGroups(GetParam().alternateRows), model_->mainTextString()->attributesAtIndex(tableStart_, nullptr));
    model_->disableTriggers();
    model_->replaceTextInRangeWithAttributedString(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                    VXTextLocationRangeMake(VXTextLocationMakePlain(tableStart_), 0))
            .get(),
        run.get());
    model_->enableTriggers();
    model_->flowTextAndUpdateXrefs();
    // Closes the undo group of the insertion, so that it is not joined with the first edit.
    model_->undoManager()->closeAllOpenGroups();
    // The edits are meant to move page breaks inside the table and repeat its header, which needs
    // a table over several pages. The 120 rows of 16 come to 1920 in height.
    ASSERT_GE(model_->lastFlowPageCount(), 4u) << "the table runs over pages";
    holdTable();
    ASSERT_TRUE(editor_->adapter() && editor_->adapter()->editableTable());

    // The order matters, since each edit finds the table the ones before it left. The first two
    // each add a row to the 120, so the last row is then 121, which is the kTableRows + 1 selected
    // by the third. Rows are deleted at full width with kTableColumns only because the column is
    // added later. Insert, drop or reorder an entry and the rows and columns of those after it
    // must be worked out again.
    const std::vector<TableFlowEdit> edits{
        {"a row added in the middle", [](VXTableEditorImp* e) { command(e, VXGridRectMake(0, 60, 1, 1), VXTableCommandAddRowBelow); }},
        {"a row added below the header", [](VXTableEditorImp* e) { command(e, VXGridRectMake(1, 0, 1, 1), VXTableCommandAddRowBelow); }},
        {"a row added at the end", [](VXTableEditorImp* e) { command(e, VXGridRectMake(0, kTableRows + 1, 1, 1), VXTableCommandAddRowBelow); }},
        {"a block merged", [](VXTableEditorImp* e) { command(e, VXGridRectMake(0, 20, kTableColumns, 5), VXTableCommandMergeCells); }},
        {"the merged block split", [](VXTableEditorImp* e) { command(e, VXGridRectMake(0, 20, kTableColumns, 5), VXTableCommandSplitHorizontally); }},
        {"two cells of a row merged", [](VXTableEditorImp* e) { command(e, VXGridRectMake(1, 90, 2, 1), VXTableCommandMergeCells); }},
        {"three rows deleted", [](VXTableEditorImp* e) { command(e, VXGridRectMake(0, 40, kTableColumns, 3), VXTableCommandDeleteCells); }},
        {"a column added", [](VXTableEditorImp* e) { command(e, VXGridRectMake(1, 10, 1, 1), VXTableCommandAddColumnAfter); }},
        {"a row added above the first body row", [](VXTableEditorImp* e) { command(e, VXGridRectMake(0, 1, 1, 1), VXTableCommandAddRowAbove); }},
        {"two header cells merged", [](VXTableEditorImp* e) { command(e, VXGridRectMake(1, 0, 2, 1), VXTableCommandMergeCells); }},
        {"a row added in the middle under the merged header", [](VXTableEditorImp* e) { command(e, VXGridRectMake(0, 70, 1, 1), VXTableCommandAddRowBelow); }},
        // The text beside the table changed in the flow of a table edit:
        // the lines of the first and last rows meet other text.
        {"a row added and a space typed after the table, flowed as one", [](VXTableEditorImp* e) {
             command(e, VXGridRectMake(0, 50, 1, 1), VXTableCommandAddRowBelow);
             typeSpaceBesideTable(e, false);
         }},
        {"a row added and a space typed before the table, flowed as one", [](VXTableEditorImp* e) {
             command(e, VXGridRectMake(0, 50, 1, 1), VXTableCommandAddRowBelow);
             typeSpaceBesideTable(e, true);
         }, 1},
        // A cell's text typed into, in the first row, a middle row and the
        // last: the row group stays, its cell's text changes.
        {"text typed into a cell of the header row", [](VXTableEditorImp* e) { typeIntoCell(e, 0, 1, QStringLiteral("typed ")); }, 0, true},
        {"text typed into a cell of a middle row", [](VXTableEditorImp* e) { typeIntoCell(e, 60, 2, QStringLiteral("typed ")); }, 0, true},
        {"text typed into a cell of the last row", [](VXTableEditorImp* e) {
             // Rows have been added and deleted by now, so the last one is read from the grid when
             // the edit runs.
             typeIntoCell(e, uint64_t(e->adapter()->editableTable()->gridSize().height - 1), 0, QStringLiteral("typed "));
         }, 0, true},
        {"the last row deleted", [](VXTableEditorImp* e) {
             const VXGridSize size = e->adapter()->editableTable()->gridSize();
             // The width comes from the grid, because the added column has made the table wider
             // than kTableColumns.
             command(e, VXGridRectMake(0, size.height - 1, size.width, 1), VXTableCommandDeleteCells);
         }},
    };
    // Goes one past the end of the list: that extra pass is the undo. There is no edit at that
    // index, so each use of edits[i] stands behind a test of undoing.
    for (size_t i = 0; i <= edits.size(); ++i) {
        const bool undoing = i == edits.size();
        SCOPED_TRACE(undoing ? std::string("the last edit undone") : std::string(edits[i].name));
        // Everything an edit does falls between disabling and enabling the triggers, so a row
        // added and a space typed reach the flow together. No flow is called on the edited model
        // here, unlike after the insertion: the pages compared are those the model makes by
        // itself.
        model_->disableTriggers();
        if (undoing) {
            model_->undoManager()->closeAllOpenGroups();
            model_->undoManager()->undo();
        } else {
            edits[i].perform(editor_.get());
        }
        model_->enableTriggers();
        // Closing the group after each edit keeps the edits apart in the undo history, so the undo
        // at the end takes back the deleted row and nothing more.
        model_->undoManager()->closeAllOpenGroups();
        if (!undoing && (edits[i].movesTable || edits[i].editsCellText)) {
            // The offset is moved before the table is looked up, since holdTable starts from it.
            tableStart_ += uint64_t(edits[i].movesTable);
            holdTable();
        }
        if (undoing)
            holdTable();
        ASSERT_TRUE(editor_->adapter() && editor_->adapter()->editableTable());
        pf::Ref<VXTarsinDocumentModel> fresh = savedAndOpened(model_.get());
        ASSERT_TRUE(fresh);
        // The texts are compared before the pages, so that something lost in saving is reported as
        // such and not as a difference of layout. The assertions are fatal: after a failure the
        // later edits would only repeat it.
        ASSERT_EQ(fresh->mainTextString()->string(), model_->mainTextString()->string()) << "saved and opened";
        ASSERT_EQ(tableFlowFirstDifference(tableFlowPages(model_.get()), tableFlowPages(fresh.get())), std::string());
    }
}

// Runs the whole list three times: plain rows and alternate rows at the start of a paragraph, and
// plain rows after a paragraph's text.
INSTANTIATE_TEST_SUITE_P(PlainAndAlternateRows, TableEditFlowTest,
                         ::testing::Values(TableFlowPlace{false, false}, TableFlowPlace{true, false},
                                           TableFlowPlace{false, true}),
                         [](const ::testing::TestParamInfo<TableFlowPlace>& info) {
                             // gtest needs a distinct name for each value; these give PlainRows,
                             // AlternateRows and PlainRowsAfterText.
                             return std::string(info.param.alternateRows ? "AlternateRows" : "PlainRows") +
                                    (info.param.afterText ? "AfterText" : "");
                         });

} // namespace
