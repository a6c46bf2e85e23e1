/*
 * Runs the small form that edits one bookmark, in an outline row or in a popover. readBookmark
 * copies the bookmark into plain strings, the fields' callbacks keep those strings current while
 * the user types, and writeBookmark builds a new bookmark from them, so a write works with or
 * without a form. The controller holds bare pointers to the form's views, which the form's
 * destructor has cleared. After setBookmark, readBookmark must run before a write, since the write
 * takes the remark and tags from what was read.
 */
#include "window/outline/VXBookmarkEditController.h"

#include "foundation/records/VXGeometryFunctions.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXMetadataComment.h"
#include "attributes/values/VXTagSet.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "controls/popups/VXAssignVirtualTargetPopup.h"
#include "controls/tables/VXNewTableViewCellView.h"
#include "controls/views/VXLabelView.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

namespace {

constexpr double kBookmarkFormFieldHeight = 22;
constexpr double kBookmarkFormMargin = 8;

// The form; it tells its controller when it goes, so the controller never
// points at a field that no longer exists.
// A row's form keeps its controller; a popover's form does not, since the
// popover's controller owns the form.
class VXBookmarkFormView : public pf::ui::View {
public:
    // With retain the form holds a reference to its controller, so the callbacks that capture the
    // controller stay valid as long as the form. In the popover such a reference would close a
    // cycle, and neither side would be freed.
    VXBookmarkFormView(const pf::Rect& frame, VXBookmarkEditController* controller, bool retain)
        : View(frame), controller_(controller), retained_(retain ? controller : nullptr)
    {
    }
    // This body runs before retained_ is released and before the base class destroys the subviews,
    // so the controller is still alive and drops its field pointers while the fields exist.
    ~VXBookmarkFormView() override { controller_->formDidClose(this); }

private:
    VXBookmarkEditController* controller_;
    pf::Ref<VXBookmarkEditController> retained_;
};

// The row view that holds the form; the same for the cell's controller.
class VXBookmarkFormItemView : public VXOutlineItemView {
public:
    explicit VXBookmarkFormItemView(pf::Ref<VXBookmarkEditCellController> controller)
        : controller_(std::move(controller))
    {
    }
    ~VXBookmarkFormItemView() override { controller_->cellViewDidClose(this); }

private:
    pf::Ref<VXBookmarkEditCellController> controller_;
};

} // namespace

VXBookmarkEditController::~VXBookmarkEditController() = default;

// Changes the string, not the field: the field's own callback calls this on an edit, and code that
// sets the ID from elsewhere must fill the field itself, as assignVirtualTargetPopupAction does.
// The warning goes because it spoke of the earlier text.
void VXBookmarkEditController::setTargetIDText(const QString& text)
{
    targetIDText_ = text;
    setDuplicateWarningShown(false);
}

void VXBookmarkEditController::setRemarkText(const QString& text)
{
    remarkText_ = text;
    setDuplicateWarningShown(false);
}

void VXBookmarkEditController::setDuplicateWarningShown(bool shown)
{
    // Kept apart from the label, which exists only with a form; makeEditorView gives a new label
    // this state.
    duplicateWarningShown_ = shown;
    if (warningLabel_)
        warningLabel_->setHidden(!shown);
}

void VXBookmarkEditController::readBookmark()
{
    targetIDText_ = bookmark_ ? bookmark_->xRefTargetID() : QString();
    remarkText_ = bookmark_ && bookmark_->comment() ? bookmark_->comment()->content() : QString();
    tags_ = bookmark_ ? pf::Ref<VXTagSet>(bookmark_->tags()) : nullptr;
    // A marker set beforehand is kept; the default stands in only where there is none.
    if (!marker_)
        marker_ = VXMarkerType::markerTypeWithValue(0);
    if (targetIDField_)
        targetIDField_->setStringValue(targetIDText_);
    if (remarkField_)
        remarkField_->setStringValue(remarkText_);
    if (assignVirtualTargetPopup_)
        assignVirtualTargetPopup_->setupWithXRefMap(xrefMap_.get());
}

// Replaces bookmark_ with a new object, so a bare pointer taken from bookmark() earlier may no
// longer be valid afterwards. Remark and tags are written even when the target ID is refused.
void VXBookmarkEditController::writeBookmark()
{
    if (!bookmark_)
        return;
    const QString current = bookmark_->xRefTargetID();
    QString targetID = targetIDText_;
    // An empty target ID is refused: the bookmark keeps its own.
    if (targetID.isEmpty())
        targetID = current;
    else if (xrefMap_ && !xrefMap_->verifyNewTargetIDUniqunessOriginalTargetID(targetID, current)) {
        // Example: the bookmark has "a", and "b" is typed but another target uses it.
        // offendingTargetID_ becomes "b" and the new bookmark is built with "a", while
        // targetIDText_ still holds "b". Without a map there is no check, and the typed ID is
        // taken.
        targetIDNotUniqueFlag_ = true;
        offendingTargetID_ = targetID;
        targetID = current;
    }
    pf::Ref<VXBookmark> edited = VXBookmark::initWithTargetIDCommentTagsRuntimeIdentification(
        targetID, VXMetadataComment::metadataCommentWithContent(remarkText_), tags_, bookmark_->runtimeIdentification());
    if (!VXObjectsOrNilsEqual(edited->tags(), bookmark_->tags()))
        pf::NotificationCenter::defaultCenter().postNotification(VXBookmarkEditControllerDidModifyTags, nullptr);
    bookmark_ = edited;
}

void VXBookmarkEditController::targetIDFieldDidEndWithReturn()
{
    const QString original = bookmark_ ? bookmark_->xRefTargetID() : QString();
    if (targetIDText_.isEmpty()) {
        // Refused: the editor stays open on the empty field.
        pf::ui::Application::beep();
        return;
    }
    // writeBookmark repeats this check and refuses the ID by itself; here it only decides the
    // feedback. The write still follows, so that an edited remark is stored.
    if (xrefMap_
        && !xrefMap_->verifyNewTargetIDUniqunessOriginalTargetID(targetIDText_, original)) {
        pf::ui::Application::beep();
        if (targetIDField_)
            targetIDField_->selectText();
        setDuplicateWarningShown(true);
    }
    writeBookmark();
}

void VXBookmarkEditController::assignVirtualTargetPopupAction()
{
    const QString targetID = assignVirtualTargetPopup_ ? assignVirtualTargetPopup_->targetID() : QString();
    if (targetID.isEmpty())
        return;
    setTargetIDText(targetID);
    if (targetIDField_)
        targetIDField_->setStringValue(targetID);
    writeBookmark();
}

std::unique_ptr<pf::ui::View> VXBookmarkEditController::makeEditorView(const pf::Rect& frame, bool retainController)
{
    auto form = std::make_unique<VXBookmarkFormView>(frame, this, retainController);
    const double width = frame.size.width - 2 * kBookmarkFormMargin;
    double top = frame.size.height - kBookmarkFormMargin;
    // Hands out rectangles from the top down, with y growing upwards, so the calls must stay in
    // visual order. With the popover's form height of 150, top starts at 142 and the lines stand
    // at y 126, 100, 80, 54, 34 and 8, which leaves exactly the bottom margin. A further line
    // needs a greater FormHeight.
    auto place = [&](double height) {
        top -= height;
        const pf::Rect rect = pf::makeRect(kBookmarkFormMargin, top, width, height);
        top -= 4;
        return rect;
    };
    form->addSubview(std::make_unique<VXLabelView>(place(16), VXLocalizedString("Target ID"), 11, true));
    targetIDField_ = static_cast<pf::ui::TextField*>(
        form->addSubview(std::make_unique<pf::ui::TextField>(place(kBookmarkFormFieldHeight), targetIDText_)));
    warningLabel_ = static_cast<VXLabelView*>(
        form->addSubview(std::make_unique<VXLabelView>(place(16), VXLocalizedString("Target ID already Used"), 11, false)));
    warningLabel_->setHidden(!duplicateWarningShown_);
    assignVirtualTargetPopup_ = static_cast<VXAssignVirtualTargetPopup*>(
        form->addSubview(std::make_unique<VXAssignVirtualTargetPopup>(place(kBookmarkFormFieldHeight))));
    assignVirtualTargetPopup_->setupWithXRefMap(xrefMap_.get());
    assignVirtualTargetPopup_->action = [this](pf::ui::PopUpButton&) { assignVirtualTargetPopupAction(); };
    form->addSubview(std::make_unique<VXLabelView>(place(16), VXLocalizedString("Remark"), 11, true));
    remarkField_ = static_cast<pf::ui::TextField*>(
        form->addSubview(std::make_unique<pf::ui::TextField>(place(kBookmarkFormFieldHeight), remarkText_)));
    form_ = form.get();

    pf::ui::TextField* idField = targetIDField_;
    pf::ui::TextField* remark = remarkField_;
    // The callbacks hold bare pointers to the controller and the field. They are stored in the
    // fields, so they go when the form goes.
    idField->textDidChange = [this, idField] { setTargetIDText(idField->stringValue()); };
    idField->action = [this] { targetIDFieldDidEndWithReturn(); };
    remark->textDidChange = [this, remark] { setRemarkText(remark->stringValue()); };
    remark->action = [this] { writeBookmark(); };
    return form;
}

void VXBookmarkEditController::formDidClose(const pf::ui::View* form)
{
    // An older form may close after a newer one was built; the pointers then belong to the newer
    // form and must stay.
    if (form != form_)
        return;
    form_ = nullptr;
    targetIDField_ = nullptr;
    remarkField_ = nullptr;
    assignVirtualTargetPopup_ = nullptr;
    warningLabel_ = nullptr;
}

void VXBookmarkEditController::showUniquenessWarningAlert(const QString& targetID)
{
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    alert.messageText = VXLocalizedString("Target ID already Used");
    // The ID goes in after the lookup, since the text with %@ in it is the key for the
    // translation.
    alert.informativeText =
        VXLocalizedString("The target ID \"%@\" is already used, reverted to previous target ID.")
            .replace(QStringLiteral("%@"), targetID);
    alert.buttons = {VXLocalizedString("OK")};
    alert.runModal();
}

// ---- the form in a row ----

double VXBookmarkEditCellController::rowHeight()
{
    // The content height and type 1 are those makeCellView uses; change them together, or the row
    // will not fit its cell.
    return VXNewTableViewCellView::cellHeightForContentHeight(kFormContentHeight, 1);
}

std::unique_ptr<VXNewTableViewCellView> VXBookmarkEditCellController::makeCellView()
{
    const pf::Rect frame = pf::makeRect(0, 0, 245, kFormContentHeight);
    auto item = std::make_unique<VXBookmarkFormItemView>(pf::Ref<VXBookmarkEditCellController>(this));
    item->setFrame(frame);
    // The row's icons stand beside the form's first line.
    item->iconVerticalOffset = 24;
    item->addSubview(makeEditorView(frame));
    outlineItemView_ = item.get();
    auto cell = std::make_unique<VXNewTableViewCellView>(frame);
    cell->setMinContentWidth(245);
    cell->setType(1);
    cell->setContentView(std::move(item));
    // The bare this stays valid while the row view is in the cell, because that view holds a
    // reference to the controller.
    cell->setCollapseBlock([this](VXNewTableViewCellView&, VXBlockBasedButton&) { triggerCollapse(); });
    return cell;
}

void VXBookmarkEditCellController::cellViewDidClose(const VXOutlineItemView* view)
{
    if (view == outlineItemView_)
        outlineItemView_ = nullptr;
}

void VXBookmarkEditCellController::triggerCollapse()
{
    if (owner_)
        owner_->bookmarkEditCellControllerCollapse(*this);
}

void VXBookmarkEditCellController::writeBookmark()
{
    // The counter covers the base write, which may post a notification, as well as the owner's
    // callback, so a write started from either returns at once instead of recursing.
    if (writeBookmarkNesting_ > 0)
        return;
    ++writeBookmarkNesting_;
    VXBookmarkEditController::writeBookmark();
    if (owner_)
        owner_->bookmarkModifiedForBookmarkEditCellController(*this);
    --writeBookmarkNesting_;
}

// ---- the form in a popover ----

void VXBookmarkEditPopover::showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect)
{
    if (popover())
        return;
    rectInParent_ = rect;
    doDelete_ = false;
    cancelled_ = false;
    // The strings must be in place before the popover asks popoverContentView for the form, which
    // is filled from them.
    readBookmark();
    setFocusRectGetterBlock([this](VXPopoverController&) { return rectInParent_; });
    showInParent(parent);
}

void VXBookmarkEditPopover::deleteAction()
{
    // Set before dismiss, since willCallCompletion reads the flag to choose between dropping the
    // bookmark and writing it.
    doDelete_ = true;
    dismiss();
}

bool VXBookmarkEditPopover::handleKey(const pf::ui::KeyEvent& event)
{
    if (event.key == pf::ui::Key::Escape) {
        cancelled_ = true;
        dismiss();
        return true;
    }
    if (event.key == pf::ui::Key::Return || event.key == pf::ui::Key::Enter) {
        // Without this test the popover would close and writeBookmark would silently keep the old
        // ID.
        if (targetIDText().isEmpty()) {
            pf::ui::Application::beep();
            if (targetIDField())
                targetIDField()->selectText();
            return true;
        }
        // An ID that is already in use does not hold the popover open: the write on closing keeps
        // the old ID and sets targetIDNotUniqueFlag_, which the caller can read.
        dismiss();
        return true;
    }
    return false;
}

std::unique_ptr<pf::ui::View> VXBookmarkEditPopover::popoverContentView()
{
    constexpr double buttonHeight = 24;
    auto content = std::make_unique<pf::ui::View>(
        pf::makeRect(0, 0, FormWidth, FormHeight + buttonHeight + 2 * kBookmarkFormMargin));
    // The content is 260 by 190: 150 for the form, 24 for the button and 8 above and below it. The
    // form starts at y 40, over the button, which takes y 8 to 32.
    content->addSubview(
        makeEditorView(pf::makeRect(0, buttonHeight + 2 * kBookmarkFormMargin, FormWidth, FormHeight), false));
    content->addSubview(VXMakePanelButton(pf::makeRect(kBookmarkFormMargin, kBookmarkFormMargin, 90, buttonHeight),
                                          VXLocalizedString("Delete"), false, [this] { deleteAction(); }));
    return content;
}

void VXBookmarkEditPopover::didShowPopover()
{
    if (targetIDField())
        targetIDField()->selectText();
    VXPopoverWindow* window = popover() ? popover()->popoverWindow() : nullptr;
    if (!window)
        return;
    // The window's earlier handler is kept and still gets the keys that handleKey leaves.
    auto closing = window->window().keyEquivalent;
    window->window().keyEquivalent = [this, closing](const pf::ui::KeyEvent& event) {
        return handleKey(event) || (closing && closing(event));
    };
}

void VXBookmarkEditPopover::willCallCompletion()
{
    // Escape leaves bookmark_ as it was. Otherwise Delete makes it null, and any other way of
    // closing writes the form; a click elsewhere with an empty ID thus keeps the old ID but stores
    // the remark.
    if (cancelled_)
        return;
    if (doDelete_)
        setBookmark(nullptr);
    else
        writeBookmark();
}
