#pragma once
// A handle on one soup entry: the ID of the soup and the entry's key,
// nothing else. Every read and write goes through the soup, so any number of
// handles on one entry see the same data, and a handle may be made, dropped
// and made again at will. Subclasses (story, story elements, indexes, index
// records) read and write their data through it and describe their class
// with a VXSoupModelClass.
//
// Relations between entries are data values that are arrays of soup keys
// ("ID arrays"); each change replaces the array as a whole, so it is one
// undo step and one notification.

#include "structures/soup/VXSoupModelClass.h"

#include "attributes/values/VXDeepEquality.h"

#include "pf/Array.h"
#include "pf/Set.h"

class VXSoup;
class VXSoupStorageObject;

// Stands for no soup entry where a soup key is needed as a grouping key.
inline const QString VXSoupNilKey = QStringLiteral("VXSoupNilKey");

class VXSoupModelObject : public pf::Object, public VXDeepEquality {
public:
    VXSoupModelObject(uint64_t soupID, QString soupKey);
    static pf::Ref<VXSoupModelObject> initWithSoupIDSoupKey(uint64_t soupID, const QString& soupKey)
    {
        return pf::make<VXSoupModelObject>(soupID, soupKey);
    }

    // The class operations of the handle's class.
    virtual const VXSoupModelClass* modelClass() const;
    static const VXSoupModelClass* soupModelClass();
    // The model-class registry: a later registration of a name replaces the
    // earlier one.
    static void registerSoupModelClassForClassName(const VXSoupModelClass* modelClass, const QString& name);
    static const VXSoupModelClass* soupModelClassWithName(const QString& name);

    uint64_t soupID() const { return soupID_; }
    const QString& soupKey() const { return soupKey_; }
    // The soup, or none when it is gone.
    VXSoup* soup() const;
    // The entry; raises the internal-inconsistency exception when the soup
    // or the entry is gone.
    VXSoupStorageObject* storageObject() const;
    pf::Ref<pf::Object> storageValueForKey(const QString& key) const;
    // Undoable, unless the class keeps the key out of undo.
    void setStorageValueForKey(const pf::Ref<pf::Object>& value, const QString& key);
    // A new entry of the same class with a shallow copy of the data, and a
    // handle on it.
    pf::Ref<VXSoupModelObject> duplicate() const;

    // ---- ID arrays ----
    // Handles of the listed entries in order; keys whose entry is gone are skipped.
    pf::Ref<pf::Array> modelObjectsArrayForIDArrayWithKey(const QString& key) const;
    void addModelObjectToIDArrayWithKey(const VXSoupModelObject* object, const QString& key);
    // Removes every occurrence of each handle's key; writes even when nothing
    // was removed.
    void removeModelObjectsFromIDArrayWithKey(const pf::Array* objects, const QString& key);
    // std::out_of_range for an index outside the array.
    void removeModelObjectAtIndexForIDArrayWithKey(uint64_t index, const QString& key);

    // Exactly the same class, the same soup and the same key.
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    // The same key (in whatever soups), or deeply equal entries.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return modelClass()->handleClassName(); }
    QString description() const override;

private:
    uint64_t soupID_;
    QString soupKey_;
};

// The change description a soup model class's notification carries.
class VXSoupModelObjectChangeDescription : public pf::Object {
public:
    VXSoupModelObjectChangeDescription(QString soupKey, int32_t type) : soupKey_(std::move(soupKey)), type_(type) {}
    static pf::Ref<VXSoupModelObjectChangeDescription> changeDescriptionWithSoupKeyType(const QString& soupKey, int32_t type)
    {
        return pf::make<VXSoupModelObjectChangeDescription>(soupKey, type);
    }
    const QString& soupKey() const { return soupKey_; }
    void setSoupKey(const QString& soupKey) { soupKey_ = soupKey; }
    int32_t type() const { return type_; }
    void setType(int32_t type) { type_ = type; }
    const char* className() const override { return "VXSoupModelObjectChangeDescription"; }

private:
    QString soupKey_;
    int32_t type_;
};

// The soup keys of handles, in order.
pf::Ref<pf::Array> soupKeysArrayForSoupModelObjectsArray(const pf::Array* objects);
