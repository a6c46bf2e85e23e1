/*
 * Packs four characters into 32 bits, the first one highest: "abcd" gives 0x61626364.
 */
#include "VXFourCharCode.h"

#include "VXLog.h"

uint32_t vxxml_FourCharCodeValue(const QString& text)
{
    if (text.size() != 4) {
        VXLog_imp(1, "illegal four char code: %@", text);
        return 0x3F3F3F3F;
    }
    uint32_t code = 0;
    for (QChar c : text)
        code = (code << 8) | (c.unicode() & 0xFF);
    return code;
}
