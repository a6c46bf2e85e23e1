/*
 * Turns the one integer of an archived cell border kind into a stroke type.
 */
#include "attributes/enums/VXSettingsEnums.h"

#include "attributes/enums/VXCharacterEnums.h"

#include "pf/ArchiveDecoder.h"

pf::Ref<pf::Object> VXCellBorderType::initWithCoder(VXSequentialArchiveReader& coder)
{
    return pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(coder.decodeInt() == 1 ? 1 : 0));
}
