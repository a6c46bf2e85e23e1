#pragma once
// A generated index as a reader sees it: each live locator shows its text
// and each paragraph end is a "|".

#include "structures/objects/VXInlineDate.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/AttributedString.h"

#include <QString>

namespace indextest {

inline QString indexShownText(const pf::AttributedString* text)
{
    QString shown;
    for (uint64_t i = 0; i < text->length();) {
        if (text->characterAtIndex(i) == QChar(VXLiveLocatorCharacter)) {
            auto* locator = pf::as<VXLiveLocator>(text->attributeAtIndex(xml_live_locator, i, nullptr));
            shown += locator ? locator->displayText() : QStringLiteral("?");
            i += locator && locator->displayText().size() > 0 ? uint64_t(locator->displayText().size()) : 1;
            continue;
        }
        shown += text->characterAtIndex(i) == QChar(0x000D) ? QChar('|') : text->characterAtIndex(i);
        ++i;
    }
    return shown;
}

} // namespace indextest
