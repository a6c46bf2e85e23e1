#pragma once
// The editor of one bookmark: its target ID (typed, or one of the IDs only
// references use, chosen in a popup) and remark in a small form, its
// tags and the marker of its place kept as they came. A write builds the
// edited bookmark (the same runtime identification, so that the maps and
// the outline still know it) and never takes a target ID that another
// target of the document uses: it keeps the old one and records the
// rejected one. The controller never writes into the document; its user
// compares what it handed in with `bookmark` and `marker` and stores them.
//
// VXBookmarkEditCellController is that form inside a row of the outline
// pane, which it tells after every write; VXBookmarkEditPopover is the form
// in a popover over the bookmark in the page, with a Delete button.

#include "window/outline/VXBookmarkEditCellControllerOwner.h"
#include "window/outline/VXOutlineItemView.h"

#include "controls/popovers/VXPopover.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/objects/VXBookmark.h"

#include "pf/Object.h"
#include "pf/ui/Events.h"

#include <QString>

#include <memory>

class VXAssignVirtualTargetPopup;
class VXBookmarkEditCellController;
class VXLabelView;
class VXNewTableViewCellView;
namespace pf::ui {
class TextField;
class View;
}

inline const QString VXBookmarkEditControllerDidModifyTags = QStringLiteral("VXBookmarkEditControllerDidModifyTags");

class VXBookmarkEditController : public pf::Object {
public:
    static pf::Ref<VXBookmarkEditController> create() { return pf::make<VXBookmarkEditController>(); }
    ~VXBookmarkEditController() override;

    VXBookmark* bookmark() const { return bookmark_.get(); }
    void setBookmark(pf::Ref<VXBookmark> bookmark) { bookmark_ = std::move(bookmark); }
    VXMarkerType* marker() const { return marker_.get(); }
    void setMarker(pf::Ref<VXMarkerType> marker) { marker_ = std::move(marker); }
    VXXRefMap* xrefMap() const { return xrefMap_.get(); }
    void setXrefMap(pf::Ref<VXXRefMap> map) { xrefMap_ = std::move(map); }
    bool targetIDNotUniqueFlag() const { return targetIDNotUniqueFlag_; }
    const QString& offendingTargetID() const { return offendingTargetID_; }

    // What the form holds; the form's fields show and edit these.
    const QString& targetIDText() const { return targetIDText_; }
    void setTargetIDText(const QString& text);
    const QString& remarkText() const { return remarkText_; }
    void setRemarkText(const QString& text);
    bool duplicateWarningShown() const { return duplicateWarningShown_; }

    // The form filled from the bookmark and marker.
    void readBookmark();
    // The edited bookmark and marker built from the form; an empty target
    // ID keeps the bookmark's own.
    virtual void writeBookmark();
    // Return in the ID field: an empty ID beeps and is not written; a target
    // ID another target uses beeps, selects the text and shows the warning;
    // the edit is committed either way.
    void targetIDFieldDidEndWithReturn();
    // A virtual target chosen in the popup becomes the target ID and is
    // written at once; the popup's title item does nothing.
    void assignVirtualTargetPopupAction();

    // The form's view (the ID and remark fields and the duplicate warning),
    // made anew on each request from what the controller holds.
    // A form that does not keep its controller is for a controller that
    // owns the form itself.
    std::unique_ptr<pf::ui::View> makeEditorView(const pf::Rect& frame, bool retainController = true);
    // The field is gone with its form: the controller stops pointing at it.
    void formDidClose(const pf::ui::View* form);
    pf::ui::TextField* targetIDField() const { return targetIDField_; }
    pf::ui::TextField* remarkField() const { return remarkField_; }
    VXAssignVirtualTargetPopup* assignVirtualTargetPopup() const { return assignVirtualTargetPopup_; }

    // The modal warning after a rejected target ID.
    static void showUniquenessWarningAlert(const QString& targetID);

    const char* className() const override { return "VXBookmarkEditController"; }

private:
    void setDuplicateWarningShown(bool shown);

    pf::Ref<VXBookmark> bookmark_;
    pf::Ref<VXMarkerType> marker_;
    pf::Ref<VXXRefMap> xrefMap_;
    bool targetIDNotUniqueFlag_ = false;
    QString offendingTargetID_;
    QString targetIDText_;
    QString remarkText_;
    pf::Ref<VXTagSet> tags_;
    bool duplicateWarningShown_ = false;

    const pf::ui::View* form_ = nullptr;
    pf::ui::TextField* targetIDField_ = nullptr;
    pf::ui::TextField* remarkField_ = nullptr;
    VXAssignVirtualTargetPopup* assignVirtualTargetPopup_ = nullptr;
    VXLabelView* warningLabel_ = nullptr;
};

class VXBookmarkEditCellController : public VXBookmarkEditController {
public:
    static constexpr double kFormContentHeight = 266;
    static pf::Ref<VXBookmarkEditCellController> create() { return pf::make<VXBookmarkEditCellController>(); }

    static double rowHeight();
    VXBookmarkEditCellControllerOwner* owner() const { return owner_; }
    void setOwner(VXBookmarkEditCellControllerOwner* owner) { owner_ = owner; }

    // The row's cell: the form inside an outline row view inside an editor
    // box whose collapse strip closes the row. The row view's properties
    // are the caller's to set (outlineItemView) before it is shown.
    std::unique_ptr<VXNewTableViewCellView> makeCellView();
    VXOutlineItemView* outlineItemView() const { return outlineItemView_; }
    void cellViewDidClose(const VXOutlineItemView* view);
    void triggerCollapse();

    // The base write, then the owner is told; a write from inside the
    // owner's callback does nothing.
    void writeBookmark() override;

    const char* className() const override { return "VXBookmarkEditCellController"; }

private:
    VXBookmarkEditCellControllerOwner* owner_ = nullptr;
    VXOutlineItemView* outlineItemView_ = nullptr;
    uint64_t writeBookmarkNesting_ = 0;
};

// The form in a popover next to the bookmark in the page. Closing it by
// Return or a click elsewhere writes the form; Escape closes it with the
// bookmark as it came; Delete closes it with no bookmark. The caller reads
// `cancelled`, `doDelete` and `bookmark` in its completion.
class VXBookmarkEditPopover : public VXBookmarkEditController, public VXPopoverController {
public:
    static constexpr double FormWidth = 260;
    static constexpr double FormHeight = 150;
    static pf::Ref<VXBookmarkEditPopover> create() { return pf::make<VXBookmarkEditPopover>(); }

    // Once only; the form is read and the target ID's text selected.
    void showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect);
    void deleteAction();
    bool doDelete() const { return doDelete_; }
    bool cancelled() const { return cancelled_; }
    // The keys the popover's window is given while it is open: Escape
    // cancels, Return closes (an empty target ID beeps and stays).
    bool handleKey(const pf::ui::KeyEvent& event);

    const char* className() const override { return "VXBookmarkEditPopover"; }

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    void didShowPopover() override;
    void willCallCompletion() override;

private:
    pf::Rect rectInParent_{};
    bool doDelete_ = false;
    bool cancelled_ = false;
};
