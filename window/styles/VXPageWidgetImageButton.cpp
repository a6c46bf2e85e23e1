#include "window/styles/VXPageWidgetImageButton.h"

#include "window/styles/VXPageWidget.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/AccessibleControl.h"
#include "pf/ui/Appearance.h"

VXPageWidgetImageButton::VXPageWidgetImageButton(VXPageWidget& widget, Action action)
    : View(pf::makeRect(0, 0, 0, 0)), widget_(widget), action_(action)
{
    // The picture under it tracks the pointer and draws the pressed button.
    setIgnoresMouseEvents(true);
}

bool VXPageWidgetImageButton::acceptsFirstResponder() const { return widget_.isEditable(); }

void VXPageWidgetImageButton::didBecomeFirstResponder()
{
    // The drawn buttons show only while the image is selected.
    widget_.selectImageForKeyboard();
    setNeedsDisplay();
}

void VXPageWidgetImageButton::keyDown(const pf::ui::KeyEvent& event)
{
    const bool plain = !(event.modifiers & (pf::ui::ModifierControl | pf::ui::ModifierOption | pf::ui::ModifierCommand
                                            | pf::ui::ModifierShift));
    if (plain && !event.isRepeat
        && (event.key == pf::ui::Key::Return || event.key == pf::ui::Key::Enter || event.characters == QStringLiteral(" "))) {
        accessiblePress();
        return;
    }
    // Tab, Escape and the rest are the window's.
    View::keyDown(event);
}

void VXPageWidgetImageButton::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (!isFirstResponder())
        return;
    pf::ui::Appearance::strokeFocusRing(context, bounds());
}

pf::ui::AccessibleControl VXPageWidgetImageButton::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::Button;
    control.name = action_ == Action::RemoveImage ? VXLocalizedString("Remove background image")
                                                  : VXLocalizedString("Background image inspector");
    control.enabled = widget_.isEditable();
    control.pressable = true;
    return control;
}

void VXPageWidgetImageButton::accessiblePress()
{
    if (!widget_.isEditable())
        return;
    if (action_ == Action::RemoveImage)
        widget_.removeBackgroundImage();
    else
        widget_.showImageInspector();
}
