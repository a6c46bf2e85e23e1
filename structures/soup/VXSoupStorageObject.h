#pragma once
// One entry of a soup: the model class of the entry and its data, a
// dictionary from data key to value. Changes of the data are recorded for
// undo on the undo manager the caller passes and are announced by the model
// class's change notification.
//
// An entry whose stored "type" names no class this program knows keeps that
// name and its data elements as they were read, so writing the document
// again loses nothing of it; no handle is ever made for it.

#include "structures/soup/VXSoupModelClass.h"

#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"

class VXUndoManager;
class VXXMLObjectBuilding;

class VXSoupStorageObject : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    // Keeps a mutable copy of the data (none for none).
    VXSoupStorageObject(const QString& soupKey, const VXSoupModelClass* modelClass, const pf::Dictionary* data);
    static pf::Ref<VXSoupStorageObject> initWithSoupKeyModelClassData(const QString& soupKey,
                                                                     const VXSoupModelClass* modelClass,
                                                                     const pf::Dictionary* data)
    {
        return pf::make<VXSoupStorageObject>(soupKey, modelClass, data);
    }
    // An entry of a type this program does not know: the type's name and the
    // data elements as generic element maps (VXXMLGenericXMLExtractor.h).
    static pf::Ref<VXSoupStorageObject> initWithSoupKeyUnknownTypeDataElements(const QString& soupKey,
                                                                              const QString& typeName,
                                                                              const pf::Array* dataElements);

    const QString& soupKey() const { return soupKey_; }
    // None for an entry of an unknown type.
    const VXSoupModelClass* modelClass() const { return modelClass_; }
    // The data; none until the first write.
    pf::MutableDictionary* data() const { return data_.get(); }
    // The data, made empty on first use.
    pf::MutableDictionary* mutableData();
    // The stored type name of an entry of an unknown type (empty otherwise).
    const QString& unknownTypeName() const { return unknownTypeName_; }
    pf::Array* unknownTypeDataElements() const { return unknownTypeDataElements_.get(); }

    // Stores the value (none removes the key), registering the inverse on the
    // undo manager when one is given, and posts the change notification.
    void setDataValueForKeyUndoManager(const pf::Ref<pf::Object>& value, const QString& key, VXUndoManager* undoManager);
    void postChangeNotificationForKey(const QString& key);

    // The same model class and deeply equal data; the keys are not compared.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXSoupStorageObject"; }
    QString description() const override;

    // Writes "id", "type" and one element per data entry into the caller's
    // "element".
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // A new reader of storage elements; one reader serves every element of
    // a soup, one after the other.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    QString soupKey_;
    const VXSoupModelClass* modelClass_;   // not owned; lives for the process
    pf::Ref<pf::MutableDictionary> data_;
    QString unknownTypeName_;
    pf::Ref<pf::Array> unknownTypeDataElements_;
};

// Writes a generic element map (and its subtree) as a child of the current
// element.
void VXEncodeGenericElement(const pf::Dictionary* element, VXXMLEncoder* encoder);
