/*
 * Follows a press in a table cell and sends it either to the cell's text editor or to the table
 * editor, depending on the cell under the mouse. The first cell is looked up before anything else,
 * since later hit tests rest on its accessor, rendering and origin. The nested drag object then
 * feeds window points from the tracking loop back into the tracker. One flag, whether the mouse is
 * in the first cell, decides when the owner is asked to switch editors and who hears of the
 * release.
 */
#include "window/trackers/VXTableTracker.h"

#include "object-editing/tables/VXTableRowGroupLookup.h"
#include "table-editing/editor/VXTableEditor.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/typing/VXTextEditor.h"

#include "strikes/box/VXNewTableCellRendering.h"

#include <QDebug>

#include <algorithm>

// The tracking loop's side of the table tracker: it hands on every drag in
// window space and the release, and has no value or ruler line to show.
class VXTableTracker::Drag : public VXTracker {
public:
    explicit Drag(VXTableTracker* table) : table_(table) {}
    // Nothing to do at the start: the click has already gone to the cell editor before the loop
    // runs.
    void startTrackingWithViewPoint(pf::Point) override {}
    void trackToViewPoint(pf::Point point) override
    {
        VXEditorView* view = table_->view_;
        table_->draggedToWindowPoint(view ? view->convertPointToView(point, nullptr) : point);
    }
    void stopTracking() override { table_->released(); }
    VXEditorView* view() const override { return table_->view_; }
    bool hasVerticalTrackingComponent() const override { return false; }
    const char* className() const override { return "VXTableTracker::Drag"; }

private:
    VXTableTracker* table_;
};

VXTableTracker::VXTableTracker(pf::Ref<VXTextFrameAccessorProvider> provider, VXEditorView* view,
                               pf::Range tableRange, VXTableEditor* tableEditor, VXTextEditor* cellEditor,
                               pf::Ref<VXCellSpec> initialCellSpec, pf::Ref<pf::Object> extraData,
                               VXTableTrackerOwner* owner)
    : provider_(std::move(provider)), view_(view), tableRange_(tableRange), tableEditor_(tableEditor),
      cellEditor_(cellEditor), initialCellSpec_(std::move(initialCellSpec)), extraData_(std::move(extraData)),
      owner_(owner)
{
}

VXTableTracker::~VXTableTracker() = default;

void VXTableTracker::setMasterTextFrameAccessorProvider(pf::Ref<VXTextFrameAccessorProvider> provider)
{
    // Takes effect at the next lookup of the first cell; the accessor, cell and origin already
    // found stay as they are.
    provider_ = std::move(provider);
}

bool VXTableTracker::findInitialCell()
{
    if (!provider_ || !initialCellSpec_)
        return false;
    const uint64_t tableOffset = initialCellSpec_->tableOffset();
    accessor_ = provider_->textFrameAccessorAtOffset(tableOffset);
    VXStrikeContainer* container = accessor_ ? accessor_->strikeContainer() : nullptr;
    VXNewTableRowGroupRendering* group = VXTableRowGroupRenderingAtOffset(container, tableOffset);
    if (!group) {
        qWarning() << "table tracker: no laid-out row group at" << tableOffset;
        return false;
    }
    cell_ = group->cellAtGridPoint(initialCellSpec_->gridRect().origin);
    const auto& cells = group->cells();
    // The cell is searched for by identity because the owner is told its index in the row group,
    // not its grid point, when text editing resumes.
    const auto found = std::find_if(cells.begin(), cells.end(),
                                    [this](const pf::Ref<VXNewTableCellRendering>& c) { return c.get() == cell_; });
    if (!cell_ || found == cells.end()) {
        qWarning() << "table tracker: no cell at the pressed grid point of the row group at" << tableOffset;
        return false;
    }
    cellIndex_ = uint64_t(found - cells.begin());
    const pf::Point glyph = container->getGlyphOriginAtOffset(tableOffset);
    // This is the origin of the row group's grid, not the corner of the pressed cell. With the
    // glyph at (72, 500) and a grid origin of (5, 0) it is (77, 500), so a frame point (90, 510)
    // is hit tested as (13, 10).
    cellOrigin_ = pf::makePoint(glyph.x + group->gridOrigin().x, glyph.y + group->gridOrigin().y);
    return true;
}

VXCharacterEdge VXTableTracker::edgeInInitialCellAtWindowPoint(pf::Point windowPoint) const
{
    // Into the accessor's view first: the accessor converts from its own
    // view's space only.
    VXEditorView* accessorView = accessor_->view();
    const pf::Point inView = accessorView ? accessorView->convertPointFromView(windowPoint, nullptr) : windowPoint;
    const pf::Point inFrame = accessor_->transPointFromView(inView, nullptr);
    return cell_->hitTestContainerAdjustForClick(pf::makePoint(inFrame.x - cellOrigin_.x, inFrame.y - cellOrigin_.y),
                                                 true);
}

void VXTableTracker::trackMouseInTableMouseWentUp(const VXTrackingEvent& mouseDown, bool mouseWentUp,
                                                  VXTrackingEventSource* events, VXTrackingHost* host)
{
    // Without a laid-out first cell or a cell editor no click is sent at all. The drag code below
    // relies on this and uses both without checking them again.
    if (!findInitialCell() || !cellEditor_)
        return;
    // Kept whole, because a return to the first cell repeats this click with the same count and
    // modifiers.
    mouseDown_ = mouseDown;
    inCell_ = true;
    firstEdge_ = edgeInInitialCellAtWindowPoint(mouseDown.locationInWindow);
    cellEditor_->userClickedEdgeClickCountClickForMenuModifierFlags(firstEdge_, mouseDown.clickCount, false,
                                                                    mouseDown.modifierFlags);
    // With no drag to read, the release is sent at once, so the click does not stay open in the
    // cell editor.
    if (mouseWentUp || !events) {
        cellEditor_->userReleasedMouseButton();
        return;
    }
    Drag drag(this);
    VXTrackingLoop(events, host).runTrackerWithMouseDown(&drag, mouseDown);
}

void VXTableTracker::draggedToWindowPoint(pf::Point windowPoint)
{
    pf::Ref<VXCellSpec> spec = owner_->findTableCellAtWindowPointExtraDataTableRange(windowPoint, extraData_.get(),
                                                                                      tableRange_);
    // With no cell found, the selection and the current editor stay as the last drag left them.
    if (!spec)
        return;
    if (spec->isEqualToCellSpec(initialCellSpec_.get())) {
        if (!inCell_) {
            // Back in the first cell: its text is selected again from the
            // first click.
            owner_->tableTrackerSwitchToCellEditorTableOffsetCellIndexExtraData(
                this, true, initialCellSpec_->tableOffset(), cellIndex_, extraData_.get());
            // The owner switches editors first, then the first click is sent again to set the
            // start of the selection, and the drag below extends it to the mouse. Without the
            // repeated click the drag would have no start, as the earlier one was ended on leaving
            // the cell.
            cellEditor_->userClickedEdgeClickCountClickForMenuModifierFlags(firstEdge_, mouseDown_.clickCount, false,
                                                                            mouseDown_.modifierFlags);
        }
        cellEditor_->userDraggedToEdge(edgeInInitialCellAtWindowPoint(windowPoint));
        inCell_ = true;
        return;
    }
    // Runs once per exit from the first cell. The text press is ended before the switch, and the
    // first cell is then clicked in the table editor so that the drag that follows selects from
    // it. Going from cell A to B to C sends release, switch, click A, drag to B, then just drag to
    // C.
    if (inCell_) {
        cellEditor_->userReleasedMouseButton();
        owner_->tableTrackerSwitchToCellEditorTableOffsetCellIndexExtraData(this, false, initialCellSpec_->tableOffset(),
                                                                             0, extraData_.get());
        if (tableEditor_)
            tableEditor_->userClickedCell(initialCellSpec_.get());
    }
    if (tableEditor_)
        tableEditor_->userDraggedToCell(spec.get());
    inCell_ = false;
}

void VXTableTracker::released()
{
    // The cell selection needs no word of the release.
    if (inCell_)
        cellEditor_->userReleasedMouseButton();
}
