/*
 * Keeps a menu and the index of its selected item, draws that item with an arrow, and runs the
 * menu on a press. Selecting from code redraws and tells accessibility of a change, but does not
 * send the action; a choice made in the menu does both. The selection is a position checked
 * against the menu at each lookup, so an index past the end reads as no selection.
 */
#include "pf/ui/PopUpButton.h"

#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"

#include <cairo.h>

#include <algorithm>

namespace pf::ui {

PopUpButton::PopUpButton(const Rect& frame) : View(frame), menu_(std::make_unique<Menu>()) {}

PopUpButton::~PopUpButton() = default;

void PopUpButton::setMenu(std::unique_ptr<Menu> menu)
{
    // Null is replaced by an empty menu, so menu_ can be used without a check. The old index means
    // nothing in the new menu and is dropped.
    menu_ = menu ? std::move(menu) : std::make_unique<Menu>();
    selected_ = NoSelection;
    setNeedsDisplay();
}

MenuItem* PopUpButton::itemAtIndex(int index) const
{
    const auto& items = menu_->items();
    return index >= 0 && index < int(items.size()) ? items[size_t(index)].get() : nullptr;
}

void PopUpButton::selectItemAtIndex(int index)
{
    const int was = selected_;
    selected_ = itemAtIndex(index) ? index : NoSelection;
    setNeedsDisplay();
    // Accessibility hears of real changes only; selecting the same index again just redraws.
    if (selected_ != was)
        postAccessibleControlChanged(*this);
}

int PopUpButton::indexOfItemWithRepresentedObject(const Object* object) const
{
    const auto& items = menu_->items();
    // Separators are skipped so that a search for null finds an item without an object, not a
    // dividing line.
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i]->isSeparator && items[i]->representedObject.get() == object)
            return int(i);
    return NoSelection;
}

void PopUpButton::removeAllItems()
{
    menu_->removeAllItems();
    selected_ = NoSelection;
    setNeedsDisplay();
}

void PopUpButton::setEnabled(bool enabled)
{
    enabled_ = enabled;
    setNeedsDisplay();
}

AccessibleControl PopUpButton::accessibleControl() const
{
    AccessibleControl control;
    control.role = AccessibleRole::PopUpButton;
    control.enabled = enabled_;
    if (const MenuItem* item = selectedItem())
        control.value = item->title;
    return control;
}

void PopUpButton::drawRect(GraphicsContext& context, const Rect&)
{
    const bool dark = Appearance::isDark();
    // Half a unit in, the border one unit wide falls wholly inside the bounds.
    const Rect b = insetRect(bounds(), 0.5, 0.5);
    const double level = dark ? 0.3 : 1.0;
    context.setFillColor(level, level, level, enabled_ ? 1 : 0.5);
    context.setStrokeColor(0.5, 0.5, 0.5, 1);
    context.setLineWidth(1);
    context.fillRect(b);
    context.beginPath();
    context.addRect(b);
    context.strokePath();
    const double ink = dark ? 0.9 : 0.0;
    const bool rtl = Appearance::interfaceIsRTL();
    // The arrow at the trailing end, the title before it.
    const double arrowX = rtl ? minX(b) + 8 : maxX(b) - 8;
    context.setFillColor(ink, ink, ink, enabled_ ? 1 : 0.5);
    context.beginPath();
    context.moveTo({arrowX - 4, midY(b) + 2});
    context.lineTo({arrowX + 4, midY(b) + 2});
    context.lineTo({arrowX, midY(b) - 3});
    context.closePath();
    context.fillPath();
    const MenuItem* item = selectedItem();
    if (item && item->image) {
        // An item shown by its picture (sample lines, say), at the leading end.
        cairo_surface_t* surface = cairo_get_target(item->image->cairoContext());
        // The picture's pixel size is taken as its size in the view, one to one. Cairo answers 0
        // for a surface that is not an image surface.
        const double w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        const double x = rtl ? maxX(b) - 20 - w : minX(b) + 6;
        context.drawImageOf(*item->image, makeRect(x, midY(b) - h / 2, w, h));
    }
    if (!item || item->title.isEmpty())
        return;
    TextLabel::Run run;
    run.family = QStringLiteral("DejaVu Sans");
    run.size = 12;
    run.length = int(item->title.size());
    run.rgba[0] = run.rgba[1] = run.rgba[2] = ink;
    run.rgba[3] = enabled_ ? 1 : 0.5;
    TextLabel::Layout layout;
    layout.rtl = rtl;
    // Leaves room for the arrow: in a button 120 wide, b is 119 wide and the title gets 95, from
    // 6.5 to 101.5, while the arrow starts at 107.5. The floor of 1 keeps the width positive in a
    // very narrow button.
    layout.width = std::max(1.0, b.size.width - 24);
    layout.ellipsize = true;
    const TextLabel label(item->title, {run}, layout);
    const double x = rtl ? maxX(b) - 6 - label.size().width : minX(b) + 6;
    label.draw(&context, {x, midY(b) + label.size().height / 2});
}

void PopUpButton::mouseDown(const MouseEvent&)
{
    if (!enabled_ || menu_->items().empty())
        return;
    bool typed = false;
    // The menu opens from the top left corner, whichever way the view's y axis runs. A typed value
    // has already been handled by takesTyped on return, so only the action remains to be sent.
    MenuItem* chosen = menu_->popUpTakingTyped(*this, {0, isFlipped() ? 0 : bounds().size.height}, selectedItem(),
                                               takesTyped, &typed);
    if (typed && action)
        action(*this);
    // No item came back, as when the menu is dismissed, so the selection stays.
    if (!chosen)
        return;
    const auto& items = menu_->items();
    // The item is turned back into an index by identity. One that is not directly in this menu
    // leaves the selection alone, yet the action below is still sent.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == chosen)
            selectItemAtIndex(int(i));
    // Sent after the selection is set, so the handler reads the new value; choosing the item
    // already selected sends it too.
    if (action)
        action(*this);
}

} // namespace pf::ui
