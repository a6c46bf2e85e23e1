#include "app/preferences/VXPreferencesPaneButton.h"

#include "app/preferences/VXPreferencesToolbar.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"

VXPreferencesPaneButton::VXPreferencesPaneButton(const pf::Rect& frame, VXPreferencesToolbar& toolbar, int index)
    : View(frame), toolbar_(toolbar), index_(index)
{
    // The row under it tracks the pointer and draws the pressed button.
    setIgnoresMouseEvents(true);
}

void VXPreferencesPaneButton::keyDown(const pf::ui::KeyEvent& event)
{
    const bool plain = !(event.modifiers & (pf::ui::ModifierControl | pf::ui::ModifierOption | pf::ui::ModifierCommand
                                            | pf::ui::ModifierShift));
    if (!plain || event.isRepeat) {
        View::keyDown(event);
        return;
    }
    if (event.key == pf::ui::Key::Return || event.key == pf::ui::Key::Enter || event.characters == QStringLiteral(" ")) {
        toolbar_.setSelectedItemIndex(index_, true);
        return;
    }
    // The arrows go along the row as it shows: a right-to-left row has the
    // next pane on the left.
    if (event.key == pf::ui::Key::Left || event.key == pf::ui::Key::Right) {
        const bool towardsNext = (event.key == pf::ui::Key::Right) != toolbar_.isRTL();
        toolbar_.focusPaneButton(index_ + (towardsNext ? 1 : -1));
        return;
    }
    // Tab, Escape and the rest are the window's.
    View::keyDown(event);
}

void VXPreferencesPaneButton::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (!isFirstResponder())
        return;
    pf::ui::Appearance::strokeFocusRing(context, bounds());
}

pf::ui::AccessibleControl VXPreferencesPaneButton::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::Button;
    control.name = toolbar_.paneTitle(index_);
    // Read as pressed while its pane shows.
    control.checkable = true;
    control.checked = toolbar_.selectedItem() == index_;
    control.pressable = true;
    return control;
}

void VXPreferencesPaneButton::accessiblePress() { toolbar_.setSelectedItemIndex(index_, true); }
