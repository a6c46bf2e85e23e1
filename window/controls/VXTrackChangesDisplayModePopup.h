#pragma once
// The popup of the ways tracked changes are shown (original, changes shown,
// final, final with markup); each item stands for its mode.

#include "attributes/enums/VXSettingsEnums.h"

#include "pf/ui/PopUpButton.h"

class VXTrackChangesDisplayModePopup : public pf::ui::PopUpButton {
public:
    explicit VXTrackChangesDisplayModePopup(const pf::Rect& frame);
    // None while no item is selected.
    VXTrackChangesDisplayMode* trackChangesDisplayMode() const;
    // A mode without an item selects none.
    void setTrackChangesDisplayMode(const VXTrackChangesDisplayMode* mode);
};
