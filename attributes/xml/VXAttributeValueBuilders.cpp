/*
 * Decides how the content of each attribute element is decoded, with one map per attribute family
 * from XML name to builder. The maps are static, made on the first call and shared by all callers,
 * so a builder in them serves every element of its name. Some maps are assembled from others: the
 * paragraph-and-character map joins two, the page map takes names from the page name table, and
 * the note map nests a dictionary builder over the joined map. The two functions at the end pair a
 * map with the reverse name table, which supplies the internal keys. An element name has to be
 * spelled alike in map and table.
 */
#include "attributes/xml/VXAttributeValueBuilders.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/colors/VXColor.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXFloat.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/measures/VXLineSpacing.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/values/VXOptional.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/measures/VXParagraphMargins.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/tabs/VXTabGroup.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/String.h"

// Keyed by XML name, not by internal key, with one entry for each row of
// character_internalToXMLMapping; a new attribute needs both. "lang" is read as a reference to a
// pooled object, while the older "language" is read by the VXLanguage builder, so the two entries
// are not interchangeable. The font size is the one number here with bounds, from 0 to
// VXXMLMaximumFontSize; the secondary font scale and the tracking are read as plain numbers.
const VXXMLBuilderMap& character_attributeXMLBuilders()
{
    static const VXXMLBuilderMap builders = {
        {QStringLiteral("character-style"), VXXMLPooledReferenceBuilder()},
        {QStringLiteral("character-style-variation"), VXXMLBuilderFor<VXCharacterStyleVariation>()},
        {QStringLiteral("lang"), VXXMLPooledReferenceBuilder()},
        {QStringLiteral("marker"), VXXMLBuilderFor<VXMarkerType>()},
        {QStringLiteral("main-font"), VXXMLBuilderFor<VXCharacterFont>()},
        {QStringLiteral("main-font-size"), pf::make<VXXMLBoundedNumberBuilder>(0.0, VXXMLMaximumFontSize)},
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

// The names come from the shared xml_ constants because paragraph keys have no name table: the
// constant serves as element name and as key. The associated character style and the next style
// name are read through VXOptional, wrapped around a reference builder and a string builder; the
// hyphenation dictionary name is a bare string. Counts and minimum lengths are plain numbers,
// whereas distances such as the space above and the hyphenation zone are VXFloat values.
const VXXMLBuilderMap& paragraph_attributeXMLBuilders()
{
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

// For places where paragraph and character attributes stand side by side in one element. As a map
// holds one builder per name, no paragraph element may share its name with a character element, or
// one of the two would be read by the wrong builder.
const VXXMLBuilderMap& par_char_attributeXMLBuilders()
{
    static const VXXMLBuilderMap builders = [] {
        // Starts from a copy, so that adding the paragraph entries leaves the shared character map
        // untouched. Both source maps are completed by these calls before they are joined.
        VXXMLBuilderMap all = character_attributeXMLBuilders();
        all.insert(paragraph_attributeXMLBuilders());
        return all;
    }();
    return builders;
}

// Covers the same 20 names as list_internalToXMLMapping: two fixed ones and a start number and an
// override for each of nine levels.
const VXXMLBuilderMap& list_attributeXMLBuilders()
{
    static const VXXMLBuilderMap builders = [] {
        VXXMLBuilderMap map = {
            {QStringLiteral("list-style"), VXXMLPooledReferenceBuilder()},
            {QStringLiteral("list-level"), VXXMLBuilderFor<VXListLevel>()},
        };
        // The range and both patterns have to match the loops of the list name table. For level 9
        // this adds "level-9-start", a plain number, and "level-9-override", read by the builder
        // of VXListLevelAttributesOverride.
        for (int level = 1; level <= 9; ++level) {
            map.insert(QStringLiteral("level-%1-start").arg(level), VXXMLNumberBuilder());
            map.insert(QStringLiteral("level-%1-override").arg(level), VXListLevelAttributesOverride::xmlBuilder());
        }
        return map;
    }();
    return builders;
}

// "background-color" is read as a VXBackgroundColor here but as a VXColor in the character map,
// which is why the family maps cannot be merged into one. The line color of the gutter remains a
// VXColor. The column count and the first line number are plain numbers; the gutter measures are
// VXFloat values.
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

// Eight names are written out and thirty generated, which together match the 38 rows of
// page_internalToXMLMapping. The page style is read by the builder of VXPageStyle, unlike the
// character, paragraph, list and section styles, which are read as references to pooled objects.
const VXXMLBuilderMap& page_attributeXMLBuilders()
{
    static const VXXMLBuilderMap builders = [] {
        VXXMLBuilderMap map = {
            {QStringLiteral("page-style"), VXXMLBuilderFor<VXPageStyle>()},
            {QStringLiteral("page-number-type"), VXXMLBuilderFor<VXPageNumberType>()},
            {QStringLiteral("margins-and-orientation"), VXXMLBuilderFor<VXPageMarginsAndOrientation>()},
            {QStringLiteral("different-first-page"), VXXMLBuilderFor<VXBool>()},
            {QStringLiteral("different-odd-and_even"), VXXMLBuilderFor<VXBool>()},
            {QStringLiteral("page-style-type"), VXXMLBuilderFor<VXPageStyleType>()},
            {QStringLiteral("first-header-visible"), VXXMLBuilderFor<VXBool>()},
            {QStringLiteral("first-footer-visible"), VXXMLBuilderFor<VXBool>()},
        };
        // The ten fields of each family, named through the page table.
        const pf::Dictionary* names = page_internalToXMLMapping();
        // Every field of VXSpreadPartField has to be handled once in this loop body: two
        // backgrounds, four flags, two heights and two texts for each family. A field added to the
        // enum gets its name from the table but has no builder until it is added here too.
        for (VXPageFamily family : {VXPageFamily::Odd, VXPageFamily::Even, VXPageFamily::FirstPage}) {
            // Goes from family and field to the internal key and from there to the XML name. The
            // irregular "first-auto-page-header-height" thus arrives from the table without a
            // special case here, and odd with HeaderHeight gives "odd-header-height". The table
            // needs a row for each key asked for.
            auto name = [&](VXSpreadPartField field) {
                return pf::stringValue(names->objectForKey(spreadPartKey(family, field)));
            };
            map.insert(name(VXSpreadPartField::BackgroundColor), VXXMLBuilderFor<VXColor>());
            map.insert(name(VXSpreadPartField::BackgroundImage), VXXMLBuilderFor<VXPageBackgroundImage>());
            // The automatic height is a flag of its own beside the height, so
            // "odd-auto-header-height" is read as a VXBool and "odd-header-height" as a VXFloat.
            for (VXSpreadPartField flag : {VXSpreadPartField::HeaderVisible, VXSpreadPartField::AutoHeaderHeight,
                                           VXSpreadPartField::FooterVisible, VXSpreadPartField::AutoFooterHeight})
                map.insert(name(flag), VXXMLBuilderFor<VXBool>());
            for (VXSpreadPartField height : {VXSpreadPartField::HeaderHeight, VXSpreadPartField::FooterHeight})
                map.insert(name(height), VXXMLBuilderFor<VXFloat>());
            // Each text element gets a decoder of its own: a decoder keeps
            // the text it is reading.
            for (VXSpreadPartField text : {VXSpreadPartField::HeaderText, VXSpreadPartField::FooterText})
                map.insert(name(text), VXAttributedStringXMLBuilder());
        }
        return map;
    }();
    return builders;
}

// The note text attributes are a dictionary inside the dictionary, so their builder is made from
// the joined paragraph-and-character map. That map is therefore built while this one is being
// initialized, and nothing in it may call back into this function: re-entering the initialization
// of a local static is undefined. "note-position-type" and the older "note-position" share one
// value type but lead to different keys. "separator-placment" has to keep the spelling of the name
// table.
const VXXMLBuilderMap& note_attributeXMLBuilders()
{
    static const VXXMLBuilderMap builders = {
        {QStringLiteral("note-style"), VXXMLBuilderFor<VXNoteStyle>()},
        {QStringLiteral("reference-symbol-attributes"), VXXMLBuilderFor<VXNoteSymbolAttributes>()},
        {QStringLiteral("note-symbol-attributes"), VXXMLBuilderFor<VXNoteSymbolAttributes>()},
        {QStringLiteral("note-symbol-tab"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("note-symbol-suffix"), VXXMLBuilderFor<VXNoteSymbolSuffix>()},
        {QStringLiteral("note-text-attributes"), VXParagraphAndCharacterAttributesDictionaryBuilder()},
        {QStringLiteral("note-position-type"), VXXMLBuilderFor<VXNotePosition>()},
        {QStringLiteral("note-position"), VXXMLBuilderFor<VXNotePosition>()},
        {QStringLiteral("note-splitting-permission"), VXXMLBuilderFor<VXNoteSplittingPermission>()},
        {QStringLiteral("indexing-type"), VXXMLBuilderFor<VXNoteIndexingType>()},
        {QStringLiteral("may-separate"), VXXMLBuilderFor<VXBool>()},
        {QStringLiteral("space-above-separator"), VXXMLBuilderFor<VXFloat>()},
        {QStringLiteral("space-below-separator"), VXXMLBuilderFor<VXFloat>()},
        {QStringLiteral("separator-placment"), VXXMLBuilderFor<VXNoteSeperatorPlacement>()},
        {QStringLiteral("separator-line-type"), VXXMLBuilderFor<VXStrokeType>()},
        {QStringLiteral("separator-color"), VXXMLBuilderFor<VXColor>()},
        {QStringLiteral("separator-weight"), VXXMLBuilderFor<VXFloat>()},
        {QStringLiteral("separator-coverage"), VXXMLBuilderFor<VXFloat>()},
    };
    return builders;
}

// Holds 21 names: three fixed, six borders and twelve numbers. They are the names used in XML, so
// the padding appears as "padding" and not as "inner_padding".
const VXXMLBuilderMap& table_cell_attributeXMLBuilders()
{
    static const VXXMLBuilderMap builders = [] {
        VXXMLBuilderMap map = {
            {QStringLiteral("vertical-alignment"), VXXMLBuilderFor<VXCellVerticalAlignment>()},
            {QStringLiteral("padding"), VXXMLNumberBuilder()},
            {QStringLiteral("background-color"), VXXMLBuilderFor<VXBackgroundColor>()},
        };
        // The four edges are renamed by the cell name table; the two diagonals have the same name
        // on both sides. These loops convert with fromLatin1 because QStringLiteral accepts only a
        // literal, not a loop variable.
        for (const char* border : {"top-border", "bottom-border", "leading-border", "trailing-border", "ascending-diagonal",
                                   "descending-diagonal"})
            map.insert(QString::fromLatin1(border), VXXMLBuilderFor<VXCellBorder>());
        for (const char* number : {"inner-padding-top", "inner-padding-bottom", "inner-padding-leading",
                                   "inner-padding-trailing", "outer-padding-leading", "outer-padding-trailing",
                                   "outer-padding-top", "outer-padding-bottom", "corner-radius-top-leading",
                                   "corner-radius-top-trailing", "corner-radius-bottom-leading",
                                   "corner-radius-bottom-trailing"})
            map.insert(QString::fromLatin1(number), VXXMLNumberBuilder());
        return map;
    }();
    return builders;
}

// The builder receives the XML names twice, in the map for choosing a decoder and in the table for
// finding the key: "main-font" is decoded as a VXCharacterFont and belongs under
// kCharacterMainFontKey.
pf::Ref<VXXMLObjectBuilding> VXCharacterAttributesDictionaryBuilder()
{
    return VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(character_attributeXMLBuilders(),
                                                                        character_xmlToInternalMapping());
}

// The character table is enough for both kinds, as paragraph elements are already named like their
// keys. A paragraph element must therefore not take a name that occurs in the character table, or
// it would be mapped to a character key. The note map uses this builder for the text attributes of
// notes.
pf::Ref<VXXMLObjectBuilding> VXParagraphAndCharacterAttributesDictionaryBuilder()
{
    return VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(par_char_attributeXMLBuilders(),
                                                                        character_xmlToInternalMapping());
}
