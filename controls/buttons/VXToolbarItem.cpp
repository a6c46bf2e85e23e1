#include "controls/buttons/VXToolbarItem.h"

void VXToolbarItem::setToolTip(const QString& text)
{
    toolTip_ = text;
    if (pf::ui::View* shown = view())
        shown->setToolTip(text);
}

std::unique_ptr<pf::ui::View> VXToolbarItem::takeView()
{
    // The item still reaches the view it gave away: the toolbar keeps it
    // as long as the item.
    placedView_ = view_.get();
    return std::move(view_);
}

void VXToolbarItem::validate()
{
    if (VXToolbarItemContentView* content = contentView()) {
        content->validate();
        return;
    }
    enabled_ = validation_ ? validation_() : true;
}

bool VXToolbarItem::isEnabled() const
{
    if (const VXToolbarItemContentView* content = contentView())
        return content->isEnabled();
    return enabled_;
}
