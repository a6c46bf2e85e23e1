#include "controls/buttons/VXNormalToolbar.h"

#include "pf/ui/Appearance.h"

#include <algorithm>

#include <cmath>

VXNormalToolbar::VXNormalToolbar(const pf::Rect& frame, QString identifier)
    : View(frame), identifier_(std::move(identifier))
{
}

void VXNormalToolbar::setShowsBaselineSeparator(bool shows)
{
    showsBaselineSeparator_ = shows;
    setNeedsDisplay();
}

VXToolbarItem* VXNormalToolbar::appendItem(std::unique_ptr<VXToolbarItem> item)
{
    VXToolbarItem* added = item.get();
    if (std::unique_ptr<pf::ui::View> view = item->takeView())
        addSubview(std::move(view));
    items_.push_back(std::move(item));
    itemSizes_.push_back(pf::ZeroSize);
    layOutItems();
    return added;
}

void VXNormalToolbar::removeAllItems()
{
    for (const auto& item : items_)
        if (pf::ui::View* view = item->view(); view && view->superview() == this)
            view->removeFromSuperview();
    items_.clear();
    itemSizes_.clear();
    setNeedsDisplay();
}

void VXNormalToolbar::rightMouseDown(const pf::ui::MouseEvent& event)
{
    if (!contextMenuMaker_)
        return;
    if (std::unique_ptr<pf::ui::Menu> menu = contextMenuMaker_())
        menu->popUp(*this, event.location);
}

VXToolbarItem* VXNormalToolbar::toolbarItemWithIdentifier(const QString& identifier) const
{
    for (const auto& item : items_)
        if (item->identifier() == identifier)
            return item.get();
    return nullptr;
}

pf::Size VXNormalToolbar::fittingSize() const
{
    pf::Size size = pf::makeSize(kItemSpacing, 0);
    for (const auto& item : items_)
        if (const pf::ui::View* view = item->view()) {
            size.width += view->frame().size.width + kItemSpacing;
            size.height = std::max(size.height, view->frame().size.height);
        }
    return size;
}

void VXNormalToolbar::setSizeMode(VXToolbarSizeMode mode)
{
    for (size_t i = 0; i < items_.size(); ++i) {
        pf::ui::View* view = items_[i]->view();
        const auto* sizing = dynamic_cast<const VXNormalToolbarItemView*>(view);
        if (!sizing)
            continue;
        const pf::Size size = sizing->sizeForSizeMode(mode);
        view->setFrame(pf::makeRect(view->frame().origin.x, view->frame().origin.y, size.width, size.height));
        itemSizes_[i] = size;
    }
    sizeMode_ = mode;
    layOutItems();
}

pf::Size VXNormalToolbar::minSizeOfItem(const VXToolbarItem* item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return itemSizes_[i];
    return pf::ZeroSize;
}

void VXNormalToolbar::layOutItems()
{
    const double height = bounds().size.height;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    double x = kItemSpacing;
    for (const auto& item : items_) {
        pf::ui::View* view = item->view();
        if (!view)
            continue;
        const pf::Size size = view->frame().size;
        const double left = rtl ? bounds().size.width - x - size.width : x;
        view->setFrame(pf::makeRect(left, std::round((height - size.height) / 2), size.width, size.height));
        x += size.width + kItemSpacing;
    }
}

void VXNormalToolbar::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const double level = dark ? 0.2 : 0.95;
    context.setFillColor(level, level, level, 1);
    context.fillRect(bounds());
    if (showsBaselineSeparator_) {
        context.setFillColor(0, 0, 0, 0.2);
        context.fillRect(pf::makeRect(0, 0, bounds().size.width, 1));
    }
}

pf::ui::AccessibleControl VXNormalToolbar::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::ToolBar;
    control.name = QStringLiteral("Toolbar");
    return control;
}
