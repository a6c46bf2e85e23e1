/*
 * Translates attribute names between the internal keys and the XML names for character, section
 * and list attributes. The forward tables are spelled out here, and each XML-to-internal table is
 * derived from its forward one, so a new attribute is added in one place. The tables are built on
 * first call and kept until the program exits; callers get borrowed pointers.
 * translatedDictionaryWithMapping renames a dictionary's keys through such a table.
 */
#include "VXAttributeNameTables.h"

#include "VXTextAttributeKeys.h"

#include "pf/String.h"

#include <utility>
#include <vector>

namespace {

// Each row is {internal key, XML name}. The internal key becomes the dictionary key and the XML
// name its boxed string value, hence the swapped order in the call.
pf::Ref<pf::Dictionary> tableOf(const std::vector<std::pair<QString, QString>>& rows)
{
    auto table = pf::MutableDictionary::create();
    for (const auto& [internal, xml] : rows)
        table->setObjectForKey(pf::str(xml), internal);
    return pf::dynamicCast<pf::Dictionary>(table->copy());
}

} // namespace

const pf::Dictionary* character_internalToXMLMapping()
{
    // "lang" and "language" belong to two different keys, kTextLanguageKey and
    // kCharacterLanguageKey_deprecated, so both rows are needed to read either name back.
    static const pf::Ref<pf::Dictionary> table = tableOf({
        {kCharacterStyleKey, QStringLiteral("character-style")},
        {kCharacterStyleVariationKey, QStringLiteral("character-style-variation")},
        {kTextLanguageKey, QStringLiteral("lang")},
        {kMarkerKey, QStringLiteral("marker")},
        {kCharacterMainFontKey, QStringLiteral("main-font")},
        {kCharacterMainSizeKey, QStringLiteral("main-font-size")},
        {kCharacterSecondaryFontScriptKey, QStringLiteral("secondary-font-script")},
        {kCharacterSecondaryFontKey, QStringLiteral("secondary-font")},
        {kCharacterSecondaryFontScaleKey, QStringLiteral("secondary-font-scale")},
        {kCharacterDirectionKey, QStringLiteral("direction-override")},
        {kCharacterFillTypeKey, QStringLiteral("fill-type")},
        {kCharacterColorKey, QStringLiteral("char-color")},
        {kCharacterStrokeTypeKey, QStringLiteral("stroke-type")},
        {kCharacterStrokeColorKey, QStringLiteral("stroke-color")},
        {kCharacterStrokeWeightKey, QStringLiteral("stroke-weight")},
        {kCharacterLineTypeKey, QStringLiteral("line-type")},
        {kCharacterLineStrokeTypeKey, QStringLiteral("line-stroke-type")},
        {kCharacterLineStrokeColorKey, QStringLiteral("line-stroke-color")},
        {kCharacterLineStrokeWeightKey, QStringLiteral("line-stroke-weight")},
        {kCharacterBackgroundTypeKey, QStringLiteral("background-type")},
        {kCharacterBackgroundColorKey, QStringLiteral("background-color")},
        {kCharacterSupersubKey, QStringLiteral("position")},
        {kCharacterBaselineShiftKey, QStringLiteral("baseline-shift")},
        {kCharacterTrackingKey, QStringLiteral("tracking")},
        {kCharacterLigaturesKey, QStringLiteral("ligatures")},
        {kCharacterKashidaKey, QStringLiteral("kashida")},
        {kCharacterOpenTypeFeatureKey, QStringLiteral("opentype")},
        {kCharacterLanguageKey_deprecated, QStringLiteral("language")},
        {kCharacterCaseTypeKey, QStringLiteral("case-type")},
    });
    return table.get();
}

const pf::Dictionary* character_xmlToInternalMapping()
{
    // Calling the forward function here builds that table first, whichever of the two is asked for
    // first. The same holds for the section and list pairs.
    static const pf::Ref<pf::Dictionary> table = reversedDictionary(character_internalToXMLMapping());
    return table.get();
}

const pf::Dictionary* section_internalToXMLMapping()
{
    // "background-color" stands here for kColumnBackColorOverride but in the character table for
    // kCharacterBackgroundColorKey, so the tables cannot be merged into one reverse mapping.
    static const pf::Ref<pf::Dictionary> table = tableOf({
        {kSectionStyleKey, QStringLiteral("section-style")},
        {kColumnOrderKey, QStringLiteral("column-order")},
        {kSectionStartOnKey, QStringLiteral("section-start-on")},
        {kSectionTagKey, QStringLiteral("section-tag")},
        {kColumnCountOverride, QStringLiteral("column-count")},
        {kBalanceColumnOverride, QStringLiteral("balance-columns")},
        {kColumnGutterWidthOverride, QStringLiteral("gutter-width")},
        {kColumnGutterLineTypeOverride, QStringLiteral("gutter-line-type")},
        {kColumnGutterLineColorOverride, QStringLiteral("gutter-line-color")},
        {kColumnGutterLineWidthOverride, QStringLiteral("gutter-line-width")},
        {kColumnGutterLineTopDistanceOverride, QStringLiteral("gutter-line-top")},
        {kColumnGutterLineBottomDistanceOverride, QStringLiteral("gutter-line-bottom")},
        {kColumnBackColorOverride, QStringLiteral("background-color")},
        {kSpaceAboveColumns, QStringLiteral("space-above-column")},
        {kLineNumbering, QStringLiteral("line-numbering")},
        {kLineNumberingStartAt, QStringLiteral("line-numbering-start-at")},
    });
    return table.get();
}

const pf::Dictionary* section_xmlToInternalMapping()
{
    static const pf::Ref<pf::Dictionary> table = reversedDictionary(section_internalToXMLMapping());
    return table.get();
}

const pf::Dictionary* list_internalToXMLMapping()
{
    // Two fixed rows and nine levels of two rows each make 20. Level 3, for example, gives
    // "level-3-start" and "level-3-override"; list_attributeXMLBuilders forms the same names and
    // must keep the same level bounds.
    static const pf::Ref<pf::Dictionary> table = [] {
        std::vector<std::pair<QString, QString>> rows = {{kListStyleKey, QStringLiteral("list-style")},
                                                         {kListLevel, QStringLiteral("list-level")}};
        for (int level = 1; level <= 9; ++level)
            rows.emplace_back(kListStartAt(level), QStringLiteral("level-%1-start").arg(level));
        for (int level = 1; level <= 9; ++level)
            rows.emplace_back(kListAttributeOverride(level), QStringLiteral("level-%1-override").arg(level));
        return tableOf(rows);
    }();
    return table.get();
}

const pf::Dictionary* list_xmlToInternalMapping()
{
    static const pf::Ref<pf::Dictionary> table = reversedDictionary(list_internalToXMLMapping());
    return table.get();
}

// Swaps keys and values. XML names have to be unique within a forward table, since two keys with
// one name would end up as a single entry here. A null dictionary gives an empty one, not null.
pf::Ref<pf::Dictionary> reversedDictionary(const pf::Dictionary* dictionary)
{
    auto reversed = pf::MutableDictionary::create();
    if (dictionary)
        for (const auto& entry : *dictionary)
            reversed->setObjectForKey(entry.key, entry.value);
    return pf::dynamicCast<pf::Dictionary>(reversed->copy());
}

// Rebuilds the dictionary under the mapped keys and hands the values on. With the section table,
// an entry under kColumnCountOverride ends up under "column-count". A null dictionary gives an
// empty result.
pf::Ref<pf::Dictionary> translatedDictionaryWithMapping(const pf::Dictionary* dictionary, const pf::Dictionary* mapping)
{
    auto translated = pf::MutableDictionary::create();
    if (!dictionary)
        return translated;
    for (const auto& entry : *dictionary) {
        pf::Object* mapped = mapping ? mapping->objectForKey(entry.key.get()) : nullptr;
        // A key the mapping lacks is kept as it is rather than dropped, so unknown attributes
        // survive; a null mapping therefore renames nothing.
        translated->setObjectForKey(entry.value, mapped ? pf::Ref<pf::Object>(mapped) : entry.key);
    }
    return translated;
}
