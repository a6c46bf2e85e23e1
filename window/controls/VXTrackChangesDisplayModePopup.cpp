/*
 * Fills a popup with one item per tracked-changes display mode and converts between the selection
 * and a mode through the object each item holds, not through its title or index.
 */
#include "window/controls/VXTrackChangesDisplayModePopup.h"

#include "pf/Array.h"

VXTrackChangesDisplayModePopup::VXTrackChangesDisplayModePopup(const pf::Rect& frame) : PopUpButton(frame)
{
    pf::Ref<pf::Array> modes = VXTrackChangesDisplayMode::allInstances();
    for (size_t index = 0; modes && index < modes->count(); ++index) {
        auto* mode = static_cast<VXTrackChangesDisplayMode*>(modes->objectAtIndex(index));
        // Both accessors find the mode through this object; an item without it would read as null.
        menu().addItemWithTitle(mode->stringDescription())->representedObject = pf::Ref<pf::Object>(mode);
    }
}

VXTrackChangesDisplayMode* VXTrackChangesDisplayModePopup::trackChangesDisplayMode() const
{
    pf::ui::MenuItem* item = selectedItem();
    return item ? pf::as<VXTrackChangesDisplayMode>(item->representedObject.get()) : nullptr;
}

void VXTrackChangesDisplayModePopup::setTrackChangesDisplayMode(const VXTrackChangesDisplayMode* mode)
{
    selectItemAtIndex(indexOfItemWithRepresentedObject(mode));
}
