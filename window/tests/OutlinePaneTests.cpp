// The outline pane in a document's window: its rows after edits of the
// live document, a click on a row, levels, deletion with undo, the empty
// pane's caption, the bookmark form of a row and renaming a row in place.

#include "window/tests/DocumentTestSupport.h"
#include "window/tests/PaneWindowFixture.h"

#include "window/controls/VXDocumentAuxHeader.h"
#include "window/fields/VXHooterView.h"
#include "window/outline/VXBookmarkEditController.h"
#include "window/outline/VXNewTableViewCellTitleEditController.h"
#include "window/outline/VXOutlineItemView.h"
#include "window/outline/VXOutlinePaneViewController.h"

#include "extensions/sample/BookDocument.h"
#include "document/maps/VXAutotitleMap.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/crossrefs/VXBookmarksMap.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structure-operations/maintenance/VXAutotitleParagraphLevels.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"
#include "platform-ui/testing/UiTestApplication.h"
#include "controls/popups/VXAssignVirtualTargetPopup.h"
#include "controls/tables/VXNewTableViewCellView.h"
#include "controls/tags/VXTagFilter.h"

#include "pf/String.h"
#include "pf/ui/TextField.h"
#include "window/aspect/VXDocumentAspect.h"
#include "text-editing/typing/VXTextEditor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <functional>

namespace {

using doctest::DocumentTest;
using doctest::PaneWindowFixture;

// A heading row reduced to what the model and the pane can both supply. The defaulted comparison
// is exact on title and level, so both sides must pass their titles through outlinePaneSpaced and
// count levels from the same base before they are compared.
struct OutlinePaneRow {
    QString title;
    uint64_t level = 0;
    bool operator==(const OutlinePaneRow&) const = default;
};

// Lets the test framework print a row readably when two lists differ, as in "1 A picture", instead
// of dumping its bytes. It stays in the struct's own namespace so that argument-dependent lookup
// finds it.
std::ostream& operator<<(std::ostream& out, const OutlinePaneRow& row)
{
    return out << row.level << " " << row.title.toStdString();
}

QString outlinePaneSpaced(QString text)
{
    // U+0003 has to go before the trimming. It is no whitespace, so left at the end it would
    // shield the space in front of it from trimmed().
    text.remove(QChar(0x0003));
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// The headings as the document model's last flow found them, with the
// levels of their streams counted from the shallowest.
std::vector<OutlinePaneRow> modelHeadings(VXTarsinDocumentModel* model)
{
    std::vector<OutlinePaneRow> rows;
    VXAutotitleMap* map = model->autotitleMap();
    // Starts at the largest value so that the first structure element replaces it. A map without
    // structure elements leaves it there, which does no harm because the second loop then
    // subtracts nothing.
    uint64_t shallowest = UINT64_MAX;
    for (uint64_t i = 0; i < map->elementsCount(); ++i)
        if (map->elementInfoAtIndex(i).fIsStructure)
            shallowest = std::min(shallowest, map->elementInfoAtIndex(i).fLevel);
    // A second pass is needed because the shallowest heading need not come first. Stream levels 3,
    // 2, 4 give a shallowest of 2 and rows at 1, 0 and 2.
    for (uint64_t i = 0; i < map->elementsCount(); ++i) {
        const VXAutotitleMapElement info = map->elementInfoAtIndex(i);
        if (info.fIsStructure)
            rows.push_back({outlinePaneSpaced(model->outlineCaptionForAutotitleMapIndex(i)), info.fLevel - shallowest});
    }
    return rows;
}

// The heading rows the pane's list has, with their indentation in the list.
std::vector<OutlinePaneRow> paneHeadings(VXOutlinePaneViewController& pane)
{
    std::vector<OutlinePaneRow> rows;
    VXNewTableView* table = pane.itemsTable();
    for (uint64_t r = 0; r < table->rowCount(); ++r) {
        // Section headers and bookmarks are passed over. The rows under a closed heading are not
        // in the table at all, so the result equals modelHeadings only while every heading is open
        // and no filter is set.
        pf::Ref<VXOutlineItem> item = pane.browserController()->itemAtIndex(r);
        // The level comes from the data source that indents the list, not from the item, so the
        // comparison covers what the list draws.
        if (item && item->isStructureAutotitle())
            rows.push_back({outlinePaneSpaced(item->title), table->dataSource()->indentLevelForRowTableView(r, *table)});
    }
    return rows;
}

// Finds the first row that contains the words, so a number in front of a heading's title does not
// matter. Bookmark rows match too; only section headers are excluded. The result may be
// VXOutlineNotFound, which must be ruled out before it is used as a row.
uint64_t rowTitled(VXOutlinePaneViewController& pane, const QString& words)
{
    for (uint64_t r = 0; r < pane.itemsTable()->rowCount(); ++r) {
        pf::Ref<VXOutlineItem> item = pane.browserController()->itemAtIndex(r);
        if (item && item->type != VXOutlineItemSectionHeader && item->title.contains(words))
            return r;
    }
    return VXOutlineNotFound;
}

// Common ground for the pane tests: opening the sample in a window, ending an undo step and
// clicking rows as a person would. The helpers are static and take the window or pane as an
// argument, so tests that build their own window can use them as well.
class OutlinePane : public DocumentTest {
protected:
    void SetUp() override { uitest::application(); }
    // Returns null when the sample does not open, so each caller asserts the result first. The
    // returned fixture owns the window; references to its pane, table or model must not outlive
    // it.
    std::unique_ptr<PaneWindowFixture> openSample()
    {
        pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
        if (!document)
            return nullptr;
        auto fixture = std::make_unique<PaneWindowFixture>(document);
        // This is a toggle: it shows the outline because a new window starts with the pane hidden,
        // and a second call would hide it again. Settling afterwards gives the main loop a turn
        // before the rows are read.
        fixture->window().toggleSidePaneItem(QStringLiteral("outline"));
        uitest::settle();
        return fixture;
    }
    // The beat between two events of a person, which ends an undo step.
    static void endOfEvent()
    {
        // The tests count undo steps, so each edit that is to be undone on its own needs this beat
        // after it. Without the beat, typing a paragraph and making it a heading could fall into
        // one step, and the number of undo commands would no longer fit.
        VXIdleBeatManager::sharedManager()->idleBeat();
        uitest::settle();
    }
    static VXTextEditor* editorOf(PaneWindowFixture& fixture) { return fixture.pane(0).currentTextEditor(); }
    // A person's click in the middle of the row.
    static void clickRow(VXOutlinePaneViewController& pane, uint64_t row)
    {
        // Only the location is set, so modifiers and click count keep their defaults and this is a
        // plain single click. The row's rectangle is used in the table's own coordinates. The row
        // must exist, so callers rule out VXOutlineNotFound first.
        pf::ui::MouseEvent click;
        const pf::Rect rect = pane.itemsTable()->rowRectForRowIndex(row);
        click.location = {pf::midX(rect), pf::midY(rect)};
        pane.itemsTable()->mouseDown(click);
        pane.itemsTable()->mouseUp(click);
    }
};

// Takes one probe heading through typing, relevelling and deletion, with undo after the last two.
// After each step the pane's rows are compared with headings read afresh from the model, so the
// checks do not depend on how the sample numbers its headings.
TEST_F(OutlinePane, TheRowsAreTheModelsHeadingsAfterAHeadingIsTypedRelevelledAndDeleted)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    VXTarsinDocumentModel* model = fixture->model();
    // A copy by value, which the deletion at the end has to restore exactly. Two headings at least
    // are asked for so that a comparison of empty or single-row lists cannot pass for a real one.
    const std::vector<OutlinePaneRow> original = modelHeadings(model);
    ASSERT_GE(original.size(), 2u);
    EXPECT_EQ(paneHeadings(pane), original);
    EXPECT_FALSE(pane.browserBlocked());

    // A new paragraph typed at the end of the text and made a heading of
    // the first structure stream.
    VXTextEditor* editor = editorOf(*fixture);
    // The caret goes before the text's last character, which stays behind the new paragraph: in a
    // text of 500 characters that is location 499. The subtraction is unsigned and needs a text
    // that is not empty, which the headings asserted above guarantee.
    const uint64_t end = uint64_t(model->mainTextString()->string().size()) - 1;
    editor->setSelectedRange(pf::makeRange(end, 0));
    // The carriage return starts a new paragraph and leaves the caret in it. The level command
    // below is given no range, so it works on the paragraph the caret is in.
    editor->insertStringAtSelection(QStringLiteral("\rOutline probe heading"));
    endOfEvent();
    const QString first = model->autotitleConfiguration()->firstStructureStreamIdentification();
    ASSERT_TRUE(fixture->pane(0).editorController()->editor()->applyAutotitleLevelManipulationTypeStreamIdentification(
        VXAutotitleLevelMakeHeading, first));
    endOfEvent();
    std::vector<OutlinePaneRow> typed = modelHeadings(model);
    ASSERT_EQ(typed.size(), original.size() + 1);
    // Only the end of the title is compared, because the caption may have a number in front of the
    // typed words.
    EXPECT_TRUE(typed.back().title.endsWith(QStringLiteral("Outline probe heading")));
    EXPECT_EQ(paneHeadings(pane), typed);

    // One level deeper from the pane's level command, then back.
    const uint64_t row = rowTitled(pane, QStringLiteral("Outline probe heading"));
    ASSERT_NE(row, VXOutlineNotFound);
    clickRow(pane, row);
    // The command method is called directly below, so its validation is asked separately. It
    // depends on the selection, which is why the row is clicked first.
    ASSERT_TRUE(pane.validateAction(QStringLiteral("tarsinIncreaseLevel:")));
    pane.increaseDecreaseLevelWithIncrease(true);
    endOfEvent();
    std::vector<OutlinePaneRow> deeper = modelHeadings(model);
    ASSERT_EQ(deeper.size(), typed.size());
    // Levels are relative to the shallowest heading, so this difference of one holds because
    // another heading keeps that base in place. Were the probe the only shallowest heading, the
    // base would move down with it.
    EXPECT_EQ(deeper.back().level, typed.back().level + 1);
    EXPECT_EQ(paneHeadings(pane), deeper);
    // No beat follows the undo: the pane must already agree with the model when performAction
    // returns.
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(paneHeadings(pane), modelHeadings(model));
    EXPECT_EQ(modelHeadings(model).back().level, typed.back().level);

    // Deleting the heading takes its text too; undo brings both back.
    const QString before = model->mainTextString()->string();
    const uint64_t again = rowTitled(pane, QStringLiteral("Outline probe heading"));
    ASSERT_NE(again, VXOutlineNotFound);
    clickRow(pane, again);
    ASSERT_TRUE(pane.validateAction(QStringLiteral("deleteSelectedRows:")));
    // The model, the rows and the text are checked without settling, so the deletion has to reach
    // all three before the call returns.
    pane.deleteSelectedRows();
    EXPECT_EQ(modelHeadings(model), original);
    EXPECT_EQ(paneHeadings(pane), original);
    EXPECT_FALSE(model->mainTextString()->string().contains(QStringLiteral("Outline probe heading")));
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(model->mainTextString()->string(), before);
    EXPECT_EQ(paneHeadings(pane), modelHeadings(model));
}

// Checks both directions between caret and selection: a click moves the caret to the heading, and
// a moved caret changes the selected row. The last heading is used so that a caret still at the
// start cannot pass for a successful jump.
TEST_F(OutlinePane, AClickOnARowPutsTheCaretAtItsHeadingAndTheCaretSelectsItsRow)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    VXTarsinDocumentModel* model = fixture->model();
    VXAutotitleMap* map = model->autotitleMap();
    // The last heading, far from the caret at the start.
    uint64_t last = 0;
    // Each structure element overwrites the index, so the last one remains. It is an index into
    // the map, which also counts elements that are not headings, and so must not be used as a row
    // number.
    for (uint64_t i = 0; i < map->elementsCount(); ++i)
        if (map->elementInfoAtIndex(i).fIsStructure)
            last = i;
    const QString title = outlinePaneSpaced(model->outlineCaptionForAutotitleMapIndex(last));
    uint64_t row = VXOutlineNotFound;
    // The loop runs on after a match, so of several headings with the same title the lowest row
    // wins. That is the one that fits the last map element.
    for (uint64_t r = 0; r < pane.itemsTable()->rowCount(); ++r)
        if (pf::Ref<VXOutlineItem> item = pane.browserController()->itemAtIndex(r);
            item && item->isStructureAutotitle() && outlinePaneSpaced(item->title) == title)
            row = r;
    ASSERT_NE(row, VXOutlineNotFound);
    clickRow(pane, row);
    uitest::settle();
    const pf::Range caret = fixture->pane(0).editorController()->editor()->currentMainDocumentRange();
    // The caret is translated from a text location into an element index of the map, so it is
    // compared with the index and not with an offset in the text.
    EXPECT_EQ(map->textRangeToMapRange(caret).location, last);
    EXPECT_EQ(pane.itemsTable()->selection(), VXIndexSet{row});

    // The caret moved in the text selects the row of its heading.
    editorOf(*fixture)->setSelectedRange(pf::makeRange(0, 0));
    // Called directly so that the check does not depend on when the pane follows the caret by
    // itself. The check below asks only that the old row has lost the selection, not which row has
    // gained it.
    pane.refreshSelection();
    EXPECT_NE(pane.itemsTable()->selection(), VXIndexSet{row});

    // A click on the first section's header goes to the start of the text.
    editorOf(*fixture)->setSelectedRange(pf::makeRange(map->elementOffsetAtIndex(last), 0));
    clickRow(pane, 0);
    EXPECT_EQ(fixture->pane(0).editorController()->editor()->currentMainDocumentRange().location, 0u);
}

// Closing and reopening a heading must bring back the same number of rows, and so must setting and
// clearing a filter. The filter that matches nothing blocks the list with a caption of its own,
// different from the one for a document without headings.
TEST_F(OutlinePane, AClosedHeadingHidesItsRowsAndAFilterWithoutMatchesShowsTheCaption)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    VXNewTableView* table = pane.itemsTable();
    uint64_t parent = VXOutlineNotFound;
    // The loop condition stops at the first open heading that has rows below it. A heading without
    // subnodes would make the arrow checks meaningless.
    for (uint64_t r = 0; r < table->rowCount() && parent == VXOutlineNotFound; ++r)
        if (pf::Ref<VXOutlineItem> item = pane.browserController()->itemAtIndex(r);
            item && item->isStructureAutotitle() && item->hasSubnodes)
            parent = r;
    ASSERT_NE(parent, VXOutlineNotFound);
    const uint64_t rows = table->rowCount();
    // The arrow commands act on the selected row, so the click has to come before them.
    clickRow(pane, parent);
    ASSERT_TRUE(table->doCommand(VXCommand::MoveLeft));
    // How many rows vanish depends on the sample, so only a drop is checked here; reopening must
    // then restore the exact count.
    EXPECT_LT(table->rowCount(), rows);
    EXPECT_FALSE(pane.browserController()->itemAtIndex(parent)->isExpanded);
    ASSERT_TRUE(table->doCommand(VXCommand::MoveRight));
    EXPECT_EQ(table->rowCount(), rows);

    // Setting the field's text from code is followed by an explicit setTextFilter with the same
    // text, so the check does not rely on the field reporting the change.
    pane.itemFilterField()->setStringValue(QStringLiteral("no heading says this"));
    pane.setTextFilter(pane.itemFilterField()->stringValue());
    EXPECT_TRUE(pane.browserBlocked());
    EXPECT_EQ(pane.browserBlockingCaption(), QStringLiteral("No Filter Results"));
    // While filtering, the arrows open and close nothing.
    pane.setTextFilter(QString());
    EXPECT_FALSE(pane.browserBlocked());
    EXPECT_EQ(table->rowCount(), rows);
}

TEST_F(OutlinePane, AClosedHeadingStaysClosedInTheSavedDocument)
{
    // The save below writes to the file it opened, so the test works on a copy and leaves the
    // sample as the other tests expect it. QFile::copy fails if the target already exists.
    ASSERT_TRUE(QFile::copy(doctest::samplePath(), path("Kept.tarsin")));
    // Declared outside the block so that it outlives the first window and document. Both are gone
    // when the block ends, so the closed state seen afterwards has to come from the file.
    uint64_t rowsClosed = 0;
    {
        pf::Ref<VXTarsinDocument> document = open(path("Kept.tarsin"));
        ASSERT_TRUE(document);
        PaneWindowFixture fixture(document);
        fixture.window().toggleSidePaneItem(QStringLiteral("outline"));
        VXOutlinePaneViewController& pane = *fixture.window().outlinePane();
        const uint64_t parent = rowTitled(pane, QStringLiteral("English"));
        ASSERT_NE(parent, VXOutlineNotFound);
        ASSERT_TRUE(pane.browserController()->itemAtIndex(parent)->hasSubnodes);
        // This call flips the row's state. The second argument is not the wanted state: the
        // hidden-pane test passes false both to close this heading and to open it again.
        pane.toggleDisclosureOfItemAtRow(parent, false);
        rowsClosed = pane.itemsTable()->rowCount();
        // What Save does first.
        document->flushChanges();
        ASSERT_TRUE(document->saveToURLOfTypeForSaveOperationError(path("Kept.tarsin"), VXTarsinZippedDocumentDocumentType,
                                                                  VXTarsinDocument::kSaveOperation, nullptr));
    }
    pf::Ref<VXTarsinDocument> again = open(path("Kept.tarsin"));
    ASSERT_TRUE(again);
    PaneWindowFixture fixture(again);
    fixture.window().toggleSidePaneItem(QStringLiteral("outline"));
    VXOutlinePaneViewController& pane = *fixture.window().outlinePane();
    EXPECT_EQ(pane.itemsTable()->rowCount(), rowsClosed);
    EXPECT_FALSE(pane.browserController()->itemAtIndex(rowTitled(pane, QStringLiteral("English")))->isExpanded);
}

// A pane nobody sees reads none of the flows; shown, it has the rows,
// selection and closed headings it would have had all along.
TEST_F(OutlinePane, AHiddenPaneReadsNoFlowAndShownHasTheHeadingsTheCaretAndTheClosedHeadingsOfNow)
{
    pf::Ref<VXTarsinDocument> document = open(doctest::samplePath());
    ASSERT_TRUE(document);
    PaneWindowFixture fixture(document);
    VXOutlinePaneViewController& pane = *fixture.window().outlinePane();
    VXTarsinDocumentModel* model = fixture.model();
    const std::vector<OutlinePaneRow> original = modelHeadings(model);
    // A pane that has not been shown yet starts stale with nothing read. The flow that laid out
    // the sample has marked it but built no rows.
    EXPECT_EQ(pane.reloadCount(), 0u);
    EXPECT_TRUE(pane.needsReload());

    // A heading typed at the end while the pane is hidden; the caret stays in it.
    VXTextEditor* editor = editorOf(fixture);
    const uint64_t end = uint64_t(model->mainTextString()->string().size()) - 1;
    editor->setSelectedRange(pf::makeRange(end, 0));
    editor->insertStringAtSelection(QStringLiteral("\rHidden probe heading"));
    endOfEvent();
    // Typing and this command are separated by a beat and so are two undo steps. The level
    // increase further down makes a third, and the undo commands near the end count on that.
    ASSERT_TRUE(fixture.pane(0).editorController()->editor()->applyAutotitleLevelManipulationTypeStreamIdentification(
        VXAutotitleLevelMakeHeading, model->autotitleConfiguration()->firstStructureStreamIdentification()));
    endOfEvent();
    const std::vector<OutlinePaneRow> typed = modelHeadings(model);
    ASSERT_EQ(typed.size(), original.size() + 1);
    EXPECT_EQ(pane.reloadCount(), 0u);

    fixture.window().toggleSidePaneItem(QStringLiteral("outline"));
    // One reload covers both edits made while the pane was hidden, however many flows they caused.
    EXPECT_EQ(pane.reloadCount(), 1u);
    EXPECT_FALSE(pane.needsReload());
    EXPECT_EQ(paneHeadings(pane), typed);
    const uint64_t probe = rowTitled(pane, QStringLiteral("Hidden probe heading"));
    ASSERT_NE(probe, VXOutlineNotFound);
    // The caret was left in the probe heading, so the first reload has to take the selection from
    // it without any click.
    EXPECT_EQ(pane.itemsTable()->selection(), VXIndexSet{probe});

    // A heading closed, the pane hidden behind another tab and the new
    // heading made one level deeper: no flow reads the outline until the
    // person presses the outline's tab, with the heading still closed.
    const uint64_t parent = rowTitled(pane, QStringLiteral("English"));
    ASSERT_NE(parent, VXOutlineNotFound);
    pane.toggleDisclosureOfItemAtRow(parent, false);
    const uint64_t rowsClosed = pane.itemsTable()->rowCount();
    fixture.window().toggleSidePaneItem(QStringLiteral("index"));
    // Read after the switch to the other tab, as the base for the counts below, so any reload that
    // closing the heading caused does not matter.
    const uint64_t reloads = pane.reloadCount();
    // The caret still stands in the probe heading, so that is the heading moved. No stream is
    // named here, unlike when a heading is made.
    ASSERT_TRUE(fixture.pane(0).editorController()->editor()->applyAutotitleLevelManipulationTypeStreamIdentification(
        VXAutotitleLevelIncrease, QString()));
    endOfEvent();
    const std::vector<OutlinePaneRow> deeper = modelHeadings(model);
    ASSERT_EQ(deeper.size(), typed.size());
    ASSERT_EQ(deeper.back().level, typed.back().level + 1);
    EXPECT_EQ(pane.reloadCount(), reloads);
    VXDocumentAuxHeader* tabs = fixture.window().auxHeader();
    // The tab is looked up by its ID, so the test does not depend on the order of the tabs.
    tabs->setSelectedItemIndex(int64_t(tabs->indexOfItemWithID(QStringLiteral("outline"))), true);
    EXPECT_EQ(pane.reloadCount(), reloads + 1);
    // A deeper level changes the probe's indentation but not the number of rows, so the count
    // taken before the switch still applies.
    EXPECT_EQ(pane.itemsTable()->rowCount(), rowsClosed);
    EXPECT_FALSE(pane.browserController()->itemAtIndex(rowTitled(pane, QStringLiteral("English")))->isExpanded);
    EXPECT_EQ(pane.itemsTable()->selection(), VXIndexSet{rowTitled(pane, QStringLiteral("Hidden probe heading"))});
    // Opened again because paneHeadings sees only rows that are in the list; with the heading
    // closed, its subheadings would be absent and the comparison with the model would fail.
    pane.toggleDisclosureOfItemAtRow(rowTitled(pane, QStringLiteral("English")), false);
    EXPECT_EQ(paneHeadings(pane), deeper);

    // The side pane closed and the heading undone back to a plain
    // paragraph. Each undo flushes the panes first, and the second and the
    // save's flush find the outline stale: they read its map, since the
    // saved disclosures name the document's rows one by one, but build no
    // rows nobody sees; the pane builds them when it shows.
    fixture.window().toggleSidePaneItem(QStringLiteral("outline"));
    // Three steps are on the undo stack: the typed paragraph, its heading and the deeper level.
    // Two undo commands take back the last two, so the typed words remain as a plain paragraph and
    // the number of headings is that of the start.
    ASSERT_TRUE(fixture.document()->performAction(QStringLiteral("undo:")));
    ASSERT_TRUE(fixture.document()->performAction(QStringLiteral("undo:")));
    ASSERT_EQ(modelHeadings(model).size(), original.size());
    EXPECT_EQ(pane.reloadCount(), reloads + 1);
    fixture.document()->flushChanges();
    EXPECT_EQ(pane.reloadCount(), reloads + 1);
    EXPECT_TRUE(pane.needsReload());
    // The cast gives null when the entry is absent or no array, which the assertion below catches.
    // The reference keeps this array for the comparison with what the second flush stores.
    pf::Ref<pf::Array> saved(const_cast<pf::Array*>(dynamic_cast<const pf::Array*>(
        model->storedOutlineStateDictionary()->objectForKey("disclosure-states"))));
    ASSERT_TRUE(saved);
    // A document may have no cross-reference map, and then no bookmarks are counted.
    VXBookmarksMap* bookmarks = model->xrefMap() ? model->xrefMap()->bookmarksMap() : nullptr;
    // One state is saved for each map element, heading or not, and one for each bookmark: 12
    // elements and 2 bookmarks would make 14. A saved list built from visible rows alone would
    // miss those under a closed heading.
    EXPECT_EQ(saved->count(), model->autotitleMap()->elementsCount() + (bookmarks ? bookmarks->count() : 0));
    fixture.window().toggleSidePaneItem(QStringLiteral("outline"));
    // One reload came from the tab press and the second from this showing. The two undo commands
    // and the flush in between added none.
    EXPECT_EQ(pane.reloadCount(), reloads + 2);
    EXPECT_EQ(paneHeadings(pane), original);
    // What the flush saved is what the pane with its rows saves.
    fixture.document()->flushChanges();
    EXPECT_TRUE(pf::isEqual(model->storedOutlineStateDictionary()->objectForKey("disclosure-states"), saved.get()));
}

// A text laid out a page at a time, as the window lays out a long book
// after its first pages: the shown pane reads the outline once at the end
// of a run of steps however many there were, in between on its own clock,
// and at once after a flow that brings an edit; the rows at the end are the
// document's.
TEST_F(OutlinePane, AShownPaneReadsAFlowInStepsAtItsEndAnEditAtOnceAndMeanwhileOnItsOwnClock)
{
    // Forty chapters, each on a page of its own under its heading.
    QJsonArray chapters;
    // The book has to be long enough that a flow of one page at a time is still unfinished after
    // the window opens, after a single step and after an edit.
    for (int c = 1; c <= 40; ++c)
        chapters.append(QJsonObject{
            {QStringLiteral("title"), QStringLiteral("Stepped chapter %1").arg(c)},
            {QStringLiteral("blocks"), QJsonArray{QJsonObject{{QStringLiteral("p"), QStringLiteral("Words of the chapter.")},
                                                              {QStringLiteral("note"), QJsonValue()}}}}});
    pf::Ref<pf::Error> error;
    // The error is printed if the write fails; it may be null, so it is tested before its
    // description is read.
    ASSERT_TRUE(bookDocumentWriteToPath(QJsonDocument(QJsonObject{{QStringLiteral("chapters"), chapters}}).toJson(),
                                        path("Stepped.tarsin"), &error))
        << (error ? error->localizedDescription().toStdString() : "");
    pf::Ref<VXTarsinDocument> document = open(path("Stepped.tarsin"));
    ASSERT_TRUE(document);
    // Set before the window is built, so that the first layout already stops early. The assertion
    // that the flow has stopped before the end confirms it.
    document->documentModel()->setFlowStepPages(1);
    PaneWindowFixture fixture(document);
    VXTarsinDocumentModel* model = fixture.model();
    ASSERT_TRUE(model->flowStoppedBeforeTheEnd());
    fixture.window().toggleSidePaneItem(QStringLiteral("outline"));
    VXOutlinePaneViewController& pane = *fixture.window().outlinePane();
    // Showing the pane reads once whatever has been laid out so far, even though the flow is
    // incomplete.
    EXPECT_EQ(pane.reloadCount(), 1u);

    // One step, then the main loop left to itself: the rows catch up
    // while the text is still not all laid out.
    model->flowNextPages();
    EXPECT_EQ(pane.reloadCount(), 1u);
    EXPECT_TRUE(pane.needsReload());
    // Waits for the pane's own clock in up to 60 turns of 0.05, which makes 3 in all, and leaves
    // as soon as the reload happens. The bound keeps a pane that never catches up from hanging the
    // test.
    for (int i = 0; i < 60 && pane.reloadCount() == 1; ++i)
        uitest::settle(0.05);
    EXPECT_EQ(pane.reloadCount(), 2u);

    // An edit between the steps is read with its flow, at once.
    VXTextEditor* editor = editorOf(fixture);
    // The first occurrence lies in the first chapter's body, on a page already laid out. Being
    // body text, the edit leaves the headings as they are, so the reload is due to the flow and
    // not to a changed title.
    const qsizetype words = model->mainTextString()->string().indexOf(QStringLiteral("Words of the chapter"));
    ASSERT_GE(words, 0);
    editor->setSelectedRange(pf::makeRange(uint64_t(words), 0));
    editor->insertStringAtSelection(QStringLiteral("More "));
    endOfEvent();
    // Were the flow complete here, the third reload could come from reaching the end, and the next
    // check would prove nothing about edits.
    ASSERT_TRUE(model->flowStoppedBeforeTheEnd());
    EXPECT_EQ(pane.reloadCount(), 3u);
    EXPECT_FALSE(pane.needsReload());

    int steps = 0;
    while (model->flowStoppedBeforeTheEnd()) {
        // The bound turns a flow that makes no progress into a failure instead of an endless loop.
        // Nothing in the loop waits on the main loop, so the steps run through without the pauses
        // the pane's clock used above.
        ASSERT_LT(++steps, 500) << "the steps do not reach the end";
        model->flowNextPages();
    }
    // With only one or two steps left, a single reload would say little about steps being gathered
    // into one.
    EXPECT_GE(steps, 5) << model->lastFlowPageCount() << " pages";
    // The count went 1 on showing, 2 by the clock, 3 for the edit and 4 at the end. One reload per
    // step would have made it at least 8.
    EXPECT_EQ(pane.reloadCount(), 4u);
    EXPECT_FALSE(pane.needsReload());
    EXPECT_EQ(paneHeadings(pane), modelHeadings(model));
    EXPECT_EQ(paneHeadings(pane).size(), 40u);
    // The timer of the steps before is stopped: nothing reads them again.
    uitest::settle(1.5);
    // A timer left running from the earlier steps would have raised the count to 5 during the
    // wait.
    EXPECT_EQ(pane.reloadCount(), 4u);
}

// A plain text brings no headings or bookmarks, so the list is blocked from the start. The caption
// must say so and not claim that a filter found nothing.
TEST_F(OutlinePane, ADocumentWithoutHeadingsOrBookmarksShowsItsCaption)
{
    ASSERT_TRUE(doctest::writeBytes(path("Plain.txt"), QByteArray("Just words.\n")));
    pf::Ref<VXTarsinDocument> document = open(path("Plain.txt"));
    ASSERT_TRUE(document);
    PaneWindowFixture fixture(document);
    fixture.window().toggleSidePaneItem(QStringLiteral("outline"));
    VXOutlinePaneViewController& pane = *fixture.window().outlinePane();
    EXPECT_TRUE(pane.browserBlocked());
    EXPECT_EQ(pane.browserBlockingCaption(), QStringLiteral("No Autotitles or Bookmarks in document"));
}

// Adds what the bookmark tests share: making a bookmark from words in the text, finding its row
// and listing the IDs the model holds. The title editing tests build on it too.
class OutlinePaneBookmarks : public OutlinePane {
protected:
    // A bookmark named after the words it is made on; its row's index.
    static uint64_t addBookmark(PaneWindowFixture& fixture, const QString& words)
    {
        VXTarsinDocumentModel* model = fixture.model();
        const qsizetype at = model->mainTextString()->string().indexOf(words);
        // A non-fatal check, because the fatal kind can be used only in functions that return
        // void.
        EXPECT_GE(at, 0);
        // The selection covers exactly the first occurrence of the words. The new bookmark takes
        // its name from them, which is why the row can then be looked up by the same words.
        editorOf(fixture)->setSelectedRange(pf::makeRange(uint64_t(at), uint64_t(words.size())));
        fixture.pane(0).editorController()->editor()->insertBookmark();
        endOfEvent();
        return bookmarkRow(*fixture.window().outlinePane(), words);
    }
    // Compares the type and the whole title, unlike rowTitled. A heading that merely contains
    // "English" is therefore not mistaken for the bookmark of that name.
    static uint64_t bookmarkRow(VXOutlinePaneViewController& pane, const QString& name)
    {
        for (uint64_t r = 0; r < pane.itemsTable()->rowCount(); ++r) {
            pf::Ref<VXOutlineItem> item = pane.browserController()->itemAtIndex(r);
            if (item && item->type == VXOutlineItemPlainBookmark && item->title == name)
                return r;
        }
        return VXOutlineNotFound;
    }
    // Lists the target IDs in the map's order and skips entries that are not rendering objects.
    // Callers compare whole lists, so a changed order counts as a difference as well as a changed
    // name.
    static std::vector<QString> bookmarkIDs(VXTarsinDocumentModel* model)
    {
        std::vector<QString> ids;
        for (const VXBookmarksMapItem& item : model->xrefMap()->bookmarksMap()->items())
            if (auto* rendering = dynamic_cast<const VXBookmarkRenderingObject*>(item.bookmark))
                ids.push_back(rendering->bookmarkObject()->xRefTargetID());
        return ids;
    }
};

// Adding and renaming are two undo steps, and the ID lists saved at the start and after adding are
// the states that undo and redo must land on.
TEST_F(OutlinePaneBookmarks, ABookmarkAddedRenamedInItsRowAndDeletedUndoesStepByStep)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    VXTarsinDocumentModel* model = fixture->model();
    const std::vector<QString> before = bookmarkIDs(model);

    const uint64_t row = addBookmark(*fixture, QStringLiteral("English"));
    ASSERT_NE(row, VXOutlineNotFound);
    const std::vector<QString> added = bookmarkIDs(model);
    ASSERT_EQ(added.size(), before.size() + 1);
    EXPECT_EQ(pane.browserController()->itemAtIndex(row)->type, VXOutlineItemPlainBookmark);

    // The row's form: a new name and a remark, committed by Return.
    clickRow(pane, row);
    // Opens the form of the selected row, so the click before it is what decides which bookmark is
    // edited.
    pane.openSelectedItem();
    uitest::settle();
    VXBookmarkEditCellController* form = pane.bookmarkEditController();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->targetIDField());
    EXPECT_EQ(form->targetIDField()->stringValue(), QStringLiteral("English"));
    // While the form is open the pane asks for at least 250, so the form's fields are not
    // squeezed.
    EXPECT_GE(pane.minWidthForView(), 250);
    // The remark is set before the name is committed, so one Return writes both and they share one
    // undo step.
    form->setRemarkText(QStringLiteral("a remark"));
    form->setTargetIDText(QStringLiteral("Renamed place"));
    form->targetIDFieldDidEndWithReturn();
    endOfEvent();
    std::vector<QString> renamed = bookmarkIDs(model);
    // The new name must be there and the old one gone; checking only the first would also accept a
    // second bookmark made beside the original.
    EXPECT_NE(std::find(renamed.begin(), renamed.end(), QStringLiteral("Renamed place")), renamed.end());
    EXPECT_EQ(std::find(renamed.begin(), renamed.end(), QStringLiteral("English")), renamed.end());
    const uint64_t renamedRow = bookmarkRow(pane, QStringLiteral("Renamed place"));
    ASSERT_NE(renamedRow, VXOutlineNotFound);
    EXPECT_EQ(pane.browserController()->itemAtIndex(renamedRow)->comment(), QStringLiteral("a remark"));
    // After this the pane has no edit controller, so the form pointer obtained above must not be
    // used any more.
    pane.closeSelectedItem();
    EXPECT_FALSE(pane.bookmarkEditController());

    // Undo gives the old name back; the next undo takes the bookmark away.
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    // The first undo has to restore the name in place, without removing the bookmark; the second
    // then takes back its insertion.
    EXPECT_EQ(bookmarkIDs(model), added);
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(bookmarkIDs(model), before);
    EXPECT_EQ(bookmarkRow(pane, QStringLiteral("English")), VXOutlineNotFound);

    // Deleted with the text it stands in, and back with undo.
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("redo:")));
    ASSERT_EQ(bookmarkIDs(model), added);
    // The bookmark is held in the text by a single character with this code. Selecting and
    // deleting that one character must take the bookmark and its row with it, and undo must bring
    // back both.
    const qsizetype mark = model->mainTextString()->string().indexOf(QChar(0xF6FB));
    ASSERT_GE(mark, 0);
    editorOf(*fixture)->setSelectedRange(pf::makeRange(uint64_t(mark), 1));
    editorOf(*fixture)->deleteBackward();
    EXPECT_EQ(bookmarkIDs(model), before);
    EXPECT_EQ(bookmarkRow(pane, QStringLiteral("English")), VXOutlineNotFound);
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(bookmarkIDs(model), added);
    EXPECT_NE(bookmarkRow(pane, QStringLiteral("English")), VXOutlineNotFound);
}

// The first half tries a name that is already taken, the second writes a remark alone. In both,
// the list of target IDs must stay the same, and no tag notification may be posted.
TEST_F(OutlinePaneBookmarks, ANameAnotherTargetUsesIsRefusedAndEditingTheRemarkAloneKeepsTheTags)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    VXTarsinDocumentModel* model = fixture->model();
    ASSERT_NE(addBookmark(*fixture, QStringLiteral("English")), VXOutlineNotFound);
    const uint64_t row = addBookmark(*fixture, QStringLiteral("written"));
    ASSERT_NE(row, VXOutlineNotFound);
    const std::vector<QString> ids = bookmarkIDs(model);

    int tagPosts = 0;
    // Passing null as the object listens to every sender. The block refers to a local counter, so
    // the observer has to be removed before the test ends.
    const auto token = pf::NotificationCenter::defaultCenter().addObserver(
        VXBookmarkEditControllerDidModifyTags, nullptr, [&](const pf::Notification&) { ++tagPosts; });
    // Opens the form by row number, so no click or selection is needed first.
    pane.expandOrCollapseOutlineItemAtIndex(row, true);
    uitest::settle();
    VXBookmarkEditCellController* form = pane.bookmarkEditController();
    ASSERT_TRUE(form);
    form->setTargetIDText(QStringLiteral("English"));
    form->targetIDFieldDidEndWithReturn();
    // The old name stays, the rejected one is kept for the warning.
    EXPECT_TRUE(form->duplicateWarningShown());
    EXPECT_TRUE(form->targetIDNotUniqueFlag());
    EXPECT_EQ(form->offendingTargetID(), QStringLiteral("English"));
    EXPECT_EQ(bookmarkIDs(model), ids);
    // Typing again hides the warning.
    form->setTargetIDText(QStringLiteral("written"));
    EXPECT_FALSE(form->duplicateWarningShown());
    form->setRemarkText(QStringLiteral("only the remark"));
    form->writeBookmark();
    EXPECT_EQ(bookmarkIDs(model), ids);
    EXPECT_EQ(tagPosts, 0);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

// Tags are set through the model, then read back through the filter's menu. Each choice is made by
// running the menu item's own action, as a person's choice would.
TEST_F(OutlinePaneBookmarks, TheTagFilterOffersTheRowsTagsAndShowsOnlyTheRowsWithAChosenTag)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    VXTarsinDocumentModel* model = fixture->model();
    const QStringList names{"English", "written", "page"};
    for (const QString& name : names)
        ASSERT_NE(addBookmark(*fixture, name), VXOutlineNotFound) << name.toStdString();
    VXTagFilter* filter = pane.itemTagFilter();
    ASSERT_TRUE(filter);
    ASSERT_EQ(filter->owner(), &pane);
    // The first menu asks for the tags: none yet.
    EXPECT_EQ(filter->popupMenu()->items().size(), 2u);

    // "English" gets "sea" and "draft", "written" gets "draft".
    const auto tagBookmark = [&](const QString& name, QStringList values) {
        const auto& items = model->xrefMap()->bookmarksMap()->items();
        for (uint64_t i = 0; i < items.size(); ++i) {
            auto* rendering = dynamic_cast<const VXBookmarkRenderingObject*>(items[i].bookmark);
            if (!rendering || rendering->bookmarkObject()->xRefTargetID() != name)
                continue;
            VXBookmark* old = rendering->bookmarkObject();
            auto tags = pf::MutableArray::create();
            for (const QString& value : values)
                tags->addObject(VXTag::tagWithValue(value));
            model->replaceBookmarkAtMapIndexWithBookmarkMarker(
                i, VXBookmark::initWithTargetIDCommentTagsRuntimeIdentification(
                       name, old->comment(), VXTagSet::tagSetWithTags(tags.get()), old->runtimeIdentification())
                       .get(),
                VXMarkerType::markerTypeWithValue(items[i].marker));
            endOfEvent();
            return;
        }
        ADD_FAILURE() << "no bookmark " << name.toStdString();
    };
    tagBookmark(QStringLiteral("English"), {"sea", "draft"});
    tagBookmark(QStringLiteral("written"), {"draft"});
    // The pane hears that tags changed and the menu asks again.
    pf::NotificationCenter::defaultCenter().postNotification(VXBookmarkEditControllerDidModifyTags, nullptr);
    auto menu = filter->popupMenu();
    // Two fixed entries and two tags make four: "draft" is listed once although two bookmarks
    // carry it. The tags are in alphabetical order, since "sea" was given first.
    ASSERT_EQ(menu->items().size(), 4u);
    EXPECT_EQ(static_cast<VXTag*>(menu->items()[2]->representedObject.get())->value(), "draft");
    EXPECT_EQ(static_cast<VXTag*>(menu->items()[3]->representedObject.get())->value(), "sea");

    // The bookmark rows (the headings above a match show with it).
    const auto shownRows = [&pane] {
        QStringList rows;
        for (uint64_t r = 0; r < pane.itemsTable()->rowCount(); ++r)
            if (pf::Ref<VXOutlineItem> item = pane.browserController()->itemAtIndex(r);
                item && item->type == VXOutlineItemPlainBookmark)
                rows << item->title;
        return rows;
    };
    // Taken before any tag is chosen, as the count that clearing the filter must restore.
    const uint64_t allRows = pane.itemsTable()->rowCount();
    // "sea": only "English".
    menu->items()[3]->action(*menu->items()[3]);
    EXPECT_EQ(shownRows(), QStringList{"English"});
    // and "draft": either tag passes.
    menu = filter->popupMenu();
    menu->items()[2]->action(*menu->items()[2]);
    EXPECT_EQ(shownRows(), (QStringList{"English", "written"}));
    // "<any or no tag>": every row again.
    menu = filter->popupMenu();
    menu->items()[0]->action(*menu->items()[0]);
    EXPECT_EQ(pane.itemsTable()->rowCount(), allRows);
    // The untagged bookmark "page" is back as well, which makes three.
    EXPECT_EQ(shownRows().size(), 3);
}

// A reference to an ID without a target makes that ID a virtual target. Giving the ID to a
// bookmark through the form must rename the bookmark, resolve the reference and be undone in one
// step.
TEST_F(OutlinePaneBookmarks, AVirtualTargetChosenInTheRowsFormRenamesTheBookmarkInOneUndoStep)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    VXTarsinDocumentModel* model = fixture->model();
    const uint64_t row = addBookmark(*fixture, QStringLiteral("English"));
    ASSERT_NE(row, VXOutlineNotFound);
    // A reference to an ID no target carries yet.
    const qsizetype at = model->mainTextString()->string().indexOf(QStringLiteral("written"));
    ASSERT_GE(at, 0);
    auto format = VXReferenceFormat::initWithFormatElementsFormatName(
        {VXReferenceFormatElement::freeTextElementWithText(QStringLiteral("see "))}, QStringLiteral("See"));
    auto reference = VXReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QStringLiteral("ghost"), format, VXReference::generateReferenceUniqueID(), 3);
    // The range has length 0, so the reference is inserted in front of the word and replaces
    // nothing.
    model->insertReferenceAtLocation(reference.get(),
                                     VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                                         VXDocumentPart::mainColumnPart(),
                                         VXTextLocationRangeMake(VXTextLocationMakePlain(uint64_t(at)), 0))
                                         .get());
    endOfEvent();
    const std::vector<QString> virtuals = model->xrefMap()->allVirtualTargetKeys();
    // Exactly one virtual target is needed here, because the popup checks below count on it.
    ASSERT_EQ(virtuals, std::vector<QString>{QStringLiteral("ghost")});
    // Taken after the reference is in, so it is the state just before the choice, to which one
    // undo must return.
    const std::vector<QString> named = bookmarkIDs(model);

    const uint64_t bookmark = bookmarkRow(pane, QStringLiteral("English"));
    ASSERT_NE(bookmark, VXOutlineNotFound);
    pane.expandOrCollapseOutlineItemAtIndex(bookmark, true);
    uitest::settle();
    VXBookmarkEditCellController* form = pane.bookmarkEditController();
    ASSERT_TRUE(form);
    VXAssignVirtualTargetPopup* popup = form->assignVirtualTargetPopup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->isEnabled());
    // One entry stands before the virtual targets, so "ghost" is at index 1.
    ASSERT_EQ(popup->numberOfItems(), 2);
    EXPECT_EQ(popup->itemAtIndex(1)->title, QStringLiteral("ghost"));
    // Selecting sets the entry but the test does not count on it to rename anything; the action on
    // the next line runs what a person's choice would run.
    popup->selectItemAtIndex(1);
    popup->action(*popup);
    endOfEvent();
    std::vector<QString> renamed = bookmarkIDs(model);
    EXPECT_NE(std::find(renamed.begin(), renamed.end(), QStringLiteral("ghost")), renamed.end());
    EXPECT_EQ(std::find(renamed.begin(), renamed.end(), QStringLiteral("English")), renamed.end());
    EXPECT_FALSE(form->targetIDNotUniqueFlag()) << "a virtual target's ID is free for a target";
    EXPECT_TRUE(model->xrefMap()->allVirtualTargetKeys().empty()) << "the reference has found its target";

    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(bookmarkIDs(model), named);
}

// Compares the full list of menu titles for both kinds of row, so an added, renamed or reordered
// entry shows up here as well.
TEST_F(OutlinePaneBookmarks, TheMenuOfABookmarkRowHasNeitherLevelsNorDeletionAndAHeadingsMenuDeletesIt)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    const uint64_t bookmark = addBookmark(*fixture, QStringLiteral("English"));
    ASSERT_NE(bookmark, VXOutlineNotFound);
    // Separators are dropped, so the lists hold the commands alone, in menu order.
    auto titles = [](const pf::ui::Menu& menu) {
        QStringList list;
        for (const auto& item : menu.items())
            if (!item->isSeparator)
                list << item->title;
        return list;
    };
    VXNewTableView& table = *pane.itemsTable();
    // Row 0 is a section header. Its menu must be empty but still an object, since the result is
    // used without a null check.
    EXPECT_TRUE(pane.menuForRowTableView(0, table)->items().empty());
    EXPECT_EQ(titles(*pane.menuForRowTableView(bookmark, table)),
              (QStringList{"Open Item", "Show Tag Levels Separately", "Show Remarks"}));
    // Asking for the menu has selected the row. The menu's commands therefore act on the row it
    // was opened for and not on an earlier selection.
    EXPECT_EQ(pane.itemsTable()->selection(), VXIndexSet{bookmark});

    const uint64_t heading = rowTitled(pane, QStringLiteral("A picture"));
    ASSERT_NE(heading, VXOutlineNotFound);
    // The menu is kept in a variable because its items' actions are run further down and must
    // still exist then.
    std::unique_ptr<pf::ui::Menu> menu = pane.menuForRowTableView(heading, table);
    EXPECT_EQ(titles(*menu), (QStringList{"Increase Level", "Decrease Level", "Delete Item", "Show Tag Levels Separately",
                                          "Show Remarks"}));
    const size_t headings = modelHeadings(fixture->model()).size();
    for (const auto& item : menu->items())
        if (item->title == QStringLiteral("Delete Item"))
            item->action(*item);
    EXPECT_EQ(rowTitled(pane, QStringLiteral("A picture")), VXOutlineNotFound);
    // Exactly one heading may go. The title check above would also pass if neighbouring headings
    // had been deleted along with it.
    EXPECT_EQ(modelHeadings(fixture->model()).size(), headings - 1);
}

// ---- renaming a row in place ----

class OutlinePaneTitleEditing : public OutlinePaneBookmarks {
protected:
    // What a person types over the whole title in the row's field.
    static void typeTitle(VXOutlinePaneViewController& pane, const QString& text)
    {
        VXNewTableViewCellTitleEditController* editor = pane.itemTitleEditController();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->editField());
        editor->editField()->selectAll();
        if (text.isEmpty())
            editor->editField()->doCommandBySelector(QStringLiteral("deleteBackward:"));
        else
            editor->editField()->insertText(text);
    }
    // Answers false when no title is being edited or the field does not handle the command. The
    // command may end the edit, so the controller must be fetched again afterwards and not kept
    // from before.
    static bool pressInField(VXOutlinePaneViewController& pane, const char* selector)
    {
        VXNewTableViewCellTitleEditController* editor = pane.itemTitleEditController();
        return editor && editor->editField() && editor->editField()->doCommandBySelector(QString::fromLatin1(selector));
    }
    // Gives null for a row without an item and for one whose object is no autotitle, such as a
    // bookmark, so callers check the result.
    static VXAutotitle* autotitleOfRow(VXOutlinePaneViewController& pane, uint64_t row)
    {
        pf::Ref<VXOutlineItem> item = pane.browserController()->itemAtIndex(row);
        return item ? dynamic_cast<VXAutotitle*>(item->object.get()) : nullptr;
    }
    // The authors of the tracked insertions in a text, in order.
    static std::vector<VXChangeAuthor*> insertionAuthors(const pf::AttributedString* text)
    {
        std::vector<VXChangeAuthor*> authors;
        for (uint64_t i = 0; text && i < text->length(); ++i)
            if (auto* insertion = dynamic_cast<VXCharacterInsertionDeletion*>(
                    text->attributeAtIndex(kCharacterInsertionKey, i, nullptr)))
                if (authors.empty() || authors.back() != insertion->author())
                    authors.push_back(insertion->author());
        return authors;
    }
    // Joins the titles without their levels into one string, so a test can compare all headings at
    // once or search for a single title.
    static QString headingTitles(VXTarsinDocumentModel* model)
    {
        QStringList titles;
        for (const OutlinePaneRow& row : modelHeadings(model))
            titles << row.title;
        return titles.join(QLatin1Char('|'));
    }
};

// Escape has to leave the headings alone, while Return and a loss of focus have to commit. Both
// committing ways run through the same steps, each undone before the next, so both start from the
// same headings.
TEST_F(OutlinePaneTitleEditing, ReturnAndLosingTheFocusRenameAHeadingInOneUndoStepAndEscapeKeepsIt)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    VXTarsinDocumentModel* model = fixture->model();
    const QString original = headingTitles(model);
    const uint64_t row = rowTitled(pane, QStringLiteral("A picture"));
    ASSERT_NE(row, VXOutlineNotFound);
    clickRow(pane, row);

    // Return on the selected row opens the field on the title alone, the
    // number standing around it.
    ASSERT_TRUE(pane.itemsTable()->doCommand(VXCommand::InsertNewline));
    VXNewTableViewCellTitleEditController* editor = pane.itemTitleEditController();
    ASSERT_TRUE(editor);
    EXPECT_EQ(pane.itemTitleEditRow(), row);
    // The field holds the title without the heading's number, though the row shows both. This is
    // why rows are found by containment while the field is compared with the bare title.
    EXPECT_EQ(outlinePaneSpaced(editor->editField()->text()->attributedString()->string()), QStringLiteral("A picture"));
    EXPECT_TRUE(editor->editField()->isFirstResponder());
    // The table must show the editor's own cell in this row, not a second one made beside it.
    EXPECT_EQ(pane.itemsTable()->cellForRowIndex(row), editor->cellView());

    // Escape drops what was typed.
    typeTitle(pane, QStringLiteral("Dropped title"));
    ASSERT_TRUE(pressInField(pane, "cancelOperation:"));
    EXPECT_FALSE(pane.itemTitleEditController());
    EXPECT_EQ(headingTitles(model), original);

    // A way to end the edit, with a name for the failure trace. The functions refer to the pane by
    // reference and so may run only inside this test.
    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"Return", [&] { ASSERT_TRUE(pressInField(pane, "insertNewline:")); }},
        {"focus elsewhere", [&] { pane.focusOnItemsTable(); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        const uint64_t at = rowTitled(pane, QStringLiteral("A picture"));
        ASSERT_NE(at, VXOutlineNotFound);
        pane.startEditingItemTitleAtRow(at);
        // The list reloads while the title is edited (the document flowed):
        // the field keeps its text, the caret and the keyboard.
        typeTitle(pane, QStringLiteral("A renamed"));
        // The new title is typed in two parts with a reload in between. "A renamed" and " picture"
        // join to "A renamed picture" only if text and caret both survive the reload.
        const pf::Range caret = pane.itemTitleEditController()->editField()->selectedRange();
        pane.itemsTable()->reloadData();
        ASSERT_TRUE(pane.itemTitleEditController());
        EXPECT_TRUE(pane.itemTitleEditController()->editField()->isFirstResponder());
        EXPECT_EQ(pane.itemTitleEditController()->editField()->selectedRange(), caret);
        pane.itemTitleEditController()->editField()->insertText(QStringLiteral(" picture"));
        ending.end();
        endOfEvent();
        EXPECT_FALSE(pane.itemTitleEditController());
        EXPECT_TRUE(headingTitles(model).contains(QStringLiteral("A renamed picture")));
        EXPECT_NE(rowTitled(pane, QStringLiteral("A renamed picture")), VXOutlineNotFound);
        // One undo step takes the whole rename back.
        ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
        EXPECT_EQ(headingTitles(model), original);
        EXPECT_NE(rowTitled(pane, QStringLiteral("A picture")), VXOutlineNotFound);
    }

    // An untouched title changes nothing, so leaves nothing to undo.
    const QString text = model->mainTextString()->string();
    pane.startEditingItemTitleAtRow(rowTitled(pane, QStringLiteral("A picture")));
    ASSERT_TRUE(pressInField(pane, "insertNewline:"));
    EXPECT_EQ(model->mainTextString()->string(), text);
}

// Four ways to start an edit run against the same row, and each must open the editor there. Each
// edit is cancelled before the next begins, so an editor left open cannot pass for one newly
// started.
TEST_F(OutlinePaneTitleEditing, ReturnOptionClickAndAClickOnTheSelectedRowsTitleStartAnEditButNotOnAHeader)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    VXNewTableView& table = *pane.itemsTable();
    const uint64_t row = rowTitled(pane, QStringLiteral("A table"));
    ASSERT_NE(row, VXOutlineNotFound);
    // A press on the title's first words, in the list's coordinates.
    auto onTitle = [&](uint64_t r) {
        auto* view = dynamic_cast<VXOutlineItemView*>(table.cellForRowIndex(r)->contentView());
        const pf::Rect title = view->titleRect();
        pf::ui::MouseEvent press;
        press.location = view->convertPointToView({title.origin.x + 4, pf::midY(title)}, &table);
        return press;
    };
    struct Start {
        const char* name;
        std::function<void(uint64_t)> start;
    };
    const Start starts[] = {
        {"Return", [&](uint64_t r) { clickRow(pane, r); table.doCommand(VXCommand::InsertNewline); }},
        {"Option-click", [&](uint64_t r) {
             pf::ui::MouseEvent press = onTitle(r);
             press.modifiers = pf::ui::ModifierOption;
             table.mouseDown(press);
             table.mouseUp(press);
         }},
        {"click on the selected row's title", [&](uint64_t r) {
             clickRow(pane, r);
             // Calls the handler for a later click on a selected row directly, so the test does
             // not have to wait out the delay.
             table.delayedSelectionClick(r, onTitle(r));
         }},
        {"double click on the title", [&](uint64_t r) {
             // A real double click arrives as two full presses: the first with the default click
             // count, the second with a count of 2. Both are sent so that the table sees the same
             // sequence.
             pf::ui::MouseEvent press = onTitle(r);
             table.mouseDown(press);
             table.mouseUp(press);
             press.clickCount = 2;
             table.mouseDown(press);
             table.mouseUp(press);
         }},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        start.start(row);
        ASSERT_TRUE(pane.itemTitleEditController());
        EXPECT_EQ(pane.itemTitleEditRow(), row);
        EXPECT_EQ(pane.currentOutlineItem()->title, pane.browserController()->itemAtIndex(row)->title);
        // The command goes to the table and not to the field, so this also checks that the table
        // hands it on to the running edit.
        ASSERT_TRUE(table.doCommand(VXCommand::CancelOperation));
        EXPECT_FALSE(pane.itemTitleEditController());
        // The section's header has no title to edit.
        pane.startEditingItemTitleAtRow(0);
        EXPECT_FALSE(pane.itemTitleEditController());
    }
}

// The two headings differ in who put them there. In the original text a rename must carry the
// author's mark; in a heading the same author inserted under tracking, a further mark would say
// nothing new.
TEST_F(OutlinePaneTitleEditing, ARenameIsTrackedUnderTheCurrentAuthorExceptInAHeadingThatAuthorInserted)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    VXTarsinDocumentModel* model = fixture->model();
    model->setTrackChangesMode(VXTarsinDocumentModel::kTrackChangesOn);
    endOfEvent();
    VXChangeAuthor* author = model->changeAuthor();
    ASSERT_TRUE(author);

    // A heading of the original text: the new words are the author's
    // tracked insertion.
    const uint64_t old = rowTitled(pane, QStringLiteral("A picture"));
    ASSERT_NE(old, VXOutlineNotFound);
    pane.startEditingItemTitleAtRow(old);
    ASSERT_TRUE(pane.itemTitleEditController());
    // Exactly one of the two authors is set in each case. Here edits are tracked under
    // changeAuthor and nothing is blocked; for the freshly typed heading below it is the other way
    // round.
    EXPECT_FALSE(pane.itemTitleEditController()->blockedChangeAuthor());
    EXPECT_EQ(pane.itemTitleEditController()->changeAuthor(), author);
    typeTitle(pane, QStringLiteral("Tracked"));
    ASSERT_TRUE(pressInField(pane, "insertNewline:"));
    endOfEvent();
    const uint64_t renamed = rowTitled(pane, QStringLiteral("Tracked"));
    ASSERT_NE(renamed, VXOutlineNotFound);
    ASSERT_TRUE(autotitleOfRow(pane, renamed));
    EXPECT_EQ(insertionAuthors(autotitleOfRow(pane, renamed)->attributedTitle().get()),
              std::vector<VXChangeAuthor*>{author});

    // With deletions hidden in the document, the field still shows the
    // deleted old title beside the new one; left as it is, the title goes
    // back in the document's form and nothing changes.
    model->setTrackChangesDisplayMode(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(2));
    endOfEvent();
    // Taken after the display mode has changed, because the main text with deletions hidden is not
    // the text from before.
    const QString finalText = model->mainTextString()->string();
    pane.startEditingItemTitleAtRow(rowTitled(pane, QStringLiteral("Tracked")));
    ASSERT_TRUE(pane.itemTitleEditController());
    const QString shown = pane.itemTitleEditController()->editField()->text()->attributedString()->string();
    EXPECT_TRUE(shown.contains(QStringLiteral("A picture")) && shown.contains(QStringLiteral("Tracked"))) << shown.toStdString();
    ASSERT_TRUE(pressInField(pane, "insertNewline:"));
    endOfEvent();
    EXPECT_EQ(model->mainTextString()->string().toStdString(), finalText.toStdString());
    // Back to the earlier mode before the next heading is typed, so the second half does not run
    // with deletions hidden.
    model->setTrackChangesDisplayMode(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
    endOfEvent();

    // A heading typed while tracking: its rename brings no change marks.
    VXTextEditor* editor = editorOf(*fixture);
    const uint64_t end = uint64_t(model->mainTextString()->string().size()) - 1;
    editor->setSelectedRange(pf::makeRange(end, 0));
    editor->insertStringAtSelection(QStringLiteral("\rFresh probe heading"));
    endOfEvent();
    ASSERT_TRUE(fixture->pane(0).editorController()->editor()->applyAutotitleLevelManipulationTypeStreamIdentification(
        VXAutotitleLevelMakeHeading, model->autotitleConfiguration()->firstStructureStreamIdentification()));
    endOfEvent();
    const uint64_t fresh = rowTitled(pane, QStringLiteral("Fresh probe heading"));
    ASSERT_NE(fresh, VXOutlineNotFound);
    pane.startEditingItemTitleAtRow(fresh);
    VXNewTableViewCellTitleEditController* blocked = pane.itemTitleEditController();
    ASSERT_TRUE(blocked);
    // The heading was inserted by the current author, so that author is held as blocked and no
    // author is set for new marks. The field has no colour for that author either.
    EXPECT_EQ(blocked->blockedChangeAuthor(), author);
    EXPECT_FALSE(blocked->changeAuthor());
    EXPECT_FALSE(blocked->authorColorForChangeAuthorIDForHooterView(author->authorID(), *blocked->editField()));
    typeTitle(pane, QStringLiteral("Fresh renamed heading"));
    ASSERT_TRUE(pressInField(pane, "insertNewline:"));
    endOfEvent();
    const uint64_t again = rowTitled(pane, QStringLiteral("Fresh renamed heading"));
    ASSERT_NE(again, VXOutlineNotFound);
    // Against the one author found in the first heading, this title must carry no insertion marks.
    EXPECT_TRUE(insertionAuthors(autotitleOfRow(pane, again)->attributedTitle().get()).empty());
}

// Two names are refused in different ways: an empty one leaves the editor open, one already used
// closes it after an alert. In both cases the model's IDs must be as before.
TEST_F(OutlinePaneTitleEditing, ABookmarkIsRenamedInItsRowButNeverToNothingOrToAnotherTargetsName)
{
    std::unique_ptr<PaneWindowFixture> fixture = openSample();
    ASSERT_TRUE(fixture);
    VXOutlinePaneViewController& pane = *fixture->window().outlinePane();
    VXTarsinDocumentModel* model = fixture->model();
    ASSERT_NE(addBookmark(*fixture, QStringLiteral("written")), VXOutlineNotFound);
    const uint64_t row = addBookmark(*fixture, QStringLiteral("English"));
    ASSERT_NE(row, VXOutlineNotFound);
    const std::vector<QString> ids = bookmarkIDs(model);

    pane.startEditingItemTitleAtRow(row);
    ASSERT_TRUE(pane.itemTitleEditController());
    // The field's text ends with U+0003 after the name. The comparison here includes it, while
    // typed names are given without it.
    EXPECT_EQ(pane.itemTitleEditController()->editField()->text()->attributedString()->string(), QStringLiteral("English\u0003"));
    // No name at all: the editor stays for another try.
    typeTitle(pane, QString());
    // The field handles Return even though the name is refused, so the result is true while the
    // edit goes on.
    ASSERT_TRUE(pressInField(pane, "insertNewline:"));
    EXPECT_TRUE(pane.itemTitleEditController());
    EXPECT_EQ(bookmarkIDs(model), ids);

    // Another target's name: the warning names it, the editor closes.
    {
        // Lives only in this block, so it records just the alert that this Return brings up.
        doctest::AlertRecorder alerts;
        typeTitle(pane, QStringLiteral("written"));
        ASSERT_TRUE(pressInField(pane, "insertNewline:"));
        ASSERT_EQ(alerts.alerts.size(), 1u);
        EXPECT_EQ(alerts.alerts[0].messageText, QStringLiteral("Target ID already Used"));
    }
    EXPECT_FALSE(pane.itemTitleEditController());
    EXPECT_EQ(bookmarkIDs(model), ids);

    // The refused name has closed the editor, so the row is looked up and opened again.
    pane.startEditingItemTitleAtRow(bookmarkRow(pane, QStringLiteral("English")));
    typeTitle(pane, QStringLiteral("Renamed place"));
    ASSERT_TRUE(pressInField(pane, "insertNewline:"));
    endOfEvent();
    EXPECT_NE(bookmarkRow(pane, QStringLiteral("Renamed place")), VXOutlineNotFound);
    ASSERT_TRUE(fixture->document()->performAction(QStringLiteral("undo:")));
    EXPECT_EQ(bookmarkIDs(model), ids);
}

// The controller alone, over a row view that is only its field.
class TitleEditRowView : public pf::ui::View, public VXNewTableViewCellTitleEditControllerContentView {
public:
    // The field fills the whole view, 60 wide and 20 high, so the tests below know the width at
    // which the text wraps.
    TitleEditRowView() : View(pf::makeRect(0, 0, 60, 20))
    {
        auto field = std::make_unique<VXHooterView>(pf::makeRect(0, 0, 60, 20));
        // Plain text, as a bookmark's name: the field's own styles.
        VXHooterViewFlags flags;
        flags.allowEditingCharacterAttributes = false;
        flags.allowEditingParagraphAttributes = false;
        field->setFlags(flags);
        // The frame stays as it is while text is typed, so rowHeightForWidth goes on returning 20
        // and growth has to be read from the field's text height.
        field->setUsesFixedFrame(true);
        // The view hierarchy takes ownership of the field; field_ is a plain pointer that is valid
        // as long as this view is.
        field_ = static_cast<VXHooterView*>(addSubview(std::move(field)));
    }
    VXHooterView* editField() override { return field_; }
    double rowHeightForWidth(double) override { return field_->frame().size.height; }
    double minWidth() const override { return 60; }

private:
    VXHooterView* field_;
};

// Counts the calls the controller makes and supplies nothing else. The styles, the document model
// and the snippets are null, so the controller has to manage without any of them.
struct TitleEditOwner : VXNewTableViewCellTitleEditControllerOwner {
    int heightRequests = 0;
    int flushes = 0;
    VXDocumentStyleEnvironment* styleEnvironmentForCellTitleEditController(VXNewTableViewCellTitleEditController&) override
    {
        return nullptr;
    }
    void flushEditingForCellTitleEditController(VXNewTableViewCellTitleEditController&) override { ++flushes; }
    void adjustHeightForCellTitleEditController(VXNewTableViewCellTitleEditController&) override { ++heightRequests; }
    VXTarsinDocumentModel* trackChangesInfoProviderForCellTitleEditController(VXNewTableViewCellTitleEditController&) override
    {
        return nullptr;
    }
    bool paragraphDirectionIsRTLForCellTitleEditController(VXNewTableViewCellTitleEditController&) override { return false; }
    VXSnippetExpander* snippetExpanderForCellTitleEditController(VXNewTableViewCellTitleEditController&) override
    {
        return nullptr;
    }
};

TEST(NewTableViewCellTitleEditController, TheOwnerHearsOfEachNewHeightOnceAndCommandsItLeavesGoToTheField)
{
    uitest::application();
    TitleEditOwner owner;
    // Declared after the owner and so destroyed before it, which keeps the owner pointer valid for
    // the controller's whole life.
    VXNewTableViewCellTitleEditController editor;
    editor.setOwner(&owner);
    editor.setTitle(pf::AttributedString::create(QStringLiteral("Short\u0003")));
    ASSERT_TRUE(editor.setCellContentView(std::make_unique<TitleEditRowView>()));
    // A view that cannot host the field is refused.
    EXPECT_FALSE(editor.setCellContentView(std::make_unique<pf::ui::View>()));
    VXHooterView* field = editor.editField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->owner(), &editor);
    EXPECT_EQ(field->text()->attributedString()->string(), QStringLiteral("Short\u0003"));
    const double before = field->textHeightForWidth(60);
    // The end of the title lies in front of the closing U+0003: the typed words end up before it
    // in the modified title.
    editor.moveToTitleEnd();

    // Words enough for several lines of a 60-point field, typed one by one:
    // the needed height changes a few times, never at every key.
    const QString words = QStringLiteral(" and some more words that wrap");
    // Typed one character at a time, so that each key could ask for a new height. The 30
    // characters set the limit below at 15, which leaves at most 14 requests.
    for (QChar c : words)
        field->insertText(QString(c));
    EXPECT_GT(field->textHeightForWidth(60), before);
    EXPECT_GE(owner.heightRequests, 1);
    EXPECT_LT(owner.heightRequests, int(words.size()) / 2);
    EXPECT_EQ(editor.modifiedTitle()->string().toStdString(), "Short and some more words that wrap\u0003");

    // An owner without its own commands leaves Return to the field.
    EXPECT_FALSE(editor.hooterViewDoCommandBySelector(*field, QStringLiteral("insertNewline:")));
    EXPECT_EQ(owner.flushes, 0);

    // The list drops the cell before the edit ends: the typed title stays.
    std::unique_ptr<VXNewTableViewCellView> cell = editor.takeCellView();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->contentView(), dynamic_cast<pf::ui::View*>(editor.cellContentView()));
    // Destroys the field along with the cell, so the field pointer from above must not be used any
    // more. The controller must report no field but keep the title it had.
    cell.reset();
    EXPECT_FALSE(editor.editField());
    EXPECT_EQ(editor.modifiedTitle()->string().toStdString(), "Short and some more words that wrap\u0003");
}

TEST(BookmarkEditController, AnEmptyNameIsRefusedAndANestedWriteFromTheOwnerDoesNothing)
{
    struct Owner : VXBookmarkEditCellControllerOwner {
        int calls = 0;
        void bookmarkModifiedForBookmarkEditCellController(VXBookmarkEditCellController& controller) override
        {
            // Calls back into the controller from inside its own write. If the nested write were
            // carried out it would notify the owner again, and so on without end; a count of 1
            // shows that it returns early.
            ++calls;
            controller.writeBookmark();
        }
        void bookmarkEditCellControllerCollapse(VXBookmarkEditCellController&) override {}
    } owner;
    // Created after the owner, so the owner outlives it.
    pf::Ref<VXBookmarkEditCellController> controller = VXBookmarkEditCellController::create();
    controller->setOwner(&owner);
    pf::Ref<VXBookmark> original = VXBookmark::bookmarkWithTargetID(QStringLiteral("place"));
    controller->setBookmark(original);
    controller->readBookmark();
    EXPECT_EQ(controller->marker(), VXMarkerType::markerTypeWithValue(0));
    // An empty name does not stop the write: the owner still hears of it once, but the bookmark
    // keeps the ID "place". An empty name is not a duplicate, so the flag for that stays clear.
    controller->setTargetIDText(QString());
    controller->writeBookmark();
    EXPECT_EQ(owner.calls, 1);
    // A bookmark keeps its own target ID rather than none.
    EXPECT_EQ(controller->bookmark()->xRefTargetID(), QStringLiteral("place"));
    // The bookmark after the write must still count as the same one at run time, whether or not it
    // is a new object.
    EXPECT_EQ(controller->bookmark()->runtimeIdentification(), original->runtimeIdentification());
    EXPECT_FALSE(controller->targetIDNotUniqueFlag());
}

// The alert is shown by a static function, so no form or document is needed. The rejected ID
// appears in the informative text, while the title stays the same for every ID.
TEST(BookmarkEditController, TheWarningAlertNamesTheRejectedTargetID)
{
    doctest::AlertRecorder alerts;
    VXBookmarkEditController::showUniquenessWarningAlert(QStringLiteral("Taken"));
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].messageText, QStringLiteral("Target ID already Used"));
    EXPECT_EQ(alerts.alerts[0].informativeText,
              QStringLiteral("The target ID \"Taken\" is already used, reverted to previous target ID."));
}

} // namespace
