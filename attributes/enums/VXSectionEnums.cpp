/*
 * Supplies the picture for a background image position and the name of a line numbering channel,
 * both derived from the stored value.
 */
#include "attributes/enums/VXSectionEnums.h"

#include "foundation/ui/VXInterfaceAdditions.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/Format.h"

#include <iterator>

pf::Ref<VXInterfaceImage> VXBackgroundImagePositioning::imageDescription() const
{
    // Indexed by value, so the order must follow the header's entries: 4 gives
    // "pbip_center_center", 10 gives "pbip_fit".
    static constexpr const char* kPictures[] = {
        "pbip_top_left", "pbip_top_center", "pbip_top_right",
        "pbip_center_left", "pbip_center_center", "pbip_center_right",
        "pbip_bottom_left", "pbip_bottom_center", "pbip_bottom_right",
        "pbip_tile", "pbip_fit",
    };
    const int32_t v = value();
    if (v < 0 || v >= static_cast<int32_t>(std::size(kPictures)))
        return nullptr;
    return dynamicImageNamed(QString::fromLatin1(kPictures[v]));
}

QString VXLineNumberingChannel::stringDescription() const
{
    return pf::stringWithFormat(VXLocalizedString("Channel %d"), value() + 1);
}
