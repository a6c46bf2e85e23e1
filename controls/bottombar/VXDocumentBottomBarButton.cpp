/*
 * Draws and runs one control of a bar, which type_ makes a push button, a line of status text or a
 * pop-up menu. Setters store a value and ask for a redraw, and drawRect builds the picture from
 * that state, the window's main state and the keyboard flag. Presses go from mouseDown to
 * trackPush or runPopup, keys through keyDown, and both ways end in the delegate's
 * bottomBarButtonAction. The selection is an index into the menu's items, with -1 for none, so it
 * has to be reset when the items are replaced.
 */
#include "controls/bottombar/VXDocumentBottomBarButton.h"

#include <algorithm>
#include <vector>

#include "controls/buttons/VXButtonTracking.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "attributes/colors/VXFColor.h"
#include "attributes/colors/VXFColorGraphics.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include <cmath>

namespace {

// Half away from zero in single precision, as the bar's geometry is kept.
double roundedHalfAway(double value) { return double(std::round(float(value))); }

} // namespace

VXDocumentBottomBarButton::VXDocumentBottomBarButton(const pf::Rect& frame) : View(frame) {}

// Leaving the pop-up type destroys the menu, so a pointer got earlier from menu() is then
// dangling. Setting Popup again keeps the menu but still clears the selection.
void VXDocumentBottomBarButton::setType(int32_t type)
{
    type_ = type;
    if (type != Popup)
        menu_.reset();
    selectedItem_ = -1;
    setNeedsDisplay();
}

void VXDocumentBottomBarButton::setStringValue(const QString& value)
{
    if (value == stringValue_)
        return;
    stringValue_ = value;
    setNeedsDisplay();
}

void VXDocumentBottomBarButton::setImageName(const QString& name)
{
    if (name == imageName_)
        return;
    imageName_ = name;
    setNeedsDisplay();
}

void VXDocumentBottomBarButton::setImage(std::shared_ptr<const VXControlImage> image)
{
    // An image set here wins over the image name when drawing; a null one lets the name show
    // again.
    image_ = std::move(image);
    setNeedsDisplay();
}

#define VX_BOTTOM_BAR_SETTER(name, field)                                                                              \
    void VXDocumentBottomBarButton::name(bool value)                                                                   \
    {                                                                                                                  \
        if (field == value)                                                                                            \
            return;                                                                                                    \
        field = value;                                                                                                 \
        setNeedsDisplay();                                                                                             \
    }
// Each setter returns early on an unchanged value, so the repeated setHilight calls while a press
// is tracked cost no extra redraw.
VX_BOTTOM_BAR_SETTER(setDrawsRightEdge, drawsRightEdge_)
VX_BOTTOM_BAR_SETTER(setDrawsLeftEdge, drawsLeftEdge_)
VX_BOTTOM_BAR_SETTER(setHilight, hilighted_)
VX_BOTTOM_BAR_SETTER(setEnabled, enabled_)
VX_BOTTOM_BAR_SETTER(setDrawsPopupArrow, drawsPopupArrow_)
#undef VX_BOTTOM_BAR_SETTER

pf::ui::Menu* VXDocumentBottomBarButton::menu()
{
    if (type_ != Popup)
        return nullptr;
    // The menu is made on the first request and stays owned by the button; callers get a plain
    // pointer to fill it through.
    if (!menu_)
        menu_ = std::make_unique<pf::ui::Menu>();
    return menu_.get();
}

void VXDocumentBottomBarButton::removeAllItems()
{
    if (type_ == Popup && menu_)
        menu_->removeAllItems();
    // An old index would otherwise select whatever item is added at that position next.
    selectedItem_ = -1;
}

void VXDocumentBottomBarButton::selectItem(const pf::ui::MenuItem* item)
{
    if (type_ != Popup)
        return;
    // The item is matched by address. Null, or an item that is not in this menu, leaves -1 and so
    // clears the selection. The delegate is not told; runPopup does that itself.
    int64_t index = -1;
    if (item && menu_)
        for (size_t i = 0; i < menu_->items().size(); ++i)
            if (menu_->items()[i].get() == item)
                index = int64_t(i);
    if (index == selectedItem_)
        return;
    selectedItem_ = index;
    setNeedsDisplay();
}

pf::ui::MenuItem* VXDocumentBottomBarButton::selectedItem() const
{
    // The range is checked on each call because callers can remove items through the pointer from
    // menu() without the index being updated.
    if (type_ != Popup || !menu_ || selectedItem_ < 0 || size_t(selectedItem_) >= menu_->items().size())
        return nullptr;
    return menu_->items()[size_t(selectedItem_)].get();
}

pf::Rect VXDocumentBottomBarButton::hitZone() const { return type_ == PushButton ? bounds() : pf::ZeroRect; }

pf::Rect VXDocumentBottomBarButton::textAreaBounds() const
{
    const pf::Rect r = pf::insetRect(bounds(), 2, 2);
    // The line is centred in the inset bounds and its y rounded to a whole unit: a height of 22
    // with font size 11 gives a line of 14.3, and 2 + 9 - 7.15 = 3.85 becomes 4.
    const double lineHeight = fontSize_ * 1.3;
    const double y = roundedHalfAway(r.origin.y + r.size.height / 2 - lineHeight / 2);
    return pf::makeRect(r.origin.x, y, r.size.width, lineHeight);
}

void VXDocumentBottomBarButton::handlePopupItemSelection()
{
    if (delegate_)
        delegate_->bottomBarButtonAction(*this);
}

bool VXDocumentBottomBarButton::windowIsMain() const
{
    const pf::ui::Window* w = window();
    // A button in no window counts as being in the main one, so it is not drawn dimmed.
    return !w || w->isMainWindow();
}

void VXDocumentBottomBarButton::drawFrameAndBackground(pf::GraphicsContext& context, bool dark, bool hilight,
                                                       bool leftEdge, bool rightEdge, bool drawDisabled) const
{
    const pf::Rect b = bounds();
    // The tint is filled first so that the separator lines lie over it at full strength.
    if (hilight) {
        VXFColorSetFillIn(&context, VXFColorMakeGray(dark ? 0.5 : 0, 0.2));
        context.fillRect(b);
    }
    VXFColorSetFillIn(&context, VXFColor_ControlSecondaryText(dark, drawDisabled));
    context.fillRect(pf::makeRect(b.origin.x, pf::maxY(b) - 1, b.size.width, 1));
    if (leftEdge)
        context.fillRect(pf::makeRect(b.origin.x, b.origin.y, 1, b.size.height));
    if (rightEdge)
        context.fillRect(pf::makeRect(pf::maxX(b) - 1, b.origin.y, 1, b.size.height));
}

void VXDocumentBottomBarButton::drawText(pf::GraphicsContext& context, const QString& text, const pf::Rect& rect,
                                         bool drawDisabled, bool dark) const
{
    // The saved state confines the clip to this text; without the restore, later drawing would be
    // cut to the same rectangle.
    context.saveGState();
    context.clipToRect(rect);
    VXDrawStringInRect(context, text, rect, false, fontSize_, VXFColor_ControlLabel(false, false, dark, drawDisabled),
                       pf::TextLabel::Alignment::Center, pf::ui::Appearance::interfaceIsRTL());
    context.restoreGState();
}

void VXDocumentBottomBarButton::drawImageWithCenterAt(pf::GraphicsContext& context, pf::Point center, bool dark,
                                                      bool drawDisabled, bool clickHilight) const
{
    // Mode 2 is for pressed, 0 for disabled and 1 for normal. Pressed wins when the button is both
    // pressed and disabled.
    const int mode = clickHilight ? 2 : (drawDisabled ? 0 : 1);
    if (image_) {
        const pf::Size size = image_->size();
        // Rounding the corner keeps an image of odd size on whole units: width 17 centred on 50
        // starts at 41.5, which becomes 42.
        const pf::Rect rect = pf::makeRect(roundedHalfAway(center.x - size.width / 2),
                                           roundedHalfAway(center.y - size.height / 2), size.width, size.height);
        image_->drawAsButtonImageInRect(context, rect, mode, dark);
    } else if (!imageName_.isEmpty()) {
        VXDrawButtonImageNamed(&context, imageName_, center, mode, dark);
    }
}

void VXDocumentBottomBarButton::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const bool main = windowIsMain();
    // The separators dim only with the window; the content with the button too.
    const bool contentDisabled = !enabled_ || !main;
    const pf::Rect b = bounds();
    // The button with the keyboard shows as pressed.
    const bool focused = keyboardGiven_ && isFirstResponder();
    // Keyboard focus tints only the background. The images below get hilighted_ alone, so a
    // focused button keeps its normal picture.
    drawFrameAndBackground(context, dark, hilighted_ || focused, drawsLeftEdge_, drawsRightEdge_, !main);
    switch (type_) {
    case PushButton:
        drawImageWithCenterAt(context, {pf::midX(b), pf::midY(b)}, dark, contentDisabled, hilighted_);
        if (!stringValue_.isEmpty())
            drawText(context, stringValue_, textAreaBounds(), contentDisabled, dark);
        break;
    case StatusText:
        if (!stringValue_.isEmpty())
            drawText(context, stringValue_, textAreaBounds(), contentDisabled, dark);
        break;
    case Popup: {
        const pf::ui::MenuItem* item = selectedItem();
        // With a selection the image moves to the left end to make room for the title; without one
        // it stands in the middle.
        const double x = item ? b.origin.x + 15 : pf::midX(b);
        drawImageWithCenterAt(context, {x, pf::midY(b)}, dark, contentDisabled, hilighted_);
        if (drawsPopupArrow_)
            VXDrawButtonImageNamed(&context, QStringLiteral("bottom_bar_popup_arrows"), {pf::maxX(b) - 9, pf::midY(b)},
                                   hilighted_ ? 2 : (contentDisabled ? 0 : 1), dark);
        if (item) {
            pf::Rect text = textAreaBounds();
            text.origin.x += 20;
            // 20 units are left for the image, and 16 at the other end for the arrows. In bounds
            // 120 wide the title runs from 22 to 102 and the arrows are centred on 111. Below a
            // width of 40 the title gets no room, and max keeps the width from going negative.
            text.size.width = std::max(0.0, text.size.width - 36);
            drawText(context, item->title, text, contentDisabled, dark);
        }
        break;
    }
    default:
        break;
    }
}

void VXDocumentBottomBarButton::mouseDown(const pf::ui::MouseEvent& event)
{
    // A disabled button drops the press before the delegate is asked. After that the delegate may
    // take the press over by returning true, and neither tracking nor the menu starts.
    if (!enabled_)
        return;
    if (delegate_ && delegate_->wantsToOverrideMouseDownForButton(event, *this))
        return;
    if (type_ == PushButton)
        trackPush(event.location);
    else if (type_ == Popup)
        runPopup();
}

void VXDocumentBottomBarButton::trackPush(pf::Point pressed)
{
    // A press outside the hit zone is not a press of the button.
    if (!pf::rectContainsPoint(hitZone(), pressed))
        return;
    // The tracker calls back with the pressed state, which setHilight shows, and returns whether
    // the press counts. Releasing outside the hit zone thus leaves the delegate uncalled.
    const bool inside = VXTrackPress(
        *this, [this](pf::Point p) { return pf::rectContainsPoint(hitZone(), p); },
        [this](bool pressed) { setHilight(pressed); });
    // The highlight is cleared before the delegate runs, so its action finds the button already
    // released.
    setHilight(false);
    if (inside && delegate_)
        delegate_->bottomBarButtonAction(*this);
}

void VXDocumentBottomBarButton::runPopup(const QString& typedBefore)
{
    pf::ui::Menu* items = menu();
    setHilight(true);
    if (items && !items->items().empty()) {
        const pf::ui::MenuItem* current = selectedItem();
        // The menu opens over the button, its selection under the pointer.
        const pf::Point at{bounds().origin.x + 5, bounds().size.height};
        const pf::ui::Menu::TypedEntry* entry = typedEntry();
        // The entry is copied so that the typed text goes into this opening only and does not
        // change the one typedEntry() gives. Without an entry the typed text is not used.
        pf::ui::Menu::TypedEntry started = entry ? *entry : pf::ui::Menu::TypedEntry{};
        started.typedBefore = typedBefore;
        const pf::ui::MenuItem* chosen =
            entry ? items->popUpTakingEntry(*this, at, current, started, nullptr) : items->popUp(*this, at, current);
        // The selection is updated before the delegate is called, so the delegate can read the new
        // choice from selectedItem(). A dismissed menu returns null and keeps the old selection.
        if (chosen)
            selectItem(chosen);
    }
    // The delegate hears of a dismissed menu too.
    handlePopupItemSelection();
    setHilight(false);
}

pf::ui::AccessibleControl VXDocumentBottomBarButton::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.enabled = enabled_;
    switch (type_) {
    case PushButton:
        control.role = pf::ui::AccessibleRole::Button;
        break;
    case Popup:
        control.role = pf::ui::AccessibleRole::PopUpButton;
        control.value = stringValue_;
        break;
    case StatusText:
        control.role = pf::ui::AccessibleRole::Label;
        control.name = stringValue_;
        break;
    // A type outside the three above is reported as a plain pane, just as drawRect gives it a
    // frame but no content.
    default:
        control.role = pf::ui::AccessibleRole::Pane;
        break;
    }
    return control;
}

// Returns false when the button cannot take the keyboard, which lets the walk in keyDown try the
// next one. Status text is passed over this way, as are disabled and hidden buttons.
bool VXDocumentBottomBarButton::takeKeyboard()
{
    if (!enabled_ || (type_ != PushButton && type_ != Popup) || isHidden())
        return false;
    // The flag is raised before the request, so code that reads it during makeFirstResponder sees
    // the keyboard as given. A refusal lowers it again.
    keyboardGiven_ = true;
    if (makeFirstResponder())
        return true;
    keyboardGiven_ = false;
    return false;
}

void VXDocumentBottomBarButton::didResignFirstResponder()
{
    // The flag falls before the change of acceptance is announced, and the redraw then removes the
    // focus tint.
    keyboardGiven_ = false;
    firstResponderAcceptanceChanged();
    setNeedsDisplay();
}

void VXDocumentBottomBarButton::keyDown(const pf::ui::KeyEvent& event)
{
    const bool shift = (event.modifiers & pf::ui::ModifierShift) != 0;
    const bool onward = event.key == pf::ui::Key::Right || (event.key == pf::ui::Key::Tab && !shift);
    const bool back = event.key == pf::ui::Key::Left || (event.key == pf::ui::Key::Tab && shift);
    // In a bar the keys walk, every control of the bar is a stop (its
    // style-set pop-up too).
    if (stepThroughKeyboardBar(event))
        return;
    if (onward || back) {
        // The bar's buttons in their order on the bar, left to right.
        std::vector<VXDocumentBottomBarButton*> buttons;
        if (pf::ui::View* bar = superview())
            for (const std::unique_ptr<pf::ui::View>& view : bar->subviews())
                if (auto* button = dynamic_cast<VXDocumentBottomBarButton*>(view.get()))
                    buttons.push_back(button);
        // Subviews need not be in visual order, so they are sorted by their left edge; buttons
        // with the same x keep their subview order.
        std::stable_sort(buttons.begin(), buttons.end(), [](const auto* a, const auto* b) {
            return a->frame().origin.x < b->frame().origin.x;
        });
        const auto here = std::find(buttons.begin(), buttons.end(), this);
        // A button without a superview is not in the list, so the key is used up and nothing
        // moves.
        if (here == buttons.end())
            return;
        const ptrdiff_t at = here - buttons.begin();
        const ptrdiff_t count = ptrdiff_t(buttons.size());
        // The walk wraps round: among 4 buttons, onward from 3 goes to (3 + 1) % 4 = 0, and back
        // from 0 to (0 - 1 + 4) % 4 = 3. Adding count keeps the remainder from going negative.
        // Stopping before count steps means the button never tries itself, and if all the others
        // refuse, the keyboard stays here.
        for (ptrdiff_t step = 1; step < count; ++step) {
            const ptrdiff_t next = onward ? (at + step) % count : (at - step + count) % count;
            if (buttons[size_t(next)]->takeKeyboard())
                return;
        }
        return;
    }
    // Escape leaves the bar by its own way back (the page takes the keyboard).
    if (event.key == pf::ui::Key::Escape && keyboardGiven_) {
        // The nearest enclosing keyboard bar supplies the function to call, hence the two pairs of
        // brackets. Without such a bar the key goes on to the checks below.
        for (pf::ui::View* v = superview(); v; v = v->superview())
            if (v->isKeyboardBar()) {
                v->keyboardBarLeave()();
                return;
            }
    }
    // A box that takes typed entries opens on the first key of one, which
    // begins it ("150" typed on the zoom box with the keyboard).
    const bool plain = !(event.modifiers & (pf::ui::ModifierControl | pf::ui::ModifierOption | pf::ui::ModifierCommand));
    // Space is excluded because it opens the menu with nothing typed, further down.
    if (type_ == Popup && enabled_ && plain && typedEntry() && event.characters.size() == 1
        && event.characters[0].isPrint() && event.characters != QStringLiteral(" ")) {
        runPopup(event.characters);
        return;
    }
    const bool opens = event.key == pf::ui::Key::Return || event.key == pf::ui::Key::Enter
                       || event.key == pf::ui::Key::Down || event.characters == QStringLiteral(" ");
    // Keys with no meaning here, and opening keys on a disabled button, go to the base class.
    if (!opens || !enabled_) {
        pf::ui::View::keyDown(event);
        return;
    }
    // The keyboard acts at once, with no press tracking and without asking the delegate's mouse
    // override. Status text uses the key up and does nothing.
    if (type_ == Popup)
        runPopup();
    else if (type_ == PushButton && delegate_)
        delegate_->bottomBarButtonAction(*this);
}
