#include "app/preferences/VXPreferencesPaneButton.h"

#include "app/preferences/VXPreferencesToolbar.h"

#include "pf/ui/AccessibleControl.h"

VXPreferencesPaneButton::VXPreferencesPaneButton(const pf::Rect& frame, VXPreferencesToolbar& toolbar, int index)
    : OverlayButton(frame), toolbar_(toolbar), index_(index)
{
}

bool VXPreferencesPaneButton::takeKey(const pf::ui::KeyEvent& event)
{
    // The arrows go along the row as it shows: a right-to-left row has the
    // next pane on the left.
    if (event.key != pf::ui::Key::Left && event.key != pf::ui::Key::Right)
        return false;
    const bool towardsNext = (event.key == pf::ui::Key::Right) != toolbar_.isRTL();
    toolbar_.focusPaneButton(index_ + (towardsNext ? 1 : -1));
    return true;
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
