/*
 * Implements handles on soup entries, the default class operations and the registry from names to
 * class descriptors. A handle finds its soup by ID and its entry by key on each access, so it
 * holds no data that could go stale. Reads go through storageObject(), which raises when the entry
 * is gone; writes go through setStorageValueForKey, which chooses whether undo applies. The ID
 * array methods build on these two, replacing the stored array with a changed copy.
 */
#include "structures/soup/VXSoupModelObject.h"

#include "structures/soup/VXSoup.h"
#include "structures/soup/VXSoupRegistry.h"
#include "structures/soup/VXSoupStorageObject.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Format.h"
#include "pf/String.h"

#include <QHash>

#include <mutex>
#include <stdexcept>

// ---- the class operations ----

void VXRaiseMustBeDefinedBySubclass(const char* operation)
{
    // This never returns, which is why the base operations below need no return value.
    throw pf::Exception(VXInternalInconsistencyExceptionName,
                        pf::stringWithFormat("%s must be defined by subclass", operation));
}

QString VXSoupModelClass::modelClassName() const
{
    VXRaiseMustBeDefinedBySubclass("+[VXSoupModelObject modelClassName]");
}

VXXMLBuilderMap VXSoupModelClass::xmlBuildersDictionary() const
{
    VXRaiseMustBeDefinedBySubclass("+[VXSoupModelObject xmlBuildersDictionary]");
}

QString VXSoupModelClass::changeNotificationName() const
{
    VXRaiseMustBeDefinedBySubclass("+[VXSoupModelObject changeNotificationName]");
}

int32_t VXSoupModelClass::changeTypeForKey(const QString&) const
{
    VXRaiseMustBeDefinedBySubclass("+[VXSoupModelObject changeTypeForKey:]");
}

void VXSoupModelClass::encodeDataObjectWithKeyEncoder(const pf::Object* value, const QString& key,
                                                      VXXMLEncoder* encoder) const
{
    encoder->encodeObjectWithTag(value, key);
}

// A class whose handles have their own C++ type must override this; otherwise its entries come
// back as plain VXSoupModelObject handles, and casts to the subclass, such as those in
// VXIndexRecordContainer, find nothing.
pf::Ref<VXSoupModelObject> VXSoupModelClass::handleWithSoupIDSoupKey(uint64_t soupID, const QString& soupKey) const
{
    return VXSoupModelObject::initWithSoupIDSoupKey(soupID, soupKey);
}

namespace {

// The lock guards the table, not the descriptors. These are kept as bare pointers, so a registered
// descriptor must live as long as it can be looked up.
struct SoupModelClassRegistry {
    std::mutex lock;
    QHash<QString, const VXSoupModelClass*> classes;
};

SoupModelClassRegistry& soupModelClassRegistry()
{
    // Built on first use, so a registration that runs during static initialization finds the table
    // ready.
    static SoupModelClassRegistry registry;
    return registry;
}

} // namespace

const VXSoupModelClass* VXSoupModelObject::soupModelClass()
{
    // One shared instance, because isEqual compares descriptors by address. A subclass that
    // doesn't override modelClass() gets this one, whose required operations raise.
    static const VXSoupModelClass base;
    return &base;
}

const VXSoupModelClass* VXSoupModelObject::modelClass() const
{
    return soupModelClass();
}

void VXSoupModelObject::registerSoupModelClassForClassName(const VXSoupModelClass* modelClass, const QString& name)
{
    SoupModelClassRegistry& registry = soupModelClassRegistry();
    std::lock_guard guard(registry.lock);
    registry.classes.insert(name, modelClass);
}

const VXSoupModelClass* VXSoupModelObject::soupModelClassWithName(const QString& name)
{
    SoupModelClassRegistry& registry = soupModelClassRegistry();
    std::lock_guard guard(registry.lock);
    // An unknown name gives null.
    return registry.classes.value(name, nullptr);
}

// ---- handles ----

VXSoupModelObject::VXSoupModelObject(uint64_t soupID, QString soupKey) : soupID_(soupID), soupKey_(std::move(soupKey)) {}

VXSoup* VXSoupModelObject::soup() const
{
    return sm_soup_with_soup_id(soupID_);
}

VXSoupStorageObject* VXSoupModelObject::storageObject() const
{
    VXSoup* s = soup();
    // A missing soup and a missing entry end in the same exception. The pointer returned belongs
    // to the soup, so don't keep it across a deletion.
    VXSoupStorageObject* storage = s ? s->storageObjectForKey(soupKey_) : nullptr;
    if (!storage)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            pf::stringWithFormat("tried to access missing/deleted storage. Class = %s, id = %@",
                                                 className(), soupKey_));
    return storage;
}

pf::Ref<pf::Object> VXSoupModelObject::storageValueForKey(const QString& key) const
{
    pf::MutableDictionary* data = storageObject()->data();
    // An entry without data reads as null for any key. The result is a counted reference, so the
    // value outlives a later replacement in the entry.
    return data ? pf::Ref<pf::Object>(data->objectForKey(key)) : nullptr;
}

void VXSoupModelObject::setStorageValueForKey(const pf::Ref<pf::Object>& value, const QString& key)
{
    // Fetching the entry first also proves that the soup exists, so soup() can be used below
    // without a check.
    VXSoupStorageObject* storage = storageObject();
    const bool undoable = !modelClass()->nonUndobleStorageKeys().contains(key);
    // A null undo manager is how a key kept out of undo is written without being recorded.
    storage->setDataValueForKeyUndoManager(value, key, undoable ? soup()->undoManager() : nullptr);
}

pf::Ref<VXSoupModelObject> VXSoupModelObject::duplicate() const
{
    VXSoupStorageObject* storage = storageObject();
    // The copy is shallow, so ID arrays still name the same entries: duplicating a record that
    // lists A and B gives a second record listing the same A and B, not copies of them.
    pf::Ref<pf::Dictionary> data = storage->data() ? pf::dynamicCast<pf::Dictionary>(storage->data()->copy()) : nullptr;
    const QString key = soup()->addStorageWithModelClassData(modelClass(), data.get());
    return modelClass()->handleWithSoupIDSoupKey(soupID_, key);
}

pf::Ref<pf::Array> VXSoupModelObject::modelObjectsArrayForIDArrayWithKey(const QString& key) const
{
    auto handles = pf::MutableArray::create();
    auto* keys = pf::as<pf::Array>(storageValueForKey(key));
    VXSoup* s = soup();
    if (keys && s)
        for (const auto& member : *keys)
            if (auto handle = s->modelObjectForKey(pf::stringValue(member)))
                handles->addObject(handle);
    return handles;
}

void VXSoupModelObject::addModelObjectToIDArrayWithKey(const VXSoupModelObject* object, const QString& key)
{
    if (!object)
        return;
    auto* keys = pf::as<pf::Array>(storageValueForKey(key));
    // The change is made on a copy because editing the stored array in place would bypass
    // setStorageValueForKey, and with it undo and notification. The copy also keeps the old array
    // intact as the value to go back to.
    auto changed = keys ? keys->mutableCopy() : pf::MutableArray::create();
    changed->addObject(pf::str(object->soupKey()));
    setStorageValueForKey(changed, key);
}

void VXSoupModelObject::removeModelObjectsFromIDArrayWithKey(const pf::Array* objects, const QString& key)
{
    auto* keys = pf::as<pf::Array>(storageValueForKey(key));
    // With no array stored, this stays null and null is written back. An array that loses its last
    // key is stored empty, not as null.
    pf::Ref<pf::MutableArray> changed = keys ? keys->mutableCopy() : nullptr;
    if (changed && objects)
        for (const auto& member : *objects)
            if (auto* handle = pf::as<VXSoupModelObject>(member))
                changed->removeObject(pf::str(handle->soupKey()).get());
    setStorageValueForKey(changed, key);
}

void VXSoupModelObject::removeModelObjectAtIndexForIDArrayWithKey(uint64_t index, const QString& key)
{
    auto* keys = pf::as<pf::Array>(storageValueForKey(key));
    // The index counts stored keys, not the handles from modelObjectsArrayForIDArrayWithKey. With
    // keys A, B, C and B's entry gone, C is the second handle but has index 2 here. A missing
    // array throws for any index.
    if (!keys || index >= keys->count())
        throw std::out_of_range("VXSoupModelObject: index beyond the ID array");
    auto changed = keys->mutableCopy();
    changed->removeObjectAtIndex(index);
    setStorageValueForKey(changed, key);
}

bool VXSoupModelObject::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXSoupModelObject*>(other);
    // Descriptors are compared by address, so each class must always return the same instance.
    return o && o->modelClass() == modelClass() && o->soupID_ == soupID_ && o->soupKey_ == soupKey_;
}

size_t VXSoupModelObject::hash() const
{
    // Equal handles have equal keys, so the key alone is enough; handles with one key in different
    // soups merely share a hash.
    return qHash(soupKey_);
}

bool VXSoupModelObject::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXSoupModelObject*>(other);
    if (!o)
        return false;
    // Data is not compared in this case, so copies of one entry in two soups count as equal even
    // after one of them was edited.
    if (o->soupKey_ == soupKey_)
        return true;
    // A comparison never raises: an entry that is gone equals only another
    // one that is gone.
    VXSoup* mine = soup();
    VXSoup* theirs = o->soup();
    VXSoupStorageObject* a = mine ? mine->storageObjectForKey(soupKey_) : nullptr;
    VXSoupStorageObject* b = theirs ? theirs->storageObjectForKey(o->soupKey_) : nullptr;
    // True only when both are gone; one missing entry makes the handles unequal.
    if (!a || !b)
        return !a && !b;
    return a->isDeeplyEqualIgnoreStyleIDs(b, ignoreStyleIDs);
}

QString VXSoupModelObject::description() const
{
    // Uses just the handle's own fields and class, so it also works for a deleted entry.
    return pf::stringWithFormat("%s soupID = %llu, soupKey = %@", className(), soupID_, soupKey_);
}

pf::Ref<pf::Array> soupKeysArrayForSoupModelObjectsArray(const pf::Array* objects)
{
    auto keys = pf::MutableArray::create();
    // A null array gives an empty one. Order and duplicates are kept, and no key is checked
    // against a soup.
    if (objects)
        for (const auto& member : *objects)
            if (auto* handle = pf::as<VXSoupModelObject>(member))
                keys->addObject(pf::str(handle->soupKey()));
    return keys;
}
