/*
 * Supplies both directions of a cell's pooled attribute set: the constructor gathers the keys and
 * values to be written, and a builder turns the stored elements back into a dictionary. One name
 * table serves both, as the reading side uses its reverse, so a renamed key needs changing there
 * and in the builder list, which goes by XML names.
 */
#include "VXTarsinXMLTableCellAttributeCollection.h"

#include "VXAttributeNameTables.h"
#include "VXBackgroundColor.h"
#include "VXCellBorder.h"
#include "VXSettingsEnums.h"
#include "VXValueBuilders.h"
#include "VXXMLDictionaryBuilder.h"

#include "pf/String.h"

namespace {

// A null dictionary gives an empty list, and a key that is not a pf::String is passed over.
QStringList tableCellCollectionKeys(const pf::Dictionary* attributes)
{
    QStringList keys;
    if (attributes)
        for (const auto& entry : *attributes)
            if (auto* key = dynamic_cast<const pf::String*>(entry.key.get()))
                keys << key->value();
    return keys;
}

} // namespace

VXTarsinXMLTableCellAttributeCollection::VXTarsinXMLTableCellAttributeCollection(const pf::Dictionary* attributes)
    : keys_(tableCellCollectionKeys(attributes))
{
    // Called from the body because keys_ is filled by then, and allOverrides() answers with this
    // class's list.
    takeOverrides(attributes);
}

const pf::Dictionary* VXTarsinXMLTableCellAttributeCollection::cellInternalToXMLMapping()
{
    static const pf::Ref<pf::Dictionary> mapping = pf::Dictionary::withStringKeys({
        {QStringLiteral("inner_padding"), pf::str(QStringLiteral("padding"))},
        {QStringLiteral("cell-background-color"), pf::str(QStringLiteral("background-color"))},
        {QStringLiteral("cell-border-top"), pf::str(QStringLiteral("top-border"))},
        {QStringLiteral("cell-border-bottom"), pf::str(QStringLiteral("bottom-border"))},
        {QStringLiteral("cell-border-leading"), pf::str(QStringLiteral("leading-border"))},
        {QStringLiteral("cell-border-trailing"), pf::str(QStringLiteral("trailing-border"))},
    });
    return mapping.get();
}

const pf::Dictionary* VXTarsinXMLTableCellAttributeCollection::cellXMLToInternalMapping()
{
    // Reversing loses nothing as long as no two internal keys share an XML name: "inner_padding"
    // goes out as "padding" and comes back as "inner_padding".
    static const pf::Ref<pf::Dictionary> mapping = reversedDictionary(cellInternalToXMLMapping());
    return mapping.get();
}

pf::Ref<VXXMLObjectBuilding> VXTarsinXMLTableCellAttributeCollection::pooledObjectXMLBuilder()
{
    thread_local const pf::Ref<VXXMLObjectBuilding> builder = [] {
        VXXMLBuilderMap builders;
        // Keys here are XML names; the mapping passed at the end renames the results, so
        // "top-border" is built as a VXCellBorder and kept under "cell-border-top". The diagonals,
        // outer paddings and corner radii are not in the mapping and keep their names.
        builders.insert(QStringLiteral("vertical-alignment"), VXXMLBuilderFor<VXCellVerticalAlignment>());
        builders.insert(QStringLiteral("padding"), VXXMLNumberBuilder());
        builders.insert(QStringLiteral("background-color"), VXXMLBuilderFor<VXBackgroundColor>());
        for (const char* key : {"top-border", "bottom-border", "leading-border", "trailing-border", "ascending-diagonal",
                                "descending-diagonal"})
            builders.insert(QString::fromLatin1(key), VXXMLBuilderFor<VXCellBorder>());
        for (const char* key : {"outer-padding-leading", "outer-padding-trailing", "outer-padding-top",
                                "outer-padding-bottom", "corner-radius-top-leading", "corner-radius-top-trailing",
                                "corner-radius-bottom-leading", "corner-radius-bottom-trailing"})
            builders.insert(QString::fromLatin1(key), VXXMLNumberBuilder());
        return pf::Ref<VXXMLObjectBuilding>(
            VXXMLDictionaryBuilder::builderWithElementBuildersTagMappings(builders, cellXMLToInternalMapping()));
    }();
    return builder;
}
