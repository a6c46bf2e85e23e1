/*
 * Holds a document's entries in one dictionary from soup key to storage object and hands out
 * handles that carry the soup's ID and a key instead of pointers. Single additions, deletions and
 * replacements go through setSoupValueForKey, and wholesale replacement through
 * _doApplySoupContents; each registers its own inverse before it changes the dictionary. The XML
 * code writes the entries as a list and rebuilds the dictionary from that list through the
 * constructor.
 */
#include "structures/soup/VXSoup.h"

#include "structures/soup/VXSoupRegistry.h"

#include "foundation/strings/VXStringAdditions.h"
#include "foundation/undo/VXUndoManager.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"
#include "pf/String.h"

#include <stdexcept>

namespace {
// The encoder, the builder map and the decoder share these tags; they have to agree, or written
// entries are not found again on reading.
const QString kSoupObjectsTag = QStringLiteral("objects");
const QString kSoupElementTag = QStringLiteral("element");
} // namespace

VXSoup::VXSoup(const pf::Array* objects) : soup_(pf::MutableDictionary::create())
{
    // Members that are not storage objects are skipped, and a null array gives an empty soup.
    if (objects)
        for (const auto& member : *objects)
            if (auto* storage = pf::as<VXSoupStorageObject>(member))
                soup_->setObjectForKey(member, storage->soupKey());
    soupID_ = sm_register_soup(this);
}

VXSoup::~VXSoup()
{
    // After this, handles that still carry the ID find no soup instead of a dangling pointer.
    sm_unregister_soup(this);
}

pf::Ref<pf::Array> VXSoup::allStorage() const
{
    return soup_->allValues();
}

VXSoupStorageObject* VXSoup::storageObjectForKey(const QString& soupKey) const
{
    return pf::as<VXSoupStorageObject>(soup_->objectForKey(soupKey));
}

pf::Ref<VXSoupModelObject> VXSoup::modelObjectForKey(const QString& soupKey) const
{
    VXSoupStorageObject* storage = storageObjectForKey(soupKey);
    // An entry without a model class stays in the soup and is still written out, but no handle can
    // be made for it.
    if (!storage || !storage->modelClass())
        return nullptr;
    return storage->modelClass()->handleWithSoupIDSoupKey(soupID_, soupKey);
}

pf::Ref<pf::Array> VXSoup::soupModelObjectsArrayForSoupKeysArray(const pf::Array* soupKeys) const
{
    auto handles = pf::MutableArray::create();
    if (soupKeys) {
        for (const auto& member : *soupKeys) {
            const QString key = pf::stringValue(member);
            auto handle = modelObjectForKey(key);
            // An entry without a model class ends up here too. ID arrays read through
            // VXSoupModelObject skip such keys instead of throwing.
            if (!handle)
                throw std::invalid_argument(pf::stringWithFormat("missing object in soup for key %@", key).toStdString());
            handles->addObject(handle);
        }
    }
    return handles;
}

QString VXSoup::addStorageWithModelClassData(const VXSoupModelClass* modelClass, const pf::Dictionary* data)
{
    const QString key = generateUUIDWithFormat("%@");
    setSoupValueForKey(VXSoupStorageObject::initWithSoupKeyModelClassData(key, modelClass, data), key);
    return key;
}

void VXSoup::deleteStorageForKey(const QString& soupKey)
{
    setSoupValueForKey(nullptr, soupKey);
}

void VXSoup::setSoupValueForKey(const pf::Ref<VXSoupStorageObject>& value, const QString& soupKey)
{
    if (undoManager_) {
        // The old entry must be fetched before the write below. For a new key it is null, so
        // undoing an addition removes the key; that undo runs through this same method and
        // registers the entry again as its own inverse. The captured reference keeps the soup
        // alive as long as the undo action exists.
        pf::Ref<VXSoupStorageObject> old = storageObjectForKey(soupKey);
        undoManager_->willChange()->registerUndoWithTarget(this, [self = pf::Ref<VXSoup>(this), old, soupKey] {
            self->setSoupValueForKey(old, soupKey);
        });
    }
    if (value)
        soup_->setObjectForKey(value, soupKey);
    else
        soup_->removeObjectForKey(soupKey);
}

void VXSoup::applySoup(const VXSoup* other)
{
    _doApplySoupContents(other ? other->soup_.get() : nullptr);
}

void VXSoup::_doApplySoupContents(const pf::Dictionary* contents)
{
    if (undoManager_) {
        // The dictionary is emptied in place below, so undo needs a copy taken first.
        auto old = pf::dynamicCast<pf::Dictionary>(soup_->copy());
        undoManager_->willChange()->registerUndoWithTarget(this, [self = pf::Ref<VXSoup>(this), old] {
            self->_doApplySoupContents(old.get());
        });
    }
    soup_->removeAllObjects();
    // Null contents leave the soup empty.
    if (contents)
        soup_->addEntriesFromDictionary(contents);
}

QString VXSoup::description() const
{
    return pf::stringWithFormat("soup. contents = %@", soup_->description());
}

void VXSoup::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    if (soup_->isEmpty())
        return;
    encoder->startChildWithTag(kSoupObjectsTag);
    for (const auto& entry : *soup_) {
        encoder->startChildWithTag(kSoupElementTag);
        // The cast is unchecked: whatever puts values into soup_ must put in storage objects only.
        static_cast<const VXSoupStorageObject*>(entry.value.get())->encodeWithVXXMLCoder(encoder);
        encoder->endChild();
    }
    encoder->endChild();
}

pf::Ref<pf::Object> VXSoup::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    return initWithObjects(pf::as<pf::Array>(decoder->decodeObjectForKey(kSoupObjectsTag)));
}

const VXXMLClass* VXSoup::xmlClass()
{
    static const VXXMLClass c{"VXSoup", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXSoup::xmlBuilder()
{
    // The outer builder collects the list under the objects tag, and the array builder hands each
    // element inside it to the storage object's builder.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(),
        {{kSoupObjectsTag, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXSoupStorageObject::xmlBuilder(),
                                                                                   kSoupElementTag)}});
}
