/*
 * Each showing makes a new popover with new content, and its abort callback passes on to the
 * closed block. That callback holds a bare this, so the destructor cuts it before the popover
 * member is destroyed.
 */
#include "ui/controls/popovers/VXAttributesPopover.h"

#include "pf/ui/Application.h"

VXAttributesPopover::~VXAttributesPopover()
{
    // Gone with its owner: nothing is told any more.
    closedBlock_ = nullptr;
    if (popover_)
        popover_->setAbortBlock(nullptr);
}

void VXAttributesPopover::showInParentRectInParent(pf::ui::View* parent, const pf::Rect& rect)
{
    if (isShown())
        return;
    popover_ = std::make_unique<VXPopover>();
    popover_->setAllowOverPalettes(true);
    popover_->setContentView(makeContentView());
    popover_->setParentView(parent);
    popover_->setRectInParent(rect);
    popover_->setAbortBlock([this] {
        if (closedBlock_)
            closedBlock_();
    });
    popover_->show();
}

void VXAttributesPopover::dismiss()
{
    if (popover_)
        popover_->dismiss();
}
