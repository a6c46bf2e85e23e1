/*
 * Fills a popup with the choices listed by the page range start enumeration.
 */
#include "ui/palettes/page/VXPageStartOnPopup.h"

#include "model/attributes/enums/VXSectionEnums.h"

VXPageStartOnPopup::VXPageStartOnPopup(const pf::Rect& frame) : VXEnumPopup(frame)
{
    setupWithEnumClass(VXPageRangeStartOn::enumClassInfo());
}
