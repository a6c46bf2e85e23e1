/*
 * Lays item views out in a row and makes the row fit the width its owner has. The vectors items_,
 * itemSizes_, chosenForms_ and overflowing_ run in step, one entry per item, so whatever adds or
 * clears items must change them together. widthGivingWayTo decides which form the views take and
 * which items overflow. layOutItems only carries those marks out, and runs again after a change of
 * items, size mode, button or frame.
 */
#include "controls/buttons/VXNormalToolbar.h"

#include "pf/ui/Appearance.h"

#include <algorithm>

#include <cmath>

namespace {

VXToolbarItemContentView* pictureItemViewOf(const VXToolbarItem& item)
{
    return dynamic_cast<VXToolbarItemContentView*>(item.view());
}

} // namespace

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
    // The view goes into the toolbar's subviews, while the item still answers it through view(),
    // which the measuring and layout code reads.
    if (std::unique_ptr<pf::ui::View> view = item->takeView())
        addSubview(std::move(view));
    // The form is noted before showPicturesOnly can shrink the view. Noted afterwards, the
    // shrunken size would pass for the chosen one and the label would not come back.
    ChosenForm chosen;
    if (const VXToolbarItemContentView* picture = pictureItemViewOf(*added))
        chosen = {true, picture->displayMode(), picture->frame().size};
    items_.push_back(std::move(item));
    itemSizes_.push_back(pf::ZeroSize);
    chosenForms_.push_back(chosen);
    overflowing_.push_back(false);
    // A row already down to pictures puts the new item in the same form.
    if (picturesOnly_)
        showPicturesOnly(true);
    layOutItems();
    return added;
}

void VXNormalToolbar::removeAllItems()
{
    // The views are reached through the items, so they must leave before items_ is cleared. A view
    // that has moved to another parent is left there.
    for (const auto& item : items_)
        if (pf::ui::View* view = item->view(); view && view->superview() == this)
            view->removeFromSuperview();
    items_.clear();
    itemSizes_.clear();
    chosenForms_.clear();
    overflowing_.clear();
    layOutItems();
    setNeedsDisplay();
}

void VXNormalToolbar::rightMouseDown(const pf::ui::MouseEvent& event)
{
    if (!contextMenuMaker_)
        return;
    // The menu is made afresh for each click and lives until popUp returns; a maker that answers
    // null shows nothing.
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
    // Views count at their present width, overflowing ones included, and the overflow button does
    // not count. Views 40 and 60 wide give 8 + 48 + 68 = 124; an empty row gives 8 by 0.
    pf::Size size = pf::makeSize(kItemSpacing, 0);
    for (const auto& item : items_)
        if (const pf::ui::View* view = item->view()) {
            size.width += view->frame().size.width + kItemSpacing;
            size.height = std::max(size.height, view->frame().size.height);
        }
    return size;
}

double VXNormalToolbar::shownWidth() const
{
    double width = kItemSpacing;
    for (size_t i = 0; i < items_.size(); ++i)
        if (const pf::ui::View* view = items_[i]->view(); view && !overflowing_[i])
            width += view->frame().size.width + kItemSpacing;
    return width;
}

// Changes sizes but keeps origins, so the row must be laid out afterwards. The form is worked out
// from chosenForms_ and not from what the view shows now, so repeated calls lose nothing.
void VXNormalToolbar::showPicturesOnly(bool picturesOnly)
{
    picturesOnly_ = picturesOnly;
    for (size_t i = 0; i < items_.size(); ++i) {
        const ChosenForm& chosen = chosenForms_[i];
        VXToolbarItemContentView* view = pictureItemViewOf(*items_[i]);
        // Only a picture with its label gives the label up: an item a
        // person chose to show as words alone keeps them, and goes into
        // the overflow instead when the row is short.
        if (!chosen.picture || !view || chosen.mode != VXToolbarDisplayMode::IconAndText)
            continue;
        if (!picturesOnly) {
            view->setDisplayMode(chosen.mode);
            view->setFrame(pf::makeRect(view->frame().origin.x, view->frame().origin.y, chosen.size.width,
                                        chosen.size.height));
            continue;
        }
        view->setDisplayMode(VXToolbarDisplayMode::IconOnly);
        // The picture's side tells the view's size mode: 32 points is the
        // regular one.
        const int mode = chosen.size.height >= 32 ? VXToolbarItemContentView::SizeModeRegular
                                                  : VXToolbarItemContentView::SizeModeSmall;
        // The height stays the chosen one; only the width gives way.
        view->setFrame(pf::makeRect(view->frame().origin.x, view->frame().origin.y,
                                    view->sizeForSizeMode(mode).width, chosen.size.height));
    }
}

// Say three labelled items are 60 wide, 32 as pictures, with a button of 20 and a room of 110. In
// full they take 8 + 3 * 68 = 212, as pictures 8 + 3 * 40 = 128, still too much. With the button's
// 28 added, 156 and then 116 are too wide, so the last two go; 48 + 28 = 76 fits and is the
// answer.
double VXNormalToolbar::widthGivingWayTo(double room)
{
    // Measuring starts from the chosen forms with nothing hidden; otherwise a row once narrowed
    // would not widen again.
    std::fill(overflowing_.begin(), overflowing_.end(), false);
    showPicturesOnly(false);
    if (shownWidth() > room)
        showPicturesOnly(true);
    // The last items go first, so that the row keeps its leading items,
    // the ones a person placed first, in place; once one goes the button
    // needs its room too.
    const double button = overflowButton_ ? overflowButton_->frame().size.width + kItemSpacing : 0;
    // The outer test leaves the button out, since pictures that just fit need none. Items without
    // a picture view are passed over, so the answer can exceed the room.
    if (shownWidth() > room)
        for (size_t i = items_.size(); i-- > 0 && shownWidth() + button > room;)
            if (chosenForms_[i].picture && items_[i]->view())
                overflowing_[i] = true;
    const bool overflows = std::find(overflowing_.begin(), overflowing_.end(), true) != overflowing_.end();
    layOutItems();
    return shownWidth() + (overflows ? button : 0);
}

// The pointers stay the toolbar's and hold until removeAllItems; the marks are those of the last
// widthGivingWayTo.
std::vector<VXToolbarItem*> VXNormalToolbar::overflowItems() const
{
    std::vector<VXToolbarItem*> found;
    for (size_t i = 0; i < items_.size(); ++i)
        if (overflowing_[i])
            found.push_back(items_[i].get());
    return found;
}

void VXNormalToolbar::setOverflowButton(std::unique_ptr<pf::ui::View> button)
{
    if (overflowButton_)
        overflowButton_->removeFromSuperview();
    // The subview list owns the button and this pointer only refers to it. Null leaves the row
    // without one. The overflow marks are not worked out again here, though the button's width
    // counts in them.
    overflowButton_ = button ? addSubview(std::move(button)) : nullptr;
    layOutItems();
}

void VXNormalToolbar::setSizeMode(VXToolbarSizeMode mode)
{
    for (size_t i = 0; i < items_.size(); ++i) {
        pf::ui::View* view = items_[i]->view();
        // The cast also gives null for an item without a view, so such items keep their zero size.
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
    const auto place = [&](pf::ui::View& view) {
        const pf::Size size = view.frame().size;
        // x runs from the leading edge in both directions. In a right-to-left row 300 wide, a
        // first view of 40 stands at 300 - 8 - 40 = 252 and a second one at 300 - 56 - 40 = 204.
        const double left = rtl ? bounds().size.width - x - size.width : x;
        view.setFrame(pf::makeRect(left, std::round((height - size.height) / 2), size.width, size.height));
        x += size.width + kItemSpacing;
    };
    bool overflows = false;
    for (size_t i = 0; i < items_.size(); ++i) {
        pf::ui::View* view = items_[i]->view();
        if (!view)
            continue;
        // A hidden view does not advance x, so it leaves no gap, and the button placed last
        // follows the items still shown.
        view->setHidden(overflowing_[i]);
        overflows = overflows || overflowing_[i];
        if (!overflowing_[i])
            place(*view);
    }
    if (!overflowButton_)
        return;
    overflowButton_->setHidden(!overflows);
    if (overflows)
        place(*overflowButton_);
}

void VXNormalToolbar::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const double level = dark ? 0.2 : 0.95;
    context.setFillColor(level, level, level, 1);
    context.fillRect(bounds());
    // The line is translucent, so it has to come after the background fill.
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
