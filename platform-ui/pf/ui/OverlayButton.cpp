/*
 * Turns a fresh, unmodified press of Return, Enter or Space into accessiblePress, offers other
 * such keys to takeKey and leaves the rest to View.
 */
#include "pf/ui/OverlayButton.h"

#include "pf/ui/Appearance.h"

namespace pf::ui {

OverlayButton::OverlayButton(const Rect& frame) : View(frame)
{
    setIgnoresMouseEvents(true);
}

void OverlayButton::keyDown(const KeyEvent& event)
{
    const bool plain = !(event.modifiers & (ModifierControl | ModifierOption | ModifierCommand | ModifierShift));
    // Repeats from a held key go to View, so one long press cannot press the button again and
    // again.
    if (plain && !event.isRepeat) {
        if (event.key == Key::Return || event.key == Key::Enter || event.characters == QStringLiteral(" ")) {
            accessiblePress();
            return;
        }
        if (takeKey(event))
            return;
    }
    View::keyDown(event);
}

void OverlayButton::drawRect(GraphicsContext& context, const Rect&)
{
    if (isFirstResponder())
        Appearance::strokeFocusRing(context, bounds());
}

} // namespace pf::ui
