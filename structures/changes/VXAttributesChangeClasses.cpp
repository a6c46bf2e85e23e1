/*
 * Fills in the five Kind records that the shared attribute-change code calls through: what to keep
 * of a full dictionary, how to name the kept keys in XML and which builders read them back.
 * Character, list, section and page changes take these from their attribute family, while
 * paragraph changes add the list level to theirs. Each record is a function-local static, so it is
 * built on first use and keeps one address, which equality between changes depends on. Page
 * changes alone also convert originals from older archives.
 */
#include "structures/changes/VXAttributesChangeClasses.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/keys/VXKeySet.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Error.h"
#include "pf/String.h"

namespace {

// ---- paragraph: its keys are their own XML names, except the list level ----

const QString kParagraphChangeListLevelXMLName = QStringLiteral("list-level");

pf::Ref<pf::Dictionary> extractParagraphChangeOriginals(const pf::Dictionary* full)
{
    // Built once, on the first call. The list level is added here because the list record leaves
    // it out; without it, rejecting a change of level would have nothing to restore.
    static const VXKeySet keys(allParagraphAttributeKeys() + QStringList{kListLevel});
    return keys.extractFrom(full);
}

const pf::Dictionary* paragraphChangeInternalToXMLMapping()
{
    // Holds only the exception; the static Ref keeps the dictionary alive behind the raw pointer
    // that is returned.
    static const pf::Ref<pf::Dictionary> mapping =
        pf::Dictionary::withStringKeys({{kListLevel, pf::str(kParagraphChangeListLevelXMLName)}});
    return mapping.get();
}

const pf::Dictionary* paragraphChangeXMLToInternalMapping()
{
    // The exact inverse of the mapping above; change the two together, or a level written as
    // "list-level" won't come back under kListLevel.
    static const pf::Ref<pf::Dictionary> mapping =
        pf::Dictionary::withStringKeys({{kParagraphChangeListLevelXMLName, pf::str(kListLevel)}});
    return mapping.get();
}

VXXMLBuilderMap paragraphChangeAttributeXMLBuilders()
{
    VXXMLBuilderMap builders = paragraph_attributeXMLBuilders();
    // Registered under the XML name, not under kListLevel, because that is what the archive calls
    // the entry. The insertion changes a local copy, not the shared paragraph builders.
    builders.insert(kParagraphChangeListLevelXMLName, VXListLevel::xmlBuilder());
    return builders;
}

// ---- the other kinds take their family's tables ----

pf::Ref<pf::Dictionary> extractCharacterChangeOriginals(const pf::Dictionary* full)
{
    return dictionaryByExtractingCharacterAttributes(full);
}

VXXMLBuilderMap characterChangeAttributeXMLBuilders()
{
    return character_attributeXMLBuilders();
}

pf::Ref<pf::Dictionary> extractListChangeOriginals(const pf::Dictionary* full)
{
    // False leaves out the list level, which the paragraph record keeps, so a change of level
    // isn't recorded twice.
    return dictionaryByExtractingListAttributes(full, false);
}

VXXMLBuilderMap listChangeAttributeXMLBuilders()
{
    return list_attributeXMLBuilders();
}

pf::Ref<pf::Dictionary> extractSectionChangeOriginals(const pf::Dictionary* full)
{
    return dictionaryByExtractingSectionAttributes(full);
}

VXXMLBuilderMap sectionChangeAttributeXMLBuilders()
{
    return section_attributeXMLBuilders();
}

// ---- page ----

pf::Ref<pf::Dictionary> extractPageChangeOriginals(const pf::Dictionary* full)
{
    return dictionaryByExtractingPageAttributes(full);
}

VXXMLBuilderMap pageChangeAttributeXMLBuilders()
{
    return page_attributeXMLBuilders();
}

} // namespace

const VXAttributesChange::Kind& VXCharacterAttributesChange::changeKind()
{
    // The entries are positional and must follow the order of the fields in Kind. make is only
    // taken by address here, so the record can be built although make leads back to changeKind
    // when it runs.
    static const Kind kind{kClassName,
                           kPooledObjectTag,
                           kPooledObjectPrefix,
                           &extractCharacterChangeOriginals,
                           &character_internalToXMLMapping,
                           &character_xmlToInternalMapping,
                           &characterChangeAttributeXMLBuilders,
                           nullptr,
                           &VXCharacterAttributesChange::make,
                           &VXCharacterAttributesChange::xmlClass};
    return kind;
}

const VXAttributesChange::Kind& VXParagraphAttributesChange::changeKind()
{
    // The extractor, both mappings and the builders are the functions defined above; they have to
    // agree on the list level.
    static const Kind kind{kClassName,
                           kPooledObjectTag,
                           kPooledObjectPrefix,
                           &extractParagraphChangeOriginals,
                           &paragraphChangeInternalToXMLMapping,
                           &paragraphChangeXMLToInternalMapping,
                           &paragraphChangeAttributeXMLBuilders,
                           nullptr,
                           &VXParagraphAttributesChange::make,
                           &VXParagraphAttributesChange::xmlClass};
    return kind;
}

const VXAttributesChange::Kind& VXListAttributesChange::changeKind()
{
    // The null conversion means list originals are taken as read, whatever the archive's format
    // version.
    static const Kind kind{kClassName,
                           kPooledObjectTag,
                           kPooledObjectPrefix,
                           &extractListChangeOriginals,
                           &list_internalToXMLMapping,
                           &list_xmlToInternalMapping,
                           &listChangeAttributeXMLBuilders,
                           nullptr,
                           &VXListAttributesChange::make,
                           &VXListAttributesChange::xmlClass};
    return kind;
}

const VXAttributesChange::Kind& VXSectionAttributesChange::changeKind()
{
    static const Kind kind{kClassName,
                           kPooledObjectTag,
                           kPooledObjectPrefix,
                           &extractSectionChangeOriginals,
                           &section_internalToXMLMapping,
                           &section_xmlToInternalMapping,
                           &sectionChangeAttributeXMLBuilders,
                           nullptr,
                           &VXSectionAttributesChange::make,
                           &VXSectionAttributesChange::xmlClass};
    return kind;
}

const VXAttributesChange::Kind& VXPageAttributesChange::changeKind()
{
    // The only kind with a conversion; it runs on decoding, before the record is made.
    static const Kind kind{kClassName,
                           kPooledObjectTag,
                           kPooledObjectPrefix,
                           &extractPageChangeOriginals,
                           &page_internalToXMLMapping,
                           &page_xmlToInternalMapping,
                           &pageChangeAttributeXMLBuilders,
                           &VXPageAttributesChange::convertArchivedAttributesFromArchiveFormatVersion,
                           &VXPageAttributesChange::make,
                           &VXPageAttributesChange::xmlClass};
    return kind;
}

pf::Ref<pf::Dictionary> VXPageAttributesChange::convertArchivedAttributesFromArchiveFormatVersion(
    const pf::Dictionary* attributes, uint64_t formatVersion)
{
    pf::Ref<pf::Dictionary> kept(const_cast<pf::Dictionary*>(attributes));
    // Version 16 returns here, and version 15 goes on to the conversion. Null also returns here,
    // before the lookup below would use it; the record then gets empty originals.
    if (formatVersion > 15 || !attributes)
        return kept;
    // The style comes from the originals themselves, not from the document's current page; a value
    // of another type counts as no style.
    auto* pageStyle = pf::as<VXPageStyle>(attributes->objectForKey(kPageStyleKey));
    // Without a page style nothing can be converted; losing the originals
    // would make the change impossible to reject.
    return pageStyle ? pageStyle->convertOverridesFromPre29(attributes) : kept;
}
