#pragma once
// A document's keyed object store: the story, story elements, indexes and
// index records as plain data entries under string keys (soup keys), each
// naming the model class of its handles. Adding, deleting and replacing
// entries is undoable through the soup's undo manager and announces nothing;
// data changes of an entry announce themselves through its model class.
//
// The text model owns one soup per document and writes it under "soup".

#include "structures/soup/VXSoupModelObject.h"
#include "structures/soup/VXSoupStorageObject.h"

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

class VXUndoManager;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXSoup : public pf::Object, public VXXMLCoding {
public:
    // Each object under its soup key (a later one replaces an earlier one of
    // the same key); the soup registers itself for its ID.
    explicit VXSoup(const pf::Array* objects);
    ~VXSoup() override;
    static pf::Ref<VXSoup> initWithObjects(const pf::Array* objects) { return pf::make<VXSoup>(objects); }
    static pf::Ref<VXSoup> create() { return initWithObjects(nullptr); }

    uint64_t soupID() const { return soupID_; }
    // Not owned; none records nothing.
    VXUndoManager* undoManager() const { return undoManager_; }
    void setUndoManager(VXUndoManager* undoManager) { undoManager_ = undoManager; }

    pf::Ref<pf::Array> allStorage() const;
    VXSoupStorageObject* storageObjectForKey(const QString& soupKey) const;
    // A new handle of the entry's class, or none for an unknown key or an
    // entry of an unknown type.
    pf::Ref<VXSoupModelObject> modelObjectForKey(const QString& soupKey) const;
    // Handles in the order of the keys; std::invalid_argument "missing object
    // in soup for key …" for a key without entry.
    pf::Ref<pf::Array> soupModelObjectsArrayForSoupKeysArray(const pf::Array* soupKeys) const;
    // A new entry with a fresh key and a copy of the data (undoable); its key.
    QString addStorageWithModelClassData(const VXSoupModelClass* modelClass, const pf::Dictionary* data);
    void deleteStorageForKey(const QString& soupKey);
    // The undoable primitive: stores the entry under the key, or removes the
    // key for none.
    void setSoupValueForKey(const pf::Ref<VXSoupStorageObject>& value, const QString& soupKey);
    // The other soup's entries (the same objects) replace this soup's, as one
    // undoable change; this soup keeps its ID, so its handles see them.
    void applySoup(const VXSoup* other);
    void _doApplySoupContents(const pf::Dictionary* contents);

    QString description() const override;
    const char* className() const override { return "VXSoup"; }

    // An empty soup writes nothing; otherwise "objects" with one "element"
    // per entry.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    uint64_t soupID_;
    VXUndoManager* undoManager_ = nullptr;
    pf::Ref<pf::MutableDictionary> soup_;
};
