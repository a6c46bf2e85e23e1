/*
 * Turns a range of text into list items by setting two attributes over it, the list level and the
 * list style. The style is built on the first call and shared by every later one.
 */
#include "exchange-programs/tests/ExportTestSupport.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/styles/list/VXListStyle.h"

#include "pf/Array.h"

namespace exporttest {

void makeNumberedList(pf::MutableAttributedString* text, pf::Range range)
{
    static const pf::Ref<VXListStyle> numbered = [] {
        auto levels = pf::MutableArray::create();
        // Each level sits 18 further in than the one before, from 18 at level 1 to 162 at level 9.
        for (int level = 1; level <= 9; ++level)
            levels->addObject(VXListLevelAttributes::
                                  initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
                                      18.0 * level, 18.0 * level, 0, 0, 0, nullptr));
        return VXListStyle::initWithNameeStyleIDLevelAttributes(QStringLiteral("Numbered"), QStringLiteral("export-numbered"),
                                                               levels.get());
    }();
    // Level 1 picks the first entry of the style's levels.
    text->addAttributeValueRange(kListLevel, pf::Ref<pf::Object>(VXListLevel::listLevelWithValue(1)), range);
    text->addAttributeValueRange(kListStyleKey, numbered, range);
}

} // namespace exporttest
