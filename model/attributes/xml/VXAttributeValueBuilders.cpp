/*
 * Says which builder reads the value of each XML attribute element: one map from element name to
 * builder for character, paragraph, list and section attributes, and a merged one for paragraph
 * and character together. The last two functions pair a map with the character name table to make
 * a dictionary builder. Names written as literals have to match the XML names in the name tables,
 * since nothing here checks that the two agree. The maps are built on first call and shared by
 * reference afterwards.
 */
#include "VXAttributeValueBuilders.h"

#include "VXAttributeNameTables.h"
#include "VXCharacterEnums.h"
#include "VXCharacterFont.h"
#include "VXColor.h"
#include "VXAbsorelativeFloat.h"
#include "VXBackgroundColor.h"
#include "VXFloat.h"
#include "VXLineNumbering.h"
#include "VXLineSpacing.h"
#include "VXListLevelAttributesOverride.h"
#include "VXOpenTypeFeatures.h"
#include "VXOptional.h"
#include "VXParagraphEnums.h"
#include "VXParagraphMargins.h"
#include "VXSectionEnums.h"
#include "VXTabGroup.h"
#include "VXTextAttributeKeys.h"
#include "VXTextLanguage.h"
#include "VXValueBuilders.h"
#include "VXXMLDictionaryBuilder.h"

// Holds one builder for each XML name in character_internalToXMLMapping, 29 in both. A new
// character attribute needs a row in each: the builder reads the value, and the table gives the
// key it belongs under.
const VXXMLBuilderMap& character_attributeXMLBuilders()
{
    // Similar rows are not interchangeable, because the builder decides what kind of value is
    // read. "lang" goes through the pooled reference builder while "language" uses VXLanguage's
    // own, and "tracking" uses the number builder while "baseline-shift" uses VXFloat's.
    static const VXXMLBuilderMap builders = {
        {QStringLiteral("character-style"), VXXMLPooledReferenceBuilder()},
        {QStringLiteral("character-style-variation"), VXXMLBuilderFor<VXCharacterStyleVariation>()},
        {QStringLiteral("lang"), VXXMLPooledReferenceBuilder()},
        {QStringLiteral("marker"), VXXMLBuilderFor<VXMarkerType>()},
        {QStringLiteral("main-font"), VXXMLBuilderFor<VXCharacterFont>()},
        {QStringLiteral("main-font-size"), VXXMLNumberBuilder()},
        {QStringLiteral("secondary-font-script"), VXXMLBuilderFor<VXScript>()},
        {QStringLiteral("secondary-font"), VXXMLBuilderFor<VXCharacterFont>()},
        {QStringLiteral("secondary-font-scale"), VXXMLNumberBuilder()},
        {QStringLiteral("direction-override"), VXXMLBuilderFor<VXCharacterDirection>()},
        {QStringLiteral("fill-type"), VXXMLBuilderFor<VXFillType>()},
        {QStringLiteral("char-color"), VXXMLBuilderFor<VXColor>()},
        {QStringLiteral("stroke-type"), VXXMLBuilderFor<VXStrokeType>()},
        {QStringLiteral("stroke-color"), VXXMLBuilderFor<VXColor>()},
        {QStringLiteral("stroke-weight"), VXXMLBuilderFor<VXAbsorelativeFloat>()},
        {QStringLiteral("line-type"), VXXMLBuilderFor<VXLineType>()},
        {QStringLiteral("line-stroke-type"), VXXMLBuilderFor<VXStrokeType>()},
        {QStringLiteral("line-stroke-color"), VXXMLBuilderFor<VXColor>()},
        {QStringLiteral("line-stroke-weight"), VXXMLBuilderFor<VXAbsorelativeFloat>()},
        {QStringLiteral("background-type"), VXXMLBuilderFor<VXFillType>()},
        {QStringLiteral("background-color"), VXXMLBuilderFor<VXColor>()},
        {QStringLiteral("position"), VXXMLBuilderFor<VXSupersubType>()},
        {QStringLiteral("baseline-shift"), VXXMLBuilderFor<VXFloat>()},
        {QStringLiteral("tracking"), VXXMLNumberBuilder()},
        {QStringLiteral("ligatures"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("kashida"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("opentype"), VXXMLBuilderFor<VXOpenTypeFeatures>()},
        {QStringLiteral("language"), VXXMLBuilderFor<VXLanguage>()},
        {QStringLiteral("case-type"), VXXMLBuilderFor<VXCaseType>()},
    };
    return builders;
}

const VXXMLBuilderMap& paragraph_attributeXMLBuilders()
{
    // The associated character style and the next style name are wrapped by VXOptional's builder.
    // Code that reads them has to unwrap the value first, as nextParagraphStyleOf does with
    // object() before it looks the name up.
    static const VXXMLBuilderMap builders = {
        {xml_paragraph_style, VXXMLPooledReferenceBuilder()},
        {xml_direction, VXXMLBuilderFor<VXParagraphDirection>()},
        {xml_alignment, VXXMLBuilderFor<VXParagraphAlignment>()},
        {xml_margins, VXXMLBuilderFor<VXParagraphMargins>()},
        {xml_tab_stops, VXXMLBuilderFor<VXTabGroup>()},
        {xml_line_spacing, VXXMLBuilderFor<VXLineSpacing>()},
        {xml_space_above, VXXMLBuilderFor<VXFloat>()},
        {xml_space_below, VXXMLBuilderFor<VXFloat>()},
        {xml_space_above_top, VXXMLBuilderFor<VXBool>()},
        {xml_whitespace_compression_limit, VXXMLBuilderFor<VXFloat>()},
        {xml_x_associated_character_style, VXOptional::xmlBuilderWithObjectBuilder(VXXMLPooledReferenceBuilder())},
        {xml_x_next_style_name, VXOptional::xmlBuilderWithObjectBuilder(VXXMLStringBuilder())},
        {xml_keep_lines_together, VXXMLBuilderFor<VXBool>()},
        {xml_keep_line_together_type, VXXMLBuilderFor<VXKeepLinesType>()},
        {xml_keep_first_lines_count, VXXMLNumberBuilder()},
        {xml_keep_last_lines_count, VXXMLNumberBuilder()},
        {xml_keep_next_lines_count, VXXMLNumberBuilder()},
        {xml_hyphenate, VXXMLBuilderFor<VXBool>()},
        {xml_hyphenation_dictionary_name, VXXMLStringBuilder()},
        {xml_use_custom_min_values, VXXMLBuilderFor<VXBool>()},
        {xml_custom_min_word_length, VXXMLNumberBuilder()},
        {xml_custom_min_before_hyphen, VXXMLNumberBuilder()},
        {xml_custom_min_after_hyphen, VXXMLNumberBuilder()},
        {xml_hyphenation_zone, VXXMLBuilderFor<VXFloat>()},
        {xml_hyphenation_limit, VXXMLNumberBuilder()},
    };
    return builders;
}

const VXXMLBuilderMap& par_char_attributeXMLBuilders()
{
    static const VXXMLBuilderMap builders = [] {
        // This is a copy, so the insert below leaves the shared character map alone. One map holds
        // one builder for a name, so a paragraph name must not equal a character name.
        VXXMLBuilderMap all = character_attributeXMLBuilders();
        all.insert(paragraph_attributeXMLBuilders());
        return all;
    }();
    return builders;
}

const VXXMLBuilderMap& list_attributeXMLBuilders()
{
    static const VXXMLBuilderMap builders = [] {
        VXXMLBuilderMap map = {
            {QStringLiteral("list-style"), VXXMLPooledReferenceBuilder()},
            {QStringLiteral("list-level"), VXXMLBuilderFor<VXListLevel>()},
        };
        // The names are formed as in list_internalToXMLMapping, and the bounds must match it.
        // Level 9 adds "level-9-start", read as a number, and "level-9-override", read by the
        // builder of VXListLevelAttributesOverride.
        for (int level = 1; level <= 9; ++level) {
            map.insert(QStringLiteral("level-%1-start").arg(level), VXXMLNumberBuilder());
            map.insert(QStringLiteral("level-%1-override").arg(level), VXListLevelAttributesOverride::xmlBuilder());
        }
        return map;
    }();
    return builders;
}

// Covers the 16 names of section_internalToXMLMapping. "background-color" is read as
// VXBackgroundColor here but as VXColor in the character map, so this map cannot be merged with
// that one the way the paragraph map is.
const VXXMLBuilderMap& section_attributeXMLBuilders()
{
    static const VXXMLBuilderMap builders = {
        {QStringLiteral("section-style"), VXXMLPooledReferenceBuilder()},
        {QStringLiteral("column-order"), VXXMLBuilderFor<VXColumnOrder>()},
        {QStringLiteral("section-start-on"), VXXMLBuilderFor<VXSectionStartOn>()},
        {QStringLiteral("section-tag"), VXXMLStringBuilder()},
        {QStringLiteral("column-count"), VXXMLNumberBuilder()},
        {QStringLiteral("balance-columns"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("gutter-width"), VXXMLBuilderFor<VXFloat>()},
        {QStringLiteral("gutter-line-type"), VXXMLBuilderFor<VXStrokeType>()},
        {QStringLiteral("gutter-line-color"), VXXMLBuilderFor<VXColor>()},
        {QStringLiteral("gutter-line-width"), VXXMLBuilderFor<VXFloat>()},
        {QStringLiteral("gutter-line-top"), VXXMLBuilderFor<VXFloat>()},
        {QStringLiteral("gutter-line-bottom"), VXXMLBuilderFor<VXFloat>()},
        {QStringLiteral("background-color"), VXXMLBuilderFor<VXBackgroundColor>()},
        {QStringLiteral("space-above-column"), VXXMLBuilderFor<VXFloat>()},
        {QStringLiteral("line-numbering"), VXLineNumbering::xmlBuilder()},
        {QStringLiteral("line-numbering-start-at"), VXXMLNumberBuilder()},
    };
    return builders;
}

// The two arguments meet on the XML name: for "main-font-size" the first holds the number builder
// and the second kCharacterMainSizeKey. A name present in only one of them would lack either its
// reader or its internal key.
pf::Ref<VXXMLObjectBuilding> VXCharacterAttributesDictionaryBuilder()
{
    return VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(character_attributeXMLBuilders(),
                                                                        character_xmlToInternalMapping());
}

// Only the builder map grows here. The mapping is still the character one; paragraph attributes
// are looked up under the xml_ constants themselves, as with xml_paragraph_style.
pf::Ref<VXXMLObjectBuilding> VXParagraphAndCharacterAttributesDictionaryBuilder()
{
    return VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(par_char_attributeXMLBuilders(),
                                                                        character_xmlToInternalMapping());
}
