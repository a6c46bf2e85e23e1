#include "attributes/language/VXFourCharCode.h"

#include "foundation/logging/VXLog.h"

uint32_t vxxml_FourCharCodeValue(const QString& text)
{
    if (text.size() != 4) {
        VXLog_imp(1, "illegal four char code: %@", text);
        return 0x3F3F3F3F;
    }
    // The four UTF-16 units, each shifted into its byte's place and summed
    // (a unit above 0xFF spills into the byte above, as stored codes always
    // have).
    return (uint32_t(text.at(0).unicode()) << 24) + (uint32_t(text.at(1).unicode()) << 16)
           + (uint32_t(text.at(2).unicode()) << 8) + uint32_t(text.at(3).unicode());
}
