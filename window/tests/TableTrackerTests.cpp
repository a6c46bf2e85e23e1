// A press in a table cell followed to the release by the table tracker, on
// a small flowed document with a table of two rows: the pane's multipart
// editor edits the cell's text, a table editor the cells.

#include "window/tests/ScriptedMouse.h"
#include "window/trackers/VXDocumentViewTableClicks.h"
#include "window/trackers/VXTableTracker.h"

#include "multipart-editing/tablecell/VXTableCellEditor.h"
#include "multipart-editing/testing/MultipartEditScript.h"
#include "object-editing/tables/VXTableRowGroupLookup.h"
#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "table-editing/editor/VXTableEditorImp.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "strikes/box/VXNewTableCellRendering.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text-editing/accessors/VXTextFrameAccessorImp.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Tests that follow a mouse press in a table cell through scripted moves to its release, then
// check whether text or whole cells ended up selected. The first fixture finds the table by its
// row group attribute, builds a table editor over it and acts as the tracker's owner: the tracker
// asks it for the cell near a point and tells it when to switch between cell text and cells. A
// test enters a cell before making a tracker, because the tracker is handed the cell editor
// current at that moment. The second fixture puts the same questions to the document view's own
// table click code.
class QuietTableEditorOwner : public VXTableEditorImpOwner, public VXTrackChangesInfoProvider {
public:
    VXChangeAuthor* changeAuthor() override { return nullptr; }
    // One object plays both roles, the editor's owner and its track changes provider; with a null
    // author from changeAuthor, the tests run without an author for changes.
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTableEditor(VXTableEditorImp*) override { return this; }
    void willPerformEditForTableEditor(VXTableEditorImp*) override {}
    void adjustStatusForTableEditor(VXTableEditorImp*) override {}
    pf::Range deleteTableForTableEditor(VXTableEditorImp*) override { return {}; }
    bool editingEnabledForTableEditor(VXTableEditorImp*) override { return true; }
    double relativeTablePositionForTableEditor(VXTableEditorImp*) override { return 0; }
    void setRelativeTablePositionForTableEditor(double, VXTableEditorImp*) override {}
};

// The document, its table and the editors, with the document view's side of
// the tracker: the cell nearest to a point, found over the table's row
// groups, and the switch between the cell's text and the cells.
class TableTrackerTest : public ::testing::Test, public VXTableTrackerOwner {
protected:
    // Builds in dependency order: the table's range in the main text, a location from that range,
    // the frame provider for that location, then the table editor on an adapter over the same
    // location.
    void SetUp() override
    {
        const pf::AttributedString* main = document_.model()->mainTextString();
        for (uint64_t i = 0; i < main->length(); ++i) {
            // Each character carrying this attribute stands for one row group, so a table of two
            // row groups occupies two characters of the main text.
            if (!main->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr))
                continue;
            // The start is fixed at the first marked character and the length counts the marked
            // ones, so the range fits a document whose marked characters stand side by side, as
            // those of a single table do.
            if (tableRange_.length == 0)
                tableRange_.location = i;
            ++tableRange_.length;
        }
        // A fatal failure in SetUp keeps the test body from running, so no test works on an empty
        // table range.
        ASSERT_GE(tableRange_.length, 1u);
        tableLocation_ = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakePlain(tableRange_.location), tableRange_.length));
        provider_ = document_.textFrameAccessorProviderForLocationForMultipartEditor(tableLocation_.get(), editor());
        tableEditor_ = VXTableEditorImp::initWithOwnerObjectMode(&tableOwner_, false);
        tableEditor_->setModelFocusedSectionHint(
            VXNewTableEditorAdapter::initWithDocumentModelTableRange(document_.model(), tableLocation_.get()),
            tableRange_.location);
    }

    VXMultipartEditor* editor() const { return document_.editor(); }
    // Asked of the multipart editor on each call rather than stored, so checks made after a switch
    // look at the editor then in use.
    VXTextEditor* cellEditor() const { return editor()->cellEditor(); }

    // Gives null when no frame holds the offset. The optional out parameter receives the frame's
    // accessor even then; callers need it to turn the rendering's frame coordinates into window
    // ones.
    VXNewTableRowGroupRendering* rowGroup(uint64_t offset, pf::Ref<VXTextFrameAccessorImp>* accessor = nullptr) const
    {
        pf::Ref<VXTextFrameAccessorImp> a = provider_->textFrameAccessorAtOffset(offset);
        if (accessor)
            *accessor = a;
        return a ? VXTableRowGroupRenderingAtOffset(a->strikeContainer(), offset) : nullptr;
    }
    // Goes from frame to view to window. An accessor without a view has its view coordinates taken
    // as window coordinates.
    static pf::Point toWindow(const VXTextFrameAccessorImp* accessor, pf::Point inFrame)
    {
        const pf::Point inView = accessor->transPointToView(inFrame, nullptr);
        return accessor->view() ? accessor->view()->convertPointToView(inView, nullptr) : inView;
    }
    // The inverse of toWindow, with the steps in reverse order and the same treatment of a missing
    // view, so a point sent through both comes back to the same place.
    static pf::Point toFrame(const VXTextFrameAccessorImp* accessor, pf::Point window)
    {
        const pf::Point inView = accessor->view() ? accessor->view()->convertPointFromView(window, nullptr) : window;
        return accessor->transPointFromView(inView, nullptr);
    }
    // A point of cell `index` of the first row group, in window space, at
    // fractions of its box (0, 0: its bottom left).
    pf::Point pointInCell(uint64_t index, double fx, double fy, uint64_t group = 0) const
    {
        pf::Ref<VXTextFrameAccessorImp> accessor;
        // Row groups take one character each, so group 1 is found one character after the table's
        // start.
        const uint64_t offset = tableRange_.location + group;
        VXNewTableRowGroupRendering* rendering = rowGroup(offset, &accessor);
        // The ASSERT macros can't be used in a function that returns a value, so the failure is
        // recorded here and the next line returns before the null pointer is used.
        EXPECT_TRUE(rendering);
        if (!rendering || index >= rendering->cells().size())
            return {};
        const VXNewTableCellRendering* cell = rendering->cells()[index].get();
        const pf::Point glyph = accessor->strikeContainer()->getGlyphOriginAtOffset(offset);
        const pf::Point origin = cell->getOrigin();
        const pf::Size size = cell->getBounds();
        // The position adds up from the outside in: the row group's glyph, the grid within it, the
        // cell within the grid, then the fraction of the cell's size. In a cell 100 wide, fx 0.97
        // lands 97 from its left edge.
        return toWindow(accessor.get(), pf::makePoint(glyph.x + rendering->gridOrigin().x + origin.x + fx * size.width,
                                                      glyph.y + rendering->gridOrigin().y + origin.y + fy * size.height));
    }
    // Builds the spec from the same two parts as the finder below, the row group's offset and the
    // cell's grid rectangle, so the two can be compared. The row group must be laid out and the
    // index within its cells.
    pf::Ref<VXCellSpec> specOfCell(uint64_t index, uint64_t group = 0) const
    {
        VXNewTableRowGroupRendering* rendering = rowGroup(tableRange_.location + group);
        return VXCellSpec::cellSpecWithTableOffsetGridRect(tableRange_.location + group,
                                                           rendering->cells()[index]->gridRect());
    }
    // Selects an empty range at offset 0 of a cell in the first row group, which leaves a caret
    // before its text. A failed ASSERT leaves this helper but not the calling test.
    void enterCell(uint64_t index)
    {
        ASSERT_TRUE(editor()->selectDocumentTextRangeScroll(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(),
                VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableRange_.location, index, 0), 0))
                .get(),
            0));
        ASSERT_TRUE(editor()->isEditingTableCell());
    }
    // The initial cell is taken from the first row group. The fixture passes itself as owner and
    // part_ as the extra data, which the finder expects to get back.
    pf::Ref<VXTableTracker> trackerFor(uint64_t cellIndex)
    {
        return pf::make<VXTableTracker>(provider_, nullptr, tableRange_, tableEditor_.get(), cellEditor(),
                                        specOfCell(cellIndex), part_, this);
    }
    // The string includes the cell's closing \x03 character, so a word of four letters gives five
    // characters.
    QString cellText() const { return cellEditor()->stringModel()->getString(); }

    // ---- the owner ----
    pf::Ref<VXCellSpec> findTableCellAtWindowPointExtraDataTableRange(pf::Point windowPoint, pf::Object* extraData,
                                                                      pf::Range tableRange) override
    {
        // Compares pointers: the tracker has to hand back the very object it was given, not an
        // equal one.
        EXPECT_EQ(extraData, part_.get());
        // The row group whose band is nearest, then its cell nearest to the point.
        double best = INFINITY;
        // Stays null if no row group in the range is laid out; otherwise the infinite starting
        // distance lets the first one found set it.
        pf::Ref<VXCellSpec> spec;
        for (uint64_t offset = tableRange.location; offset < tableRange.location + tableRange.length; ++offset) {
            pf::Ref<VXTextFrameAccessorImp> accessor;
            VXNewTableRowGroupRendering* rendering = rowGroup(offset, &accessor);
            if (!rendering)
                continue;
            // Converted anew for each row group, since each is looked up through its own accessor
            // and frame coordinates hold for one frame.
            const pf::Point at = toFrame(accessor.get(), windowPoint);
            const pf::Point glyph = accessor->strikeContainer()->getGlyphOriginAtOffset(offset);
            // At most one of the two differences is positive, and inside the band neither is, so
            // the maximum with 0 gives the vertical gap. For a band from 100 to 130, y 90 gives 10
            // and -40, hence 10; y 110 gives -10 and -20, hence 0.
            const double below = glyph.y - at.y;
            const double above = at.y - (glyph.y + rendering->size().height);
            const double distance = std::max({below, above, 0.0});
            // On a tie the earlier row group stays, for instance when the point lies on an edge
            // shared by two bands.
            if (distance >= best)
                continue;
            best = distance;
            // The last argument asks for a constrained hit, because the point may lie outside the
            // table and a grid rectangle is still needed from it.
            const VXTableHitTestResult hit = accessor->hitTestTableAtPointRowGroupOffsetConstrain(at, offset, true);
            spec = VXCellSpec::cellSpecWithTableOffsetGridRect(offset, hit.gridRect);
        }
        return spec;
    }
    void tableTrackerSwitchToCellEditorTableOffsetCellIndexExtraData(VXTableTracker*, bool toCell, uint64_t tableOffset,
                                                                     uint64_t cellIndex, pf::Object*) override
    {
        // Recorded in both directions and before acting, so tests can check the number and order
        // of switches. Switching to cells needs nothing more from this owner.
        switches.push_back({toCell, cellIndex});
        if (toCell) {
            // enterCell addresses the first row group, so a switch back into another one would
            // open the wrong cell; this check reports it.
            EXPECT_EQ(tableOffset, tableRange_.location);
            enterCell(cellIndex);
        }
    }
    struct Switch {
        bool toCell;
        uint64_t cellIndex;
    };
    std::vector<Switch> switches;

    multipartscript::MultipartEditScriptDocument document_;
    // The extra data the view passes: the table's part.
    pf::Ref<VXDocumentPart> part_ = VXDocumentPart::mainColumnPart();
    // Length 0 means that no row group has been found yet; SetUp relies on it to recognise the
    // first.
    pf::Range tableRange_{0, 0};
    pf::Ref<VXDocumentTextRange> tableLocation_;
    pf::Ref<VXTextFrameAccessorProvider> provider_;
    // Declared before the table editor that points to it: members are destroyed in reverse order,
    // so the fixture lets go of the editor while its owner still exists.
    QuietTableEditorOwner tableOwner_;
    pf::Ref<VXTableEditorImp> tableEditor_;
};

// Each cell holds a word of four letters; points at the left and right of a
// cell's box stand before its first and after its last letter.
TEST_F(TableTrackerTest, TheTableIsLaidOutAsTwoRowGroupsOfTwoCellsWithAWordInEach)
{
    ASSERT_EQ(tableRange_.length, 2u);
    VXNewTableRowGroupRendering* rendering = rowGroup(tableRange_.location);
    ASSERT_TRUE(rendering);
    ASSERT_EQ(rendering->cells().size(), 2u);
    enterCell(0);
    // The word fills offsets 0 to 3 and the closing character stands at 4, which is why the later
    // tests expect 4 for a caret after the word.
    EXPECT_EQ(cellText(), QStringLiteral("r0c0\x03"));
}

TEST_F(TableTrackerTest, AClickReleasedWithoutMovingLeavesACaretAtTheClickedEdge)
{
    struct Case {
        double fx;
        uint64_t caret;
    };
    // 0.03 of the width lies left of the first letter, giving caret 0; 0.97 lies right of the
    // last, giving caret 4.
    for (const Case c : {Case{0.03, 0}, Case{0.97, 4}}) {
        for (bool alreadyUp : {false, true}) {
            // Puts the caret back at 0 in each round, so a caret at 4 can't be left over from an
            // earlier one.
            enterCell(0);
            windowtest::ScriptedMouse mouse(pointInCell(0, c.fx, 0.5));
            // Bait for the round with the button already up: had the tracker read this move into
            // the neighbour, it would show as a switch or a cell selection. The other round
            // replaces the script with a plain release.
            mouse.moveTo(pointInCell(1, 0.5, 0.5));
            if (!alreadyUp) {
                mouse = windowtest::ScriptedMouse(pointInCell(0, c.fx, 0.5));
                mouse.release(0.05);
            }
            // All four rounds share one fixture, so switches from an earlier round have to be
            // dropped before tracking.
            switches.clear();
            trackerFor(0)->trackMouseInTableMouseWentUp(mouse.mouseDown(), alreadyUp, &mouse, &mouse);
            SCOPED_TRACE(testing::Message() << "at " << c.fx << (alreadyUp ? ", released before" : ""));
            EXPECT_EQ(cellEditor()->selectedRange().location, c.caret);
            EXPECT_EQ(cellEditor()->selectedRange().length, 0u);
            EXPECT_TRUE(switches.empty());
            EXPECT_FALSE(tableEditor_->hasSelection());
            // A press already released reads no drag.
            EXPECT_EQ(mouse.finished(), !alreadyUp);
        }
    }
}

TEST_F(TableTrackerTest, ADragInsideTheFirstCellSelectsItsText)
{
    enterCell(0);
    windowtest::ScriptedMouse mouse(pointInCell(0, 0.97, 0.5));
    // Runs from right to left, so the press anchors after the word at 4 and the pointer ends at 0,
    // which gives location 0 and length 4.
    mouse.moveTo(pointInCell(0, 0.5, 0.5)).moveTo(pointInCell(0, 0.03, 0.5)).release();
    // Kept in a variable because its state is asked for after the release.
    pf::Ref<VXTableTracker> tracker = trackerFor(0);
    tracker->trackMouseInTableMouseWentUp(mouse.mouseDown(), false, &mouse, &mouse);
    EXPECT_TRUE(tracker->isInInitialCell());
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(cellEditor()->selectedRange().location, 0u);
    EXPECT_EQ(cellEditor()->selectedRange().length, 4u);
    EXPECT_FALSE(tableEditor_->hasSelection());
}

// Out into the neighbour: both cells as cells, anchored at the first; back
// into the first: its text again, from the first click to the pointer.
TEST_F(TableTrackerTest, LeavingTheFirstCellSelectsCellsAndComingBackSelectsItsTextFromTheFirstClick)
{
    // Starts in the second cell so that the anchor differs from the top left cell of the
    // selection.
    enterCell(1);
    windowtest::ScriptedMouse mouse(pointInCell(1, 0.97, 0.5));
    mouse.moveTo(pointInCell(1, 0.5, 0.5)).moveTo(pointInCell(0, 0.5, 0.5)).release();
    pf::Ref<VXTableTracker> tracker = trackerFor(1);
    tracker->trackMouseInTableMouseWentUp(mouse.mouseDown(), false, &mouse, &mouse);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_FALSE(switches[0].toCell);
    EXPECT_FALSE(tracker->isInInitialCell());
    ASSERT_TRUE(tableEditor_->hasSelection());
    // Anchor and end keep the direction of the drag, from cell 1 to cell 0, while the grid
    // rectangle below starts at the left column and spans two either way.
    EXPECT_EQ(tableEditor_->selectionAnchor(), 1u);
    EXPECT_EQ(tableEditor_->selectionEnd(), 0u);
    const VXGridRect both = tableEditor_->selectionGridRect();
    EXPECT_EQ(both.origin.x, 0);
    EXPECT_EQ(both.origin.y, 0);
    EXPECT_EQ(both.size.width, 2);
    EXPECT_EQ(both.size.height, 1);

    // Pressed after the word, out, back in and on to before the word: the
    // switch back puts a caret at the cell's start, the first click again
    // anchors the selection after the word.
    enterCell(0);
    switches.clear();
    windowtest::ScriptedMouse back(pointInCell(0, 0.97, 0.5));
    back.moveTo(pointInCell(1, 0.5, 0.5)).moveTo(pointInCell(0, 0.5, 0.5)).moveTo(pointInCell(0, 0.03, 0.5)).release();
    // A new tracker is needed because the initial cell is fixed when it is made, and this gesture
    // begins in cell 0 instead of cell 1.
    tracker = trackerFor(0);
    tracker->trackMouseInTableMouseWentUp(back.mouseDown(), false, &back, &back);
    // The first move leaves the cell and the second comes back, one switch each; the third stays
    // inside and adds none.
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_FALSE(switches[0].toCell);
    EXPECT_TRUE(switches[1].toCell);
    EXPECT_EQ(switches[1].cellIndex, 0u);
    EXPECT_TRUE(tracker->isInInitialCell());
    EXPECT_TRUE(editor()->isEditingTableCell());
    EXPECT_EQ(cellEditor()->selectedRange().location, 0u);
    EXPECT_EQ(cellEditor()->selectedRange().length, 4u);
    // The range alone would look the same for a drag from left to right; the anchor at 4 shows
    // that it runs backwards. Anchored at the caret left by the switch, offset 0, the selection
    // would be empty.
    EXPECT_EQ(cellEditor()->selection()->anchore(), 4u);
}

TEST_F(TableTrackerTest, BelowTheTableTheNearestCellsAreSelectedAndTheViewScrollsWhileThePointerRests)
{
    enterCell(0);
    // Window y grows upwards, so subtracting 400 from a point in the second row group goes below
    // the table, while x stays in the second column.
    const pf::Point below = pf::makePoint(pointInCell(1, 0.5, 0.5).x, pointInCell(1, 0.5, 0.5, 1).y - 400);
    windowtest::ScriptedMouse mouse(pointInCell(0, 0.5, 0.5));
    // Resting 0.13 s below the table: periodic events at 0.10, 0.11 … 0.13.
    mouse.moveTo(below, 0.005).release(0.13);
    trackerFor(0)->trackMouseInTableMouseWentUp(mouse.mouseDown(), false, &mouse, &mouse);
    ASSERT_TRUE(tableEditor_->hasSelection());
    const VXGridRect cells = tableEditor_->selectionGridRect();
    EXPECT_EQ(cells.origin.x, 0);
    EXPECT_EQ(cells.origin.y, 0);
    EXPECT_EQ(cells.size.width, 2);
    // The second row group's band is the nearest to a point below the table, so the selection
    // reaches from cell 0 of the first row to cell 1 of the second: two by two.
    EXPECT_EQ(cells.size.height, 2);
    // A lower bound, one less than the four periodic events expected, so the test doesn't hang on
    // the last one falling together with the release.
    ASSERT_GE(mouse.autoscrolls.size(), 3u);
    for (pf::Point p : mouse.autoscrolls) {
        EXPECT_EQ(p.x, below.x);
        EXPECT_EQ(p.y, below.y);
    }
}

// The document view's side of the tracker, over the pane's editor and the
// frames the pane shows.
class DocumentViewTableClicksTest : public TableTrackerTest, public VXRenderingAccessor {
protected:
    VXTextShowingPage* renderedPageAtDocumentLocation(const VXDocumentTextRange*) override { return nullptr; }
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocation(const VXDocumentTextRange* location) override
    {
        // The same lookup as in SetUp, so the click code and the expected specs are worked out
        // from the same document and editor.
        return document_.textFrameAccessorProviderForLocationForMultipartEditor(location, editor());
    }
    VXDocumentViewTableClicks clicks{*document_.editor(), tableEditor_.get(), this};
};

TEST_F(DocumentViewTableClicksTest, TheCellNearestToAPointIsFoundOverTheTablesRowGroups)
{
    struct Case {
        const char* where;
        pf::Point point;
        uint64_t group;
        uint64_t cell;
    };
    // Each far point leaves the table in one direction and keeps the other coordinate inside a
    // known cell, so the expected answer is clear: here column 0 of the lower row group.
    const pf::Point farBelow = pf::makePoint(pointInCell(0, 0.5, 0.5).x, pointInCell(0, 0.5, 0.5, 1).y - 300);
    const pf::Point farRight = pf::makePoint(pointInCell(1, 1, 0.5).x + 200, pointInCell(1, 0.5, 0.5).y);
    const pf::Point farAbove = pf::makePoint(pointInCell(1, 0.5, 0.5).x, pointInCell(1, 0.5, 0.5).y + 200);
    for (const Case c : {Case{"in the first cell", pointInCell(0, 0.5, 0.5), 0, 0},
                         Case{"in the second cell", pointInCell(1, 0.2, 0.8), 0, 1},
                         Case{"in the second row group", pointInCell(1, 0.5, 0.5, 1), 1, 1},
                         Case{"below the table", farBelow, 1, 0}, Case{"right of the table", farRight, 0, 1},
                         Case{"above the table", farAbove, 0, 1}}) {
        SCOPED_TRACE(c.where);
        pf::Ref<VXCellSpec> spec = clicks.findTableCellAtWindowPointExtraDataTableRange(c.point, part_.get(), tableRange_);
        // Fatal, because the next check dereferences the spec.
        ASSERT_TRUE(spec);
        EXPECT_TRUE(spec->isEqualToCellSpec(specOfCell(c.cell, c.group).get())) << spec->description().toStdString();
    }
    // No part: nothing is found.
    EXPECT_FALSE(clicks.findTableCellAtWindowPointExtraDataTableRange(pointInCell(0, 0.5, 0.5), nullptr, tableRange_));
}

TEST_F(DocumentViewTableClicksTest, SwitchingToTheCellEditorPutsACaretAtTheCellsStart)
{
    // Begins in the other cell, so finding r0c1 afterwards shows that the call really moved the
    // editor.
    enterCell(0);
    auto tracker = trackerFor(0);
    // Called on the click code, not on the fixture's method of the same name, so nothing is added
    // to switches and the outcome is read from the editor.
    clicks.tableTrackerSwitchToCellEditorTableOffsetCellIndexExtraData(tracker.get(), true, tableRange_.location, 1,
                                                                        part_.get());
    ASSERT_TRUE(editor()->isEditingTableCell());
    EXPECT_EQ(cellText(), QStringLiteral("r0c1\x03"));
    EXPECT_EQ(cellEditor()->selectedRange().location, 0u);
    EXPECT_EQ(cellEditor()->selectedRange().length, 0u);
}

} // namespace

