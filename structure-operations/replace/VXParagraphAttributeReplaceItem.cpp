/*
 * Describes one combination of paragraph attributes for display and gives it a place in a sorted
 * list. The constructor takes the style, the direction and the number of overrides from the source
 * attributes once, and the title, the description and the comparison all work from these. The
 * description follows a fixed table of keys, each with a kind that decides how its value becomes
 * text. Title and description are made on first request and then kept, so the source attributes
 * must not change after that.
 */
#include "structure-operations/replace/VXParagraphAttributeReplaceItem.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include <QStringList>

namespace {

// The kind picks the branch in paragraphReplaceLine, so a new kind needs a case there. Without one
// its values are printed as plain text.
enum class ParagraphReplaceLineKind { Text, Measure, SpaceAboveTop, Percent };

struct ParagraphReplaceLine {
    const char* key;
    // Null for the SpaceAboveTop kind, which picks one of two complete sentences instead. Every
    // other kind passes its format on and must have one.
    const char* format;
    ParagraphReplaceLineKind kind;
};

// The lines of a paragraph combination's description, in their order.
constexpr ParagraphReplaceLine kParagraphReplaceLines[] = {
    {"alignment", "Alignment: %@", ParagraphReplaceLineKind::Text},
    {"margins", "Margins: %@", ParagraphReplaceLineKind::Text},
    {"line-spacing", "Line spacing: %@", ParagraphReplaceLineKind::Text},
    {"space-above", "Space above: %@", ParagraphReplaceLineKind::Measure},
    {"space-below", "Space below: %@", ParagraphReplaceLineKind::Measure},
    {"space-above-top", nullptr, ParagraphReplaceLineKind::SpaceAboveTop},
    {"whitespace-compression-limit", "Whitespace compression limit: %.0f%%", ParagraphReplaceLineKind::Percent},
    {"tab-stops", "Tabs: %@", ParagraphReplaceLineKind::Text},
};

bool spaceAboveTopIsOn(const pf::Object* value)
{
    // The flag may be stored as a VXBool or as a number. A number counts as on when it is not
    // zero, so 1 is on and 0 is off.
    if (auto* flag = dynamic_cast<const VXBool*>(value))
        return VXBool::isYes(flag);
    return VXReplaceItemNumber(value) != 0;
}

QString paragraphReplaceLine(const ParagraphReplaceLine& line, const pf::Object* value)
{
    switch (line.kind) {
    case ParagraphReplaceLineKind::Measure:
        return VXLocalizedStringWithFormat(line.format, VXMeasureUnitFormatter::create()->stringForObjectValue(value));
    case ParagraphReplaceLineKind::SpaceAboveTop:
        return VXLocalizedString(spaceAboveTopIsOn(value) ? "Use space above in column/page tops"
                                                          : "Don't use space above in column/page tops");
    case ParagraphReplaceLineKind::Percent:
        // The number is printed as it stands with no decimals and is not multiplied by 100: a
        // value of 80 reads as 80%.
        return VXLocalizedStringWithFormat(line.format, VXReplaceItemNumber(value));
    case ParagraphReplaceLineKind::Text:
        // Text leaves the switch and uses the return at the end, which also gives the function a
        // result on every path.
        break;
    }
    return VXLocalizedStringWithFormat(line.format, VXReplaceItemValueText(value));
}

} // namespace

VXParagraphAttributeReplaceItem::VXParagraphAttributeReplaceItem(pf::Ref<pf::Dictionary> normalizedSourceAttributes,
                                                                 int32_t area, VXStyleSet* styleSet)
    : VXAttributeReplaceItem(std::move(normalizedSourceAttributes), area, styleSet)
{
    // The parameter was moved into the base class above and is empty by now, so the dictionary has
    // to be read back from there.
    pf::Dictionary* source = sourceAttributes();
    // These are plain pointers into the source dictionary and last only as long as the item holds
    // it. A missing key or a value of another type gives null.
    paragraphStyle_ = source ? pf::as<VXParagraphStyle>(source->objectForKey(xml_paragraph_style)) : nullptr;
    paragraphDirection_ = source ? pf::as<VXParagraphDirection>(source->objectForKey(xml_direction)) : nullptr;
    VXStyleSetStyleArray* globals = styleSet ? styleSet->paragraphStylesArray() : nullptr;
    // Without a style, a style set or its paragraph styles the item counts as not global.
    isGlobalStyle_ = paragraphStyle_ && globals && globals->containsStyle(paragraphStyle_);
    numOfOverrides_ = countParagraphStyleOverrides(source);
}

pf::Ref<VXParagraphAttributeReplaceItem> VXParagraphAttributeReplaceItem::initWithSourceAttributesAreaStyleSet(
    const pf::Dictionary* attributes, int32_t area, VXStyleSet* styleSet)
{
    // Paragraph combinations are compared as they are.
    return pf::make<VXParagraphAttributeReplaceItem>(VXReplaceAttributesCopy(attributes), area, styleSet);
}

QString VXParagraphAttributeReplaceItem::title()
{
    // A separate flag marks the title as made, so even an empty title would not be built again.
    if (!titleMade_) {
        QString text = VXReplaceItemStyleName(paragraphStyle_, styleSet());
        // The suffixes are added in turn. A style name of Body with no direction and two overrides
        // gives Body+2, and with no overrides just Body.
        if (paragraphDirection_)
            text = pf::stringWithFormat("%@ (%@)", text, paragraphDirection_->stringDescription());
        if (numOfOverrides_)
            text = pf::stringWithFormat("%@+%lu", text, numOfOverrides_);
        title_ = text;
        titleMade_ = true;
    }
    return title_;
}

QString VXParagraphAttributeReplaceItem::stringDescription()
{
    // An empty description is a valid result, when none of the table's keys is present, so a flag
    // and not the text itself tells whether it was made.
    if (!descriptionMade_) {
        QStringList lines;
        if (pf::Dictionary* source = sourceAttributes())
            for (const ParagraphReplaceLine& line : kParagraphReplaceLines)
                if (pf::Object* value = source->objectForKey(QString::fromLatin1(line.key)))
                    lines << paragraphReplaceLine(line, value);
        description_ = lines.join(QLatin1Char('\n'));
        descriptionMade_ = true;
    }
    return description_;
}

int VXParagraphAttributeReplaceItem::compare(const VXAttributeReplaceItem* other) const
{
    // Items of another class have no paragraph order to compare with, so the base class decides.
    auto* o = dynamic_cast<const VXParagraphAttributeReplaceItem*>(other);
    if (!o)
        return VXAttributeReplaceItem::compare(other);
    return VXCompareReplaceItemOrders(order(), o->order());
}

// The values are given by position and must follow the member order of VXReplaceItemOrder.
VXReplaceItemOrder VXParagraphAttributeReplaceItem::order() const
{
    // No direction sorts as left to right (0).
    return {area(), paragraphStyle_, isGlobalStyle_, paragraphDirection_ ? paragraphDirection_->value() : 0, numOfOverrides_};
}
