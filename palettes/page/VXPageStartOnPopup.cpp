/*
 * Fills an enum pop-up with the values for a page range's start.
 */
#include "palettes/page/VXPageStartOnPopup.h"

#include "attributes/enums/VXSectionEnums.h"

VXPageStartOnPopup::VXPageStartOnPopup(const pf::Rect& frame) : VXEnumPopup(frame)
{
    setupWithEnumClass(VXPageRangeStartOn::enumClassInfo());
}
