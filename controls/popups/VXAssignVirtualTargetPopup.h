#pragma once
// The popup with which an editor gives its object a target ID that so far
// only references use (a virtual target): "Assign Virtual Target", then one
// item per such ID of the document's cross-reference map. It keeps no state
// of its own; the editor reads the chosen ID in its action.

#include "structures/crossrefs/VXXRefMap.h"

#include "pf/ui/PopUpButton.h"

#include <QString>

class VXAssignVirtualTargetPopup : public pf::ui::PopUpButton {
public:
    // Named by its title item.
    explicit VXAssignVirtualTargetPopup(const pf::Rect& frame);

    // The title item alone, and disabled, when the map has no virtual
    // target (or there is no map); else enabled with the map's IDs in the
    // order it gives them. The title item is selected.
    void setupWithXRefMap(const VXXRefMap* map);
    // The selected item's ID; none for the title item.
    QString targetID() const;
};
