/*
 * Passes keyboard and screen reader actions on the background image to the picture widget: focus
 * selects the image, a press removes it or opens its inspector. The button keeps just a reference
 * to the widget and its action, so the widget must outlive it.
 */
#include "window/styles/VXPageWidgetImageButton.h"

#include "window/styles/VXPageWidget.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/ui/AccessibleControl.h"

VXPageWidgetImageButton::VXPageWidgetImageButton(VXPageWidget& widget, Action action)
    : OverlayButton(pf::makeRect(0, 0, 0, 0)), widget_(widget), action_(action)
{
}

bool VXPageWidgetImageButton::acceptsFirstResponder() const { return widget_.isEditable(); }

void VXPageWidgetImageButton::didBecomeFirstResponder()
{
    // The drawn buttons show only while the image is selected.
    widget_.selectImageForKeyboard();
    setNeedsDisplay();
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
    // accessibleControl() reports the button as pressable even while it is disabled, so the press
    // has to check for itself.
    if (!widget_.isEditable())
        return;
    if (action_ == Action::RemoveImage)
        widget_.removeBackgroundImage();
    else
        widget_.showImageInspector();
}
