#pragma once
// A press in a table cell, followed to the release. While the mouse stays in
// the cell it was pressed in, the press and the drags select text of that
// cell through the cell's text editor; once it leaves, the owner switches to
// the table editor and the drag selects whole cells from the first one to
// the cell under the mouse; coming back into the first cell switches to the
// cell's text again, starting from the first click. The owner (the view that
// shows the table) finds the cell under a point and switches editors.
//
// The drag runs in the tracking loop of the object trackers: the events come
// from a source (the window's, or a script in the tests), and periodic
// events while the mouse rests autoscroll the view.

#include "window/trackers/VXTableTrackerOwner.h"

#include "object-editing/trackers/VXTrackingLoop.h"

#include "foundation/records/VXTextRecords.h"
#include "structures/tables/VXCellSpec.h"

#include "pf/Object.h"

#include <cstdint>

class VXNewTableCellRendering;
class VXTableEditor;
class VXTableTracker;
class VXTextEditor;
class VXTextFrameAccessorImp;
class VXTextFrameAccessorProvider;

class VXTableTracker : public pf::Object {
public:
    // `view` is the view whose window space the points are converted from
    // (none: window space itself). The table range is the table's row
    // group placeholders in the text (first offset, count). The extra data
    // goes back to the owner unchanged. Owner, view and editors are not held.
    VXTableTracker(pf::Ref<VXTextFrameAccessorProvider> provider, VXEditorView* view, pf::Range tableRange,
                   VXTableEditor* tableEditor, VXTextEditor* cellEditor, pf::Ref<VXCellSpec> initialCellSpec,
                   pf::Ref<pf::Object> extraData, VXTableTrackerOwner* owner);
    ~VXTableTracker() override;

    // Runs the whole interaction from the press; returns once the button is
    // up. With `mouseWentUp` the press has already been released: the click
    // goes to the cell and no drag is read.
    void trackMouseInTableMouseWentUp(const VXTrackingEvent& mouseDown, bool mouseWentUp, VXTrackingEventSource* events,
                                      VXTrackingHost* host);

    VXTextFrameAccessorProvider* masterTextFrameAccessorProvider() const { return provider_.get(); }
    void setMasterTextFrameAccessorProvider(pf::Ref<VXTextFrameAccessorProvider> provider);
    bool isInInitialCell() const { return inCell_; }

    const char* className() const override { return "VXTableTracker"; }

private:
    class Drag;

    // The first cell's rendering, its index and where its grid stands in the
    // accessor's space; false (logged) when the table is not laid out there.
    bool findInitialCell();
    // The character edge of the first cell under a window point.
    VXCharacterEdge edgeInInitialCellAtWindowPoint(pf::Point windowPoint) const;
    void draggedToWindowPoint(pf::Point windowPoint);
    void released();

    pf::Ref<VXTextFrameAccessorProvider> provider_;
    VXEditorView* view_;
    pf::Range tableRange_;
    VXTableEditor* tableEditor_;
    VXTextEditor* cellEditor_;
    pf::Ref<VXCellSpec> initialCellSpec_;
    pf::Ref<pf::Object> extraData_;
    VXTableTrackerOwner* owner_;

    VXTrackingEvent mouseDown_;
    pf::Ref<VXTextFrameAccessorImp> accessor_;
    VXNewTableCellRendering* cell_ = nullptr;
    uint64_t cellIndex_ = 0;
    pf::Point cellOrigin_;
    VXCharacterEdge firstEdge_;
    bool inCell_ = true;
};
