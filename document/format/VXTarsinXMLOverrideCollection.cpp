#include "document/format/VXTarsinXMLOverrideCollection.h"

#include "model/attributes/xml/VXAttributeNameTables.h"
#include "model/attributes/xml/VXAttributeValueBuilders.h"
#include "model/attributes/tabs/VXTab.h"
#include "model/attributes/keys/VXTextAttributeKeys.h"

VXTarsinXMLOverrideCollection::VXTarsinXMLOverrideCollection(const VXOverrideCollectionClass& collectionClass,
                                                             const pf::Dictionary* attributes)
    : class_(&collectionClass)
{
    const QStringList* keys = class_->allOverrides();
    if (!keys) {
        dict_ = attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : pf::Dictionary::create();
        isEmpty_ = false;
        return;
    }
    auto taken = pf::MutableDictionary::create();
    if (attributes) {
        for (const QString& key : *keys) {
            if (pf::Object* value = attributes->objectForKey(key))
                taken->setObjectForKey(pf::Ref<pf::Object>(value), key);
        }
    }
    isEmpty_ = taken->isEmpty();
    dict_ = pf::dynamicCast<pf::Dictionary>(taken->copy());
}

bool VXTarsinXMLOverrideCollection::isEqual(const pf::Object* other) const
{
    if (other == this)
        return true;
    auto* collection = dynamic_cast<const VXTarsinXMLOverrideCollection*>(other);
    if (!collection || collection->class_ != class_ || collection->isEmpty_ != isEmpty_)
        return false;
    if (isEmpty_)
        return true;
    VXTab::setIgnoreTabIdentificationWhenComparing(true);
    const bool equal = dict_->isEqual(collection->dict_.get());
    VXTab::setIgnoreTabIdentificationWhenComparing(false);
    return equal;
}

size_t VXTarsinXMLOverrideCollection::hash() const
{
    size_t h = std::hash<std::string>()(class_->className);
    for (const auto& entry : *dict_)
        h = pf::hashCombine(h, pf::hashOf(entry.key.get()));
    return h;
}

void VXTarsinXMLOverrideCollection::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodePooledObjectReferenceForType(this, class_->pooledObjectTag());
}

void VXTarsinXMLOverrideCollection::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeDictionaryKeyMappings(dict_.get(), class_->internalToXMLMapping());
}

// ---- character ----

const QStringList* VXTarsinXMLCharacterOverrideCollection::allOverrides()
{
    return &allCharacterOverrideKeys();
}

const pf::Dictionary* VXTarsinXMLCharacterOverrideCollection::internalToXMLMapping()
{
    return character_internalToXMLMapping();
}

const pf::Dictionary* VXTarsinXMLCharacterOverrideCollection::xmlToInternalMapping()
{
    return character_xmlToInternalMapping();
}

const VXXMLBuilderMap& VXTarsinXMLCharacterOverrideCollection::attributeXMLBuilders()
{
    return character_attributeXMLBuilders();
}

// ---- paragraph ----

const QStringList* VXTarsinXMLParagraphOverrideCollection::allOverrides()
{
    return &allParagraphOverrideKeys();
}

const VXXMLBuilderMap& VXTarsinXMLParagraphOverrideCollection::attributeXMLBuilders()
{
    return paragraph_attributeXMLBuilders();
}

// ---- list ----

const QStringList* VXTarsinXMLListOverrideCollection::allOverrides()
{
    return &allListLevelOverrideKeys();
}

const pf::Dictionary* VXTarsinXMLListOverrideCollection::internalToXMLMapping()
{
    return list_internalToXMLMapping();
}

const pf::Dictionary* VXTarsinXMLListOverrideCollection::xmlToInternalMapping()
{
    return list_xmlToInternalMapping();
}

const VXXMLBuilderMap& VXTarsinXMLListOverrideCollection::attributeXMLBuilders()
{
    return list_attributeXMLBuilders();
}

// ---- section ----

const QStringList* VXTarsinXMLSectionOverrideCollection::allOverrides()
{
    // The first line number is no style override, but it travels with them.
    static const QStringList keys = allSectionOverrideKeys() + QStringList{kLineNumberingStartAt};
    return &keys;
}

const pf::Dictionary* VXTarsinXMLSectionOverrideCollection::internalToXMLMapping()
{
    return section_internalToXMLMapping();
}

const pf::Dictionary* VXTarsinXMLSectionOverrideCollection::xmlToInternalMapping()
{
    return section_xmlToInternalMapping();
}

const VXXMLBuilderMap& VXTarsinXMLSectionOverrideCollection::attributeXMLBuilders()
{
    return section_attributeXMLBuilders();
}

// ---- page ----

const QStringList* VXTarsinXMLPageOverrideCollection::allOverrides()
{
    static const QStringList keys = allPageOverrideKeys();
    return &keys;
}

const pf::Dictionary* VXTarsinXMLPageOverrideCollection::internalToXMLMapping()
{
    return page_internalToXMLMapping();
}

const pf::Dictionary* VXTarsinXMLPageOverrideCollection::xmlToInternalMapping()
{
    return page_xmlToInternalMapping();
}

const VXXMLBuilderMap& VXTarsinXMLPageOverrideCollection::attributeXMLBuilders()
{
    return page_attributeXMLBuilders();
}

// ---- table cell ----

const pf::Dictionary* VXTarsinXMLTableCellAttributeCollection::internalToXMLMapping()
{
    return table_cell_internalToXMLMapping();
}

const pf::Dictionary* VXTarsinXMLTableCellAttributeCollection::xmlToInternalMapping()
{
    return table_cell_xmlToInternalMapping();
}

const VXXMLBuilderMap& VXTarsinXMLTableCellAttributeCollection::attributeXMLBuilders()
{
    return table_cell_attributeXMLBuilders();
}
