/*
 * Translates attribute keys between memory and document XML, one pair of tables per attribute
 * family. A forward table is written out or generated as rows and packed by tableOf; its partner
 * is derived from it by reversedDictionary, so a name is edited in one place only. Each table is a
 * function-local static, built on the first call, and the functions return a borrowed pointer into
 * it that callers must not release. translatedDictionaryWithMapping then applies any such table to
 * a whole attribute dictionary. Within one table both keys and XML names have to be unique, or the
 * reverse loses a row.
 */
#include "attributes/xml/VXAttributeNameTables.h"

#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/String.h"

#include <utility>
#include <vector>

namespace {

// Packs rows of internal key and XML name into a dictionary. The setter takes the object first and
// the key second, so the XML name is boxed as the value and the internal key stays the lookup key.
// A key listed twice would leave a single row.
pf::Ref<pf::Dictionary> tableOf(const std::vector<std::pair<QString, QString>>& rows)
{
    auto table = pf::MutableDictionary::create();
    for (const auto& [internal, xml] : rows)
        table->setObjectForKey(pf::str(xml), internal);
    // The copy is what the tables keep, not the dictionary that was filled; copy() returns a
    // general object, hence the cast back.
    return pf::dynamicCast<pf::Dictionary>(table->copy());
}

} // namespace

// The XML name "language" belongs to the deprecated key, while the current language key is written
// as "lang". Swapping or merging these two rows would make stored documents deliver their language
// under the wrong key.
const pf::Dictionary* character_internalToXMLMapping()
{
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

// Calling the forward function inside the initializer guarantees that its table is complete before
// it is reversed. The other reverse tables rely on the same order.
const pf::Dictionary* character_xmlToInternalMapping()
{
    static const pf::Ref<pf::Dictionary> table = reversedDictionary(character_internalToXMLMapping());
    return table.get();
}

// "background-color" also occurs in the character and cell tables for other keys. Names are unique
// only within a family, so a section has to be translated with this table and no other.
const pf::Dictionary* section_internalToXMLMapping()
{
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
    static const pf::Ref<pf::Dictionary> table = [] {
        // The two fixed rows come first, then the loops add one row per level. The rows are
        // collected in a vector because the finished table cannot be extended.
        std::vector<std::pair<QString, QString>> rows = {{kListStyleKey, QStringLiteral("list-style")},
                                                         {kListLevel, QStringLiteral("list-level")}};
        // Levels count from 1 to 9 inclusive, in the key functions as well as in the names: level
        // 3 gives "level-3-start" and, in the next loop, "level-3-override".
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

// A subset of the list table for dictionaries in which only start numbers are to be renamed; with
// it the style, level and override keys pass through unchanged. The names are generated here a
// second time, so the pattern has to stay the same as in list_internalToXMLMapping.
const pf::Dictionary* list_startAt_internalToXMLMapping()
{
    static const pf::Ref<pf::Dictionary> table = [] {
        std::vector<std::pair<QString, QString>> rows;
        for (int level = 1; level <= 9; ++level)
            rows.emplace_back(kListStartAt(level), QStringLiteral("level-%1-start").arg(level));
        return tableOf(rows);
    }();
    return table.get();
}

const pf::Dictionary* list_startAt_xmlToInternalMapping()
{
    static const pf::Ref<pf::Dictionary> table = reversedDictionary(list_startAt_internalToXMLMapping());
    return table.get();
}

const pf::Dictionary* page_internalToXMLMapping()
{
    static const pf::Ref<pf::Dictionary> table = [] {
        std::vector<std::pair<QString, QString>> rows = {
            {kPageStyleKey, QStringLiteral("page-style")},
            {kPageNumberTypeOverride, QStringLiteral("page-number-type")},
            {kMarginsAndOrientationOverride, QStringLiteral("margins-and-orientation")},
            {kDifferentFirstPageOverride, QStringLiteral("different-first-page")},
            {kDifferentOddAndEvenPagesOverride, QStringLiteral("different-odd-and_even")},
        };
        // Field by field in the order of VXSpreadPartField; the first-page
        // family spells its automatic header height differently.
        const char* const fieldNames[VXSpreadPartFieldCount] = {
            "%1-background-color", "%1-background-image", "%1-header-visible", "%1-header-height",
            "%1-auto-header-height", "%1-header-text", "%1-footer-visible", "%1-footer-height",
            "%1-auto-footer-height", "%1-footer-text",
        };
        const std::pair<VXPageFamily, const char*> families[] = {
            {VXPageFamily::Odd, "odd"}, {VXPageFamily::Even, "even"}, {VXPageFamily::FirstPage, "first-page"}};
        for (const auto& [family, prefix] : families) {
            // The field number indexes fieldNames directly, so the names have to follow the enum.
            // A field added to the enum without a name at its position would leave a null pointer
            // in the array and an empty XML name in the table.
            for (int field = 0; field < VXSpreadPartFieldCount; ++field) {
                // The family prefix replaces %1: "%1-header-height" with "even" gives
                // "even-header-height".
                QString name = QString::fromLatin1(fieldNames[field]).arg(QLatin1String(prefix));
                // The pattern would give "first-page-auto-header-height" here; documents use the
                // other spelling, so the generated name is replaced before the row is added.
                if (family == VXPageFamily::FirstPage && VXSpreadPartField(field) == VXSpreadPartField::AutoHeaderHeight)
                    name = QStringLiteral("first-auto-page-header-height");
                rows.emplace_back(spreadPartKey(family, VXSpreadPartField(field)), name);
            }
        }
        // Rows for deprecated keys keep older documents readable. "first-header-visible" is a
        // different element from the generated "first-page-header-visible", and each has its own
        // key.
        rows.emplace_back(kPageStyleTypeOverride_deprecated, QStringLiteral("page-style-type"));
        rows.emplace_back(kFirstHeaderVisibleOverride_deprecated, QStringLiteral("first-header-visible"));
        rows.emplace_back(kFirstFooterVisibleOverride_deprecated, QStringLiteral("first-footer-visible"));
        return tableOf(rows);
    }();
    return table.get();
}

const pf::Dictionary* page_xmlToInternalMapping()
{
    static const pf::Ref<pf::Dictionary> table = reversedDictionary(page_internalToXMLMapping());
    return table.get();
}

const pf::Dictionary* note_internalToXMLMapping()
{
    static const pf::Ref<pf::Dictionary> table = tableOf({
        {kNoteStyleKey, QStringLiteral("note-style")},
        {kNoteReferenceSymbolAttributesOverride, QStringLiteral("reference-symbol-attributes")},
        {kNoteSymbolAttributesOverride, QStringLiteral("note-symbol-attributes")},
        {kNoteSymbolTabOverride_deprecated, QStringLiteral("note-symbol-tab")},
        {kNoteSymbolSuffixOverride, QStringLiteral("note-symbol-suffix")},
        {kNoteTextAttributesOverride, QStringLiteral("note-text-attributes")},
        {kNotePositionTypeOverride, QStringLiteral("note-position-type")},
        {kNotePositionOverride_deprecated, QStringLiteral("note-position")},
        {kNoteSplittingPermission, QStringLiteral("note-splitting-permission")},
        {kIndexingTypeOverride, QStringLiteral("indexing-type")},
        {kMaySeparateOverride, QStringLiteral("may-separate")},
        {kSpaceAboveSeperatorOverride, QStringLiteral("space-above-separator")},
        {kSpaceBelowSeperatorOverride, QStringLiteral("space-below-separator")},
        {kSeperatorPlacmentOverride, QStringLiteral("separator-placment")},
        {kSeperatorLineTypeOverride, QStringLiteral("separator-line-type")},
        {kSeperatorColorOverride, QStringLiteral("separator-color")},
        {kSeperatorLineWidthOverride, QStringLiteral("separator-weight")},
        {kSeperatorCoverageOverride, QStringLiteral("separator-coverage")},
    });
    return table.get();
}

const pf::Dictionary* note_xmlToInternalMapping()
{
    static const pf::Ref<pf::Dictionary> table = reversedDictionary(note_internalToXMLMapping());
    return table.get();
}

// The internal names are literals here, and "inner_padding" has an underscore where the others
// have hyphens. Keys such as "vertical-alignment" or the diagonal borders need no row, since
// translation leaves a key without a row as it is.
const pf::Dictionary* table_cell_internalToXMLMapping()
{
    static const pf::Ref<pf::Dictionary> table = tableOf({
        {QStringLiteral("inner_padding"), QStringLiteral("padding")},
        {QStringLiteral("cell-background-color"), QStringLiteral("background-color")},
        {QStringLiteral("cell-border-top"), QStringLiteral("top-border")},
        {QStringLiteral("cell-border-bottom"), QStringLiteral("bottom-border")},
        {QStringLiteral("cell-border-leading"), QStringLiteral("leading-border")},
        {QStringLiteral("cell-border-trailing"), QStringLiteral("trailing-border")},
    });
    return table.get();
}

const pf::Dictionary* table_cell_xmlToInternalMapping()
{
    static const pf::Ref<pf::Dictionary> table = reversedDictionary(table_cell_internalToXMLMapping());
    return table.get();
}

// Null gives an empty dictionary, not a null result. When two keys share a value, only one of them
// can remain in the result, and which one depends on the iteration order; the tables avoid this by
// giving each key its own name.
pf::Ref<pf::Dictionary> reversedDictionary(const pf::Dictionary* dictionary)
{
    auto reversed = pf::MutableDictionary::create();
    if (dictionary)
        for (const auto& entry : *dictionary)
            reversed->setObjectForKey(entry.key, entry.value);
    return pf::dynamicCast<pf::Dictionary>(reversed->copy());
}

// Works in one pass into a second dictionary, so each key is translated exactly once. That matters
// for the crossing language keys: {characterLanguage: A, language: B} becomes {language: A, lang:
// B}, whereas renaming in place could carry A on to "lang". Values are passed on as the same
// objects, not copied. A null dictionary gives an empty result, and a null mapping leaves all keys
// as they are.
pf::Ref<pf::Dictionary> translatedDictionaryWithMapping(const pf::Dictionary* dictionary, const pf::Dictionary* mapping)
{
    auto translated = pf::MutableDictionary::create();
    if (!dictionary)
        return translated;
    for (const auto& entry : *dictionary) {
        pf::Object* mapped = mapping ? mapping->objectForKey(entry.key.get()) : nullptr;
        // A kept key can coincide with the new name of another: with the cell table,
        // "inner_padding" and an existing "padding" both end at "padding", and only one value
        // remains. Callers should pass dictionaries that hold keys of one side only.
        translated->setObjectForKey(entry.value, mapped ? pf::Ref<pf::Object>(mapped) : entry.key);
    }
    return translated;
}
