/*
 * Builds table definitions and reads, merges and compares what they hold. Styling sits in one
 * attribute dictionary, where the table style is an entry beside its overrides, while direction,
 * counts and repeating header mode are fields with setters. Each half can be taken out as a
 * dictionary and applied to another definition, styling and configuration separately. The four
 * counts also drive the cell type queries, which take the table's size from the caller because a
 * definition does not store it. Setting the header row count can replace the mode, so the order of
 * those two setters matters.
 */
#include "structures/tables/VXNewTableDefinition.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "foundation/logging/VXLog.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "attributes/xml/VXValueBuilders.h"

#include "pf/Format.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

const QString kDefinitionTableStyle = QStringLiteral("table-style");
const QString kDefinitionAttributes = QStringLiteral("attributes");
// This key and the five below serve initWithTableDictionary, configurationAttributes and
// addConfigurationAttributes alike, so what one writes the others can read.
const QString kDefinitionDirection = QStringLiteral("direction");
const QString kDefinitionHeaderRowCount = QStringLiteral("header-row-count");
const QString kDefinitionFooterRowCount = QStringLiteral("footer-row-count");
const QString kDefinitionLeadingColumnCount = QStringLiteral("leading-column-count");
const QString kDefinitionTrailingColumnCount = QStringLiteral("trailing-column-count");
const QString kDefinitionRepeatingHeaderMode = QStringLiteral("repeating-header-mode");

// Null and values that are not numbers both fail the cast and count as 0, so callers can pass a
// lookup result unchecked.
uint64_t definitionCount(const pf::Object* value)
{
    auto* number = dynamic_cast<const pf::Number*>(value);
    return number ? number->unsignedIntegerValue() : 0;
}

} // namespace

// The attributes are copied, so later changes here do not reach the caller's dictionary. Null
// gives an empty dictionary without a table style; the default style comes only from
// initWithTableDictionary.
VXNewTableDefinition::VXNewTableDefinition(const pf::Dictionary* attributes, VXParagraphDirection* direction,
                                           uint64_t headerRowCount, uint64_t footerRowCount, uint64_t leadingColumnCount,
                                           uint64_t trailingColumnCount,
                                           const pf::Ref<VXNewTableRepeatingHeaderMode>& repeatingHeaderMode)
    : attributes_(attributes ? attributes->mutableCopy() : pf::MutableDictionary::create())
{
    // The mode is still unset while the header count is applied, so that
    // count cannot change it here.
    setDirection(direction);
    setHeaderRowCount(headerRowCount);
    setFooterRowCount(footerRowCount);
    setLeadingColumnCount(leadingColumnCount);
    setTrailingColumnCount(trailingColumnCount);
    // Stored as given, with no check against the header count, so copyDefinition reproduces the
    // mode of its source exactly.
    setRepeatingHeaderMode(repeatingHeaderMode);
}

pf::Ref<VXNewTableDefinition> VXNewTableDefinition::initWithTableDictionary(const pf::Dictionary* table)
{
    auto* attributes = table ? pf::as<pf::Dictionary>(table->objectForKey(kDefinitionAttributes)) : nullptr;
    // Owns the fallback dictionary while the raw pointer below refers to it; it must live until
    // the constructor has made its copy.
    pf::Ref<pf::Dictionary> defaults;
    // Only a missing dictionary brings in the default style. One that is present but has no
    // "table-style" entry is used as it is.
    if (!attributes) {
        defaults = pf::Dictionary::withStringKeys({{kDefinitionTableStyle, VXTableStyle::defaultTableStyle()}});
        attributes = defaults.get();
    }
    // A null table makes each lookup null, which ends in no direction, counts of 0 and the mode
    // that repeats nothing.
    auto value = [&](const QString& key) { return table ? table->objectForKey(key) : nullptr; };
    pf::Ref<VXNewTableRepeatingHeaderMode> mode(pf::as<VXNewTableRepeatingHeaderMode>(value(kDefinitionRepeatingHeaderMode)));
    if (!mode)
        mode = VXNewTableRepeatingHeaderMode::none();
    return pf::make<VXNewTableDefinition>(attributes, pf::as<VXParagraphDirection>(value(kDefinitionDirection)),
                                          definitionCount(value(kDefinitionHeaderRowCount)),
                                          definitionCount(value(kDefinitionFooterRowCount)),
                                          definitionCount(value(kDefinitionLeadingColumnCount)),
                                          definitionCount(value(kDefinitionTrailingColumnCount)), mode);
}

pf::Ref<VXNewTableDefinition> VXNewTableDefinition::copyDefinition() const
{
    auto copy = pf::make<VXNewTableDefinition>(attributes_.get(), direction_, headerRowCount_, footerRowCount_,
                                               leadingColumnCount_, trailingColumnCount_, repeatingHeaderMode_);
    // The constructor has no parameter for this number, so it is carried over separately.
    copy->storedIdentification_ = storedIdentification_;
    return copy;
}

VXXMLBuilderMap VXNewTableDefinition::attributeXMLBuilders()
{
    return {
        {kDefinitionTableStyle, VXXMLBuilderFor<VXTableStyle>()},
        {QStringLiteral("alternate-row-count"), VXXMLNumberBuilder()},
        {QStringLiteral("alternate-row-color"), VXXMLBuilderFor<VXBackgroundColor>()},
    };
}

// Borrowed from the attributes and null when they hold no style. A caller that goes on to change
// the attributes must take its own reference first.
VXTableStyle* VXNewTableDefinition::tableStyle() const
{
    return pf::as<VXTableStyle>(attributes_->objectForKey(kDefinitionTableStyle));
}

pf::Ref<pf::Dictionary> VXNewTableDefinition::styleOverrides() const
{
    auto overrides = attributes_->mutableCopy();
    overrides->removeObjectForKey(kDefinitionTableStyle);
    return overrides;
}

void VXNewTableDefinition::applyStyleOverrides(const pf::Dictionary* overrides)
{
    // The attributes may hold the last reference to the style, so this one keeps it alive while
    // they are emptied and until it is put back.
    pf::Ref<VXTableStyle> style(tableStyle());
    if (style)
        style->applyStyleOverrides(overrides);
    attributes_->removeAllObjects();
    if (style)
        attributes_->setObjectForKey(style, kDefinitionTableStyle);
}

void VXNewTableDefinition::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    if (VXTableStyle* style = tableStyle())
        style->addRelatedStylesToStyleSet(styleSet);
}

pf::Ref<pf::Dictionary> VXNewTableDefinition::stylingAttributes() const
{
    auto styling = pf::MutableDictionary::create();
    VXTableStyle* style = tableStyle();
    for (const QString& key : allTableStylingAttributes()) {
        pf::Object* value = attributes_->objectForKey(key);
        // The definition's own value wins: with an alternate row count of 2 here and 1 in the
        // style, the result is 2. The style is asked only for keys the definition lacks.
        if (!value && style)
            value = style->attributes()->objectForKey(key);
        if (value)
            styling->setObjectForKey(pf::Ref<pf::Object>(value), key);
        else
            VXLog_imp(1, "%s missing styling attribute key: %@ in %@", "-[VXNewTableDefinition stylingAttributes]", key,
                      attributes_);
    }
    return styling;
}

void VXNewTableDefinition::addStylingAttributes(const pf::Dictionary* attributes)
{
    if (!attributes)
        return;
    // The clearing comes before the loop, so overrides that arrive together with the new style
    // survive wherever they stand in the dictionary. Without a style entry, existing attributes
    // not named in the argument stay.
    if (attributes->containsKey(kDefinitionTableStyle))
        attributes_->removeAllObjects();
    for (const auto& entry : *attributes)
        attributes_->setObjectForKey(entry.value, entry.key);
}

pf::Ref<pf::Dictionary> VXNewTableDefinition::configurationAttributes() const
{
    auto configuration = pf::MutableDictionary::create();
    if (direction_)
        configuration->setObjectForKey(pf::Ref<pf::Object>(direction_), kDefinitionDirection);
    // Counts are written even when 0, so applying this dictionary to a table with 2 footer rows
    // can bring it back to none. A missing direction, by contrast, leaves the receiver's direction
    // alone.
    configuration->setObjectForKey(pf::numUnsigned(headerRowCount_), kDefinitionHeaderRowCount);
    configuration->setObjectForKey(pf::numUnsigned(footerRowCount_), kDefinitionFooterRowCount);
    configuration->setObjectForKey(pf::numUnsigned(leadingColumnCount_), kDefinitionLeadingColumnCount);
    configuration->setObjectForKey(pf::numUnsigned(trailingColumnCount_), kDefinitionTrailingColumnCount);
    if (repeatingHeaderMode_)
        configuration->setObjectForKey(repeatingHeaderMode_, kDefinitionRepeatingHeaderMode);
    return configuration;
}

void VXNewTableDefinition::addConfigurationAttributes(const pf::Dictionary* configuration)
{
    if (!configuration)
        return;
    // The header count and the mode affect each other in entry order. With a mode that needs 3
    // header rows and a count of 2, the mode is replaced by the one for 2 if it comes first, but
    // kept as given if it comes after the count.
    for (const auto& entry : *configuration) {
        auto* keyString = dynamic_cast<const pf::String*>(entry.key.get());
        if (!keyString)
            continue;
        const QString& key = keyString->value();
        // A key that is present is applied even if its value does not fit: a count that is not a
        // number sets 0.
        if (key == kDefinitionDirection)
            setDirection(pf::as<VXParagraphDirection>(entry.value));
        else if (key == kDefinitionHeaderRowCount)
            setHeaderRowCount(definitionCount(entry.value.get()));
        else if (key == kDefinitionFooterRowCount)
            setFooterRowCount(definitionCount(entry.value.get()));
        else if (key == kDefinitionLeadingColumnCount)
            setLeadingColumnCount(definitionCount(entry.value.get()));
        else if (key == kDefinitionTrailingColumnCount)
            setTrailingColumnCount(definitionCount(entry.value.get()));
        else if (key == kDefinitionRepeatingHeaderMode)
            setRepeatingHeaderMode(pf::Ref<VXNewTableRepeatingHeaderMode>(pf::as<VXNewTableRepeatingHeaderMode>(entry.value)));
    }
}

void VXNewTableDefinition::setHeaderRowCount(uint64_t count)
{
    headerRowCount_ = count;
    // With a mode that needs 3 header rows, a count of 2 gives the mode for 2 and a count of 0
    // gives none; raising the count later does not bring the old mode back. The test for more than
    // 0 must come before the cast, since a negative minimum would turn into a huge unsigned number
    // and exceed the count.
    if (repeatingHeaderMode_ && repeatingHeaderMode_->minHeaderRowCount() > 0
        && uint64_t(repeatingHeaderMode_->minHeaderRowCount()) > count)
        repeatingHeaderMode_ = count == 0 ? VXNewTableRepeatingHeaderMode::none()
                                          : VXNewTableRepeatingHeaderMode::repeatingHeaderModeWithNumber(int64_t(count));
}

// Hands out the stored object itself, borrowed. The repeating header code relies on this: it
// fetches its array here and appends to it in place.
pf::Object* VXNewTableDefinition::cacheValueForKey(const QString& key) const
{
    return cache_ ? cache_->objectForKey(key) : nullptr;
}

void VXNewTableDefinition::setCacheValueForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    // Clearing a key never creates the cache, so clearRepeatingHeaderRowData costs nothing on a
    // definition that has none.
    if (!value) {
        if (cache_)
            cache_->removeObjectForKey(key);
        return;
    }
    if (!cache_)
        cache_ = pf::MutableDictionary::create();
    cache_->setObjectForKey(value, key);
}

VXTableCellTypeCounts VXNewTableDefinition::cellTypeCounts() const
{
    // Filled by position with four values of the same type, so a swapped pair would still compile.
    return {headerRowCount_, footerRowCount_, leadingColumnCount_, trailingColumnCount_};
}

// The rect counts rows from the top of the whole table, not of a row group.
// calcBleedForGridSizeLeading combines the results with bitwise or, so it relies on the types
// being separate bits.
VXTableCellType VXNewTableDefinition::cellTypeForCellGridRectInGridSize(VXGridRect rect, VXGridSize tableSize) const
{
    return VXTableCellTypeForGridRectInGridSize(tableSize.width, tableSize.height, headerRowCount_, footerRowCount_,
                                                leadingColumnCount_, trailingColumnCount_, rect);
}

VXTableCellTypeRecord VXNewTableDefinition::cellTypeRecordForCellGridRectInGridSize(VXGridRect rect,
                                                                                    VXGridSize tableSize) const
{
    return VXTableCellTypeRecordForGridRectInGridSize(cellTypeCounts(), rect, tableSize);
}

VXGridRect VXNewTableDefinition::gridRectForCellTypeInGridSize(VXTableCellType type, VXGridSize tableSize) const
{
    return VXGridRectForTableCellTypeInGridSize(cellTypeCounts(), type, tableSize);
}

// The formula flag is left out along with the cache and the stored number, so definitions that
// differ only there are equal. Direction is compared by pointer, which works because directions
// are shared values. Null or an object of another class is unequal.
bool VXNewTableDefinition::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXNewTableDefinition*>(other);
    return o && VXObjectsOrNilsDeeplyEqual(attributes_.get(), o->attributes_.get(), ignoreStyleIDs)
           && direction_ == o->direction_ && headerRowCount_ == o->headerRowCount_
           && footerRowCount_ == o->footerRowCount_ && leadingColumnCount_ == o->leadingColumnCount_
           && trailingColumnCount_ == o->trailingColumnCount_
           && VXObjectsOrNilsDeeplyEqual(repeatingHeaderMode_.get(), o->repeatingHeaderMode_.get(), ignoreStyleIDs);
}

// Shows only the counts and the formula flag, so definitions with different styles, directions or
// modes can print the same text.
QString VXNewTableDefinition::description() const
{
    return pf::stringWithFormat("<VXNewTableDefinition header:%lu footer:%lu leading:%lu trailing:%lu formulas:%@>",
                                headerRowCount_, footerRowCount_, leadingColumnCount_, trailingColumnCount_,
                                containsFormulas_ ? QStringLiteral("yes") : QStringLiteral("no"));
}
