/*
 * Holds one table of shared instances for each enumeration and answers lookups by value, archive
 * name and display name with linear scans over it. Since a value's instance is made once and kept,
 * instances are recognised by address. A VXEnum gets its display text by asking its class with its
 * own value.
 */
#include "attributes/enums/VXEnum.h"

#include "attributes/interface/VXLocalization.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Array.h"
#include "pf/Null.h"

#include <QtGlobal>

int32_t VXEnumDecodeValue(VXSequentialArchiveReader& coder) { return coder.decodeInt(); }

VXEnumInstance VXEnumInstancesMake(int32_t value, const char* xmlName)
{
    return VXEnumInstance{value, nullptr, xmlName ? QString::fromUtf8(xmlName) : QString()};
}

VXEnumClass::VXEnumClass(const Definition& definition)
    : name_(definition.name), display_(definition.display), miss_(definition.miss)
{
    instances_.reserve(definition.rowCount);
    // Runs parallel to instances_, index for index. It keeps the definition's pointers, not
    // copies, so those texts must outlive the class.
    displayNames_.reserve(definition.rowCount);
    for (size_t i = 0; i < definition.rowCount; ++i) {
        instances_.push_back(VXEnumInstancesMake(definition.rows[i].value, definition.rows[i].xmlName));
        displayNames_.push_back(definition.rows[i].displayName);
    }
    // Instances are made in row order once the rows are in place. Each keeps
    // one count of its own, so no owner can ever release it.
    for (auto& row : instances_) {
        row.instance = definition.make(row.value);
        row.instance->retain();
    }
    if (definition.menuOrder)
        menuOrder_.assign(definition.menuOrder, definition.menuOrder + definition.menuOrderCount);
}

// The pointer leads into the class's own vector, so callers must not free it. The count may be
// left out by passing null.
const VXEnumInstance* VXEnumClass::getInstances(uint64_t* count) const
{
    if (count)
        *count = instances_.size();
    return instances_.data();
}

pf::Ref<pf::Array> VXEnumClass::allInstances() const
{
    std::vector<pf::Ref<pf::Object>> objects;
    objects.reserve(instances_.size());
    for (const auto& row : instances_)
        objects.emplace_back(row.instance);
    return pf::Array::withVector(std::move(objects));
}

// Separators become pf::Null entries, and a value without a row is logged and left out. The order
// of VXLineType, {0, separator, 1, 2, 4, separator, 17, 18, 5}, gives nine entries, two of them
// null. Without a menu order the row order serves.
pf::Ref<pf::Array> VXEnumClass::allInstancesInMenuOrder() const
{
    if (menuOrder_.empty())
        return allInstances();
    std::vector<pf::Ref<pf::Object>> objects;
    objects.reserve(menuOrder_.size());
    for (int32_t value : menuOrder_) {
        // Tested before the lookup, which would otherwise log the separator as a missing value.
        if (value == VXEnumMenuSeparator)
            objects.emplace_back(pf::Null::null());
        else if (VXEnum* instance = lookupInstanceInstancesInstanceCount(value, instances_.data(), instances_.size()))
            objects.emplace_back(instance);
    }
    return pf::Array::withVector(std::move(objects));
}

// The default is the first row, whatever its value: for VXMarkerType that is 65535, "any", and not
// 0. Reordering rows therefore changes the default.
VXEnum* VXEnumClass::defaultInstance() const
{
    return instances_.empty() ? nullptr : instances_.front().instance;
}

// If two rows shared a value, the first would win. A miss is logged and gives null.
VXEnum* VXEnumClass::lookupInstanceInstancesInstanceCount(int32_t value, const VXEnumInstance* instances,
                                                          uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i) {
        if (instances[i].value == value)
            return instances[i].instance;
    }
    qWarning("VXEnum:lookupInstance:Can't find instance");
    return nullptr;
}

VXEnum* VXEnumClass::lookup(int32_t value) const
{
    VXEnum* found = lookupInstanceInstancesInstanceCount(value, instances_.data(), instances_.size());
    // The miss has already been logged here, even when the default instance then stands in for it.
    if (!found && miss_ == VXEnumLookupMiss::DefaultInstance)
        return defaultInstance();
    return found;
}

// Matches by address, so an instance of another enumeration, or null, gives a null string.
QString VXEnumClass::xmlValueWithInstance(const VXEnum* instance) const
{
    for (const auto& row : instances_) {
        if (row.instance == instance)
            return row.xmlName;
    }
    return QString();
}

// Unlike lookup(), this falls back to the default instance whatever miss_ says, and without a
// warning.
VXEnum* VXEnumClass::instanceWithXMLValue(const QString& xmlName) const
{
    if (!xmlName.isNull()) {
        for (const auto& row : instances_) {
            // Qt treats a null string as equal to an empty one, so without the null test an empty
            // archive name would match a row that has no name.
            if (!row.xmlName.isNull() && row.xmlName == xmlName)
                return row.instance;
        }
    }
    return defaultInstance();
}

// Every path without a text returns an empty string that is not null, so callers cannot tell an
// unknown value from a row without a display name.
QString VXEnumClass::displayNameOfValue(int32_t value) const
{
    if (display_ == VXEnumDisplay::None)
        return QString(QLatin1String(""));
    for (size_t i = 0; i < instances_.size(); ++i) {
        if (instances_[i].value != value)
            continue;
        const char* text = displayNames_[i];
        if (!text || !*text)
            return QString(QLatin1String(""));
        return display_ == VXEnumDisplay::Localized ? VXLocalizedString(text) : QString::fromUtf8(text);
    }
    return QString(QLatin1String(""));
}

QString VXEnum::stringDescription() const
{
    return enumClass().displayNameOfValue(value_);
}

pf::Ref<VXInterfaceImage> VXEnum::imageDescription() const
{
    return nullptr;
}

bool VXEnum::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    // With one shared instance per value, address comparison is enough. VXMarkerType overrides
    // this because its "any" equals other markers.
    return other == this;
}

void VXEnum::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(VXXMLValue, vxxmlValue());
}

QString VXEnum::description() const
{
    return QStringLiteral("%1 value: %2").arg(pf::Object::description()).arg(value_);
}
