#pragma once
// The pop-up of how text wraps around an object. An object in its line and
// a floating object offer different kinds: only a floating one has a bigger
// side to wrap on, and only an object in its line is placed centred, left or
// right in the band it skips. The items stand for the wrap kinds' shared
// values.

#include "model/attributes/enums/VXSettingsEnums.h"

#include "pf/ui/PopUpButton.h"

class VXWrapAroundTypePopup : public pf::ui::PopUpButton {
public:
    explicit VXWrapAroundTypePopup(const pf::Rect& frame);

    bool isFloating() const { return isFloating_; }
    // Rebuilds the items for that kind of object; the selection goes.
    void setIsFloating(bool floating);

    // The selected item's value; none without a selection.
    VXWrapAroundType* wrapAroundType() const;
    // Selects the item of that value; a value the items lack leaves the
    // selection as it was (and is logged).
    void setWrapAroundType(const VXWrapAroundType* type);

private:
    void rebuildMenu();

    bool isFloating_ = false;
};
