/*
 * Puts the story point form and a Delete button into one popover and carries the form's edits to
 * the host through the commit block. Showing reads the point into the fields, builds the content,
 * then hands the name field the keyboard and hooks the window's keys. Each way out passes through
 * willCallCompletion, which writes the fields unless Delete was pressed. The doDelete_ flag is
 * shared by that write and the commit callback, and the host can read it to know that the point is
 * to be removed.
 */
#include "window/story/VXStoryPointEditPopover.h"
#include "window/story/VXNamedElementSetEditor.h"
#include "window/fields/VXTagSetEditor.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/popovers/VXPopoverWindow.h"

#include "attributes/interface/VXLocalization.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"

#include "pf/ui/Window.h"

VXStoryPointEditPopover::VXStoryPointEditPopover(pf::Ref<VXStoryPoint> storyPoint, pf::Ref<VXMarkerType> marker,
                                                 pf::Ref<VXStory> story)
    : form_(std::make_unique<VXStoryPointEditCellController>(this, std::move(storyPoint), std::move(marker),
                                                             std::move(story)))
{
}

VXStoryPointEditPopover::~VXStoryPointEditPopover() = default;

void VXStoryPointEditPopover::showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect)
{
    if (popover())
        return;
    rectInParent_ = rect;
    doDelete_ = false;
    form_->readStoryPoint();
    setFocusRectGetterBlock([this](VXPopoverController&) { return rectInParent_; });
    showInParent(parent);
}

void VXStoryPointEditPopover::deleteAction()
{
    // Set before dismiss, because the closing code reads it: a flag set later would let the fields
    // be written into a point about to go.
    doDelete_ = true;
    dismiss();
}

bool VXStoryPointEditPopover::handleKey(const pf::ui::KeyEvent& event)
{
    if (event.key != pf::ui::Key::Escape && event.key != pf::ui::Key::Return && event.key != pf::ui::Key::Enter)
        return false;
    // Return in the fields of badges and tags ends their token first.
    if (event.key != pf::ui::Key::Escape) {
        for (pf::ui::View* field : {static_cast<pf::ui::View*>(form_->charactersField()),
                                    static_cast<pf::ui::View*>(form_->locationsField()),
                                    static_cast<pf::ui::View*>(form_->tagSetEditor())})
            if (field && field->isFirstResponder())
                return false;
    }
    dismiss();
    return true;
}

void VXStoryPointEditPopover::storyPointModifiedForStoryPointEditCellController(VXStoryPointEditCellController&)
{
    // A field that commits while the popover goes down for Delete is not passed on.
    if (commitBlock_ && !doDelete_)
        commitBlock_(*this);
}

std::unique_ptr<pf::ui::View> VXStoryPointEditPopover::popoverContentView()
{
    std::unique_ptr<pf::ui::View> form = form_->takeFormView();
    const pf::Size size = form ? form->frame().size : pf::Size{260, VXStoryPointEditCellController::kContentHeight};
    // With a form of 260 by 330 the content is 330 + 24 + 12 = 366 high: the button takes y 6 to
    // 30 and the form starts at 36.
    auto content =
        std::make_unique<pf::ui::View>(pf::makeRect(0, 0, size.width, size.height + ButtonHeight + 2 * Margin));
    if (form) {
        form->setFrame(pf::makeRect(0, ButtonHeight + 2 * Margin, size.width, size.height));
        content->addSubview(std::move(form));
    }
    auto remove = VXMakePanelButton(pf::makeRect(Margin, Margin, 90, ButtonHeight), VXLocalizedString("Delete"), false,
                                    [this] { deleteAction(); });
    // A drawn title: the reader is told it.
    remove->setAccessibleName(VXLocalizedString("Delete"));
    content->addSubview(std::move(remove));
    return content;
}

void VXStoryPointEditPopover::didShowPopover()
{
    form_->formDidMoveIntoWindow();
    form_->editName();
    VXPopoverWindow* window = popover() ? popover()->popoverWindow() : nullptr;
    if (!window)
        return;
    // The window's earlier key handler is kept and still gets each key that handleKey turns down,
    // such as Return in a badge field.
    auto closing = window->window().keyEquivalent;
    window->window().keyEquivalent = [this, closing](const pf::ui::KeyEvent& event) {
        return handleKey(event) || (closing && closing(event));
    };
}

void VXStoryPointEditPopover::willCallCompletion()
{
    if (closing_)
        return;
    // Set before the write, which runs the host's commit block: should that lead back here, the
    // fields are not written a second time.
    closing_ = true;
    // What the fields hold and was not yet committed goes in now.
    if (!doDelete_)
        form_->writeStoryPoint();
}
