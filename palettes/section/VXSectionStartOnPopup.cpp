/*
 * Fills the enum popup with the section start values at construction.
 */
#include "palettes/section/VXSectionStartOnPopup.h"

#include "attributes/enums/VXSectionEnums.h"

VXSectionStartOnPopup::VXSectionStartOnPopup(const pf::Rect& frame) : VXEnumPopup(frame)
{
    setupWithEnumClass(VXSectionStartOn::enumClassInfo());
}
