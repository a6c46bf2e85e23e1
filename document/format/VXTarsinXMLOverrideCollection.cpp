#include "VXTarsinXMLOverrideCollection.h"

#include "VXAttributeNameTables.h"
#include "VXTab.h"
#include "VXTextAttributeKeys.h"

void VXTarsinXMLOverrideCollection::takeOverrides(const pf::Dictionary* attributes)
{
    auto taken = pf::MutableDictionary::create();
    if (attributes) {
        for (const QString& key : allOverrides()) {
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
    if (!collection || std::string(collection->className()) != className() || collection->isEmpty_ != isEmpty_)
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
    size_t h = std::hash<std::string>()(className());
    for (const auto& entry : *dict_)
        h = pf::hashCombine(h, pf::hashOf(entry.key.get()));
    return h;
}

void VXTarsinXMLOverrideCollection::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodePooledObjectReferenceForType(this, pooledObjectTag());
}

void VXTarsinXMLOverrideCollection::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeDictionaryKeyMappings(dict_.get(), internalToXMLMapping());
}

const QStringList& VXTarsinXMLCharacterOverrideCollection::allOverrides() const
{
    return allCharacterOverrideKeys();
}

const pf::Dictionary* VXTarsinXMLCharacterOverrideCollection::internalToXMLMapping() const
{
    return character_internalToXMLMapping();
}

const QStringList& VXTarsinXMLParagraphOverrideCollection::allOverrides() const
{
    return allParagraphOverrideKeys();
}

const QStringList& VXTarsinXMLListOverrideCollection::allOverrides() const
{
    return allListLevelOverrideKeys();
}

const pf::Dictionary* VXTarsinXMLListOverrideCollection::internalToXMLMapping() const
{
    return list_internalToXMLMapping();
}
