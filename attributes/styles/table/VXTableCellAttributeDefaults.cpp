/*
 * Supplies the starting attributes of a table cell and the builder that reads such attributes back
 * from XML. The two work on the same string keys, so a key added to the defaults also needs a
 * builder below if it is to be read with the right type. The builder accepts more than the
 * defaults contain: it also covers the inner, outer and intertype borders that table styles use,
 * inner padding by side, and paragraph and character attributes.
 */
#include "attributes/styles/table/VXTableCellAttributeDefaults.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/Number.h"

pf::Ref<pf::Dictionary> VXTableCellAttributeDefaults::defaultTableCellAttributes()
{
    // A new dictionary is made for each call, so a caller's changes to the result do not reach
    // later callers.
    auto d = pf::MutableDictionary::create();
    // These side borders belong to a single cell; VXTableStyle takes them out again and puts
    // borders by position in their place.
    for (const char* key : {"cell-border-leading", "cell-border-trailing", "cell-border-top", "cell-border-bottom"})
        d->setObjectForKey(VXCellBorder::cellBorder(), key);
    d->setObjectForKey(VXCellBorder::none(), "ascending-diagonal");
    d->setObjectForKey(VXCellBorder::none(), "descending-diagonal");
    d->setObjectForKey(VXBackgroundColor::clearColor(), "cell-background-color");
    d->setObjectForKey(pf::num(2), "inner_padding");
    for (const char* key : {"outer-padding-leading", "outer-padding-trailing", "outer-padding-top", "outer-padding-bottom"})
        d->setObjectForKey(pf::num(0), key);
    d->setObjectForKey(pf::Ref<pf::Object>(VXCellVerticalAlignment::cellVerticalAlignmentWithValue(0)), "vertical-alignment");
    for (const char* key : {"corner-radius-top-leading", "corner-radius-top-trailing", "corner-radius-bottom-leading",
                            "corner-radius-bottom-trailing"})
        d->setObjectForKey(pf::num(0), key);
    return d;
}

pf::Ref<VXXMLObjectBuilding> VXTableCellAttributeDefaults::cellAttributesXMLBuilder()
{
    // Built on the first call and shared afterwards; the language makes this initialization run
    // once even when threads race.
    static const pf::Ref<VXXMLObjectBuilding> builder = [] {
        // Starts from the paragraph and character builders, because a cell's dictionary can hold
        // text attributes and style references next to its own keys.
        VXXMLBuilderMap builders = par_char_attributeXMLBuilders();
        for (const char* key : {"cell-border-leading", "cell-border-trailing", "cell-border-top", "cell-border-bottom",
                                "cell-border-inner-horizontal", "cell-border-inner-vertical", "cell-border-outer-horizontal",
                                "cell-border-outer-vertical", "cell-border-intertype-horizontal",
                                "cell-border-intertype-vertical", "ascending-diagonal", "descending-diagonal"})
            builders.insert(QString::fromLatin1(key), VXXMLBuilderFor<VXCellBorder>());
        builders.insert(QStringLiteral("cell-background-color"), VXXMLBuilderFor<VXBackgroundColor>());
        // The key "inner_padding" is spelled with an underscore, unlike its neighbours. It must
        // match the spelling in the defaults above, or the stored padding would not find its
        // number builder.
        for (const char* key : {"inner_padding", "inner-padding-top", "inner-padding-bottom", "inner-padding-leading",
                                "inner-padding-trailing", "outer-padding-leading", "outer-padding-trailing", "outer-padding-top",
                                "outer-padding-bottom", "corner-radius-top-leading", "corner-radius-top-trailing",
                                "corner-radius-bottom-leading", "corner-radius-bottom-trailing"})
            builders.insert(QString::fromLatin1(key), VXXMLNumberBuilder());
        builders.insert(QStringLiteral("vertical-alignment"), VXXMLBuilderFor<VXCellVerticalAlignment>());
        // The mapping concerns the character attributes, which are written under XML names; table
        // styles apply the opposite mapping, character_internalToXMLMapping(), before they encode.
        return VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(builders, character_xmlToInternalMapping());
    }();
    return builder;
}
