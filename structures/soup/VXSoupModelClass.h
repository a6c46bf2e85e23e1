#pragma once
// The class operations of a soup model class, as one descriptor per class:
// the name written in a storage element's "type", the readers of its data
// elements, the notification its data changes post, the change type of each
// data key, the keys kept out of undo, how a data value is written, and how a
// handle of the class is made. The soup and its storage objects hold classes
// as these descriptors; the model-class registry maps names to them.

#include "foundation/xml/VXXMLBuilderMap.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>
#include <QStringList>

class VXSoupModelObject;
class VXXMLEncoder;

class VXSoupModelClass {
public:
    virtual ~VXSoupModelClass() = default;

    // The handle class's name, for messages.
    virtual const char* handleClassName() const { return "VXSoupModelObject"; }
    // Required of every concrete class; the base raises.
    virtual QString modelClassName() const;
    virtual VXXMLBuilderMap xmlBuildersDictionary() const;
    virtual QString changeNotificationName() const;
    virtual int32_t changeTypeForKey(const QString& key) const;
    // The data keys whose changes are not recorded for undo; none by default.
    virtual QStringList nonUndobleStorageKeys() const { return {}; }
    // Writes one data value; by default as an element tagged with the key, in
    // the archive's standard form for the value.
    virtual void encodeDataObjectWithKeyEncoder(const pf::Object* value, const QString& key, VXXMLEncoder* encoder) const;
    // A new handle of the class on the entry (no lookup is done).
    virtual pf::Ref<VXSoupModelObject> handleWithSoupIDSoupKey(uint64_t soupID, const QString& soupKey) const;
};

// Raises the internal-inconsistency exception "<operation> must be defined
// by subclass".
[[noreturn]] void VXRaiseMustBeDefinedBySubclass(const char* operation);
