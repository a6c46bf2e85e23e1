/*
 * Fills an enum popup with the choices of VXSectionStartOn when it is built.
 */
#include "ui/palettes/section/VXSectionStartOnPopup.h"

#include "model/attributes/enums/VXSectionEnums.h"

VXSectionStartOnPopup::VXSectionStartOnPopup(const pf::Rect& frame) : VXEnumPopup(frame)
{
    setupWithEnumClass(VXSectionStartOn::enumClassInfo());
}
