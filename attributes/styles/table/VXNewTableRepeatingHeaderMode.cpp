/*
 * Turns a single signed number into the header rows to repeat, a menu label and an XML attribute
 * value. The two special values, 0 and -1, are tested before the number is used as a row, and the
 * XML words "none" and "all" map to the same two values on reading, so a mode survives a round
 * trip.
 */
#include "attributes/styles/table/VXNewTableRepeatingHeaderMode.h"

#include "attributes/interface/VXLocalization.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/String.h"

#include <algorithm>

bool VXNewTableRepeatingHeaderMode::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXNewTableRepeatingHeaderMode*>(other);
    return o && o->value_ == value_;
}

pf::Range VXNewTableRepeatingHeaderMode::repeatingHeaderRowRangeWithHeaderRowCount(uint64_t headerRowCount) const
{
    if (value_ == -1)
        return pf::makeRange(0, headerRowCount);
    // Stopping here for zero rows also protects the unsigned subtraction below, which would wrap
    // around if the minimum were 0.
    if (value_ <= 0 || headerRowCount == 0)
        return pf::makeRange(pf::NotFound, 0);
    // Turns the row number, counted from 1, into a location counted from 0, after limiting it to
    // the last header row. Value 2 of 3 rows gives location 1, length 1; value 5 of 3 rows gives
    // location 2, length 1.
    return pf::makeRange(std::min<uint64_t>(uint64_t(value_), headerRowCount) - 1, 1);
}

QString VXNewTableRepeatingHeaderMode::uiLabel() const
{
    if (value_ == 0)
        return VXLocalizedString("Don't repeat");
    if (value_ == -1)
        return VXLocalizedString("Repeat All");
    return VXLocalizedStringWithFormat("Repeat Row %lu", uint64_t(value_));
}

void VXNewTableRepeatingHeaderMode::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(VXXMLValue, value_ == 0    ? QStringLiteral("none")
                                                 : value_ == -1 ? QStringLiteral("all")
                                                                : QString::number(value_));
}

pf::Ref<pf::Object> VXNewTableRepeatingHeaderMode::initWithVXXMLCoderAttributes(VXXMLDecoder*, pf::Dictionary* attributes)
{
    const QString value = attributes ? pf::stringValue(attributes->objectForKey(VXXMLValue)) : QString();
    if (value == QLatin1String("all"))
        return all();
    if (value == QLatin1String("none"))
        return none();
    // Text that is not a number converts to 0, so a missing or unreadable attribute yields the
    // same mode as "none".
    return initWithValue(value.toLongLong());
}

const VXXMLClass* VXNewTableRepeatingHeaderMode::xmlClass()
{
    // The builder is stored as a function pointer because xmlBuilder() itself calls xmlClass();
    // calling it here would re-enter this initialization.
    static const VXXMLClass c{"VXNewTableRepeatingHeaderMode", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr,
                              nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXNewTableRepeatingHeaderMode::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}
