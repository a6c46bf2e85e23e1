#pragma once
// The overrides of one span, paragraph or list of a text as one pooled
// object, so that equal override sets are written once in the archive's
// pooled section and each use writes a short reference ("co-3").
//
// Reading turns a pooled collection element straight into an attribute
// dictionary under internal keys; the text reader merges it into the run's
// attributes, so no collection object is made then.

#include "VXXMLCoding.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QStringList>

class VXTarsinXMLOverrideCollection : public pf::Object, public VXXMLPooledObjectCoding {
public:
    const pf::Dictionary* dict() const { return dict_.get(); }
    bool isEmpty() const { return isEmpty_; }

    // The same class, and both empty or equal dictionaries. Tab stops compare
    // without their identification numbers, so that paragraphs whose tabs
    // differ only there share one collection.
    bool isEqual(const pf::Object* other) const override;
    // Over the keys only, so that it agrees with the tab-tolerant equality.
    size_t hash() const override;

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;

    // The keys a collection takes from an attribute dictionary, in order.
    virtual const QStringList& allOverrides() const = 0;
    // None where keys are their own XML names.
    virtual const pf::Dictionary* internalToXMLMapping() const = 0;
    virtual QString pooledObjectTag() const = 0;

protected:
    // Keeps the entries of the attributes whose keys the class takes.
    void takeOverrides(const pf::Dictionary* attributes);

private:
    pf::Ref<pf::Dictionary> dict_;
    bool isEmpty_ = true;
};

class VXTarsinXMLCharacterOverrideCollection : public VXTarsinXMLOverrideCollection {
public:
    static inline const QString kPooledObjectTag = QStringLiteral("character-overrides");
    static inline const QString kPooledObjectPrefix = QStringLiteral("co");
    explicit VXTarsinXMLCharacterOverrideCollection(const pf::Dictionary* attributes) { takeOverrides(attributes); }
    const QStringList& allOverrides() const override;
    const pf::Dictionary* internalToXMLMapping() const override;
    QString pooledObjectTag() const override { return kPooledObjectTag; }
    const char* className() const override { return "VXTarsinXMLCharacterOverrideCollection"; }
};

class VXTarsinXMLParagraphOverrideCollection : public VXTarsinXMLOverrideCollection {
public:
    static inline const QString kPooledObjectTag = QStringLiteral("paragraph-overrides");
    static inline const QString kPooledObjectPrefix = QStringLiteral("po");
    explicit VXTarsinXMLParagraphOverrideCollection(const pf::Dictionary* attributes) { takeOverrides(attributes); }
    const QStringList& allOverrides() const override;
    const pf::Dictionary* internalToXMLMapping() const override { return nullptr; }
    QString pooledObjectTag() const override { return kPooledObjectTag; }
    const char* className() const override { return "VXTarsinXMLParagraphOverrideCollection"; }
};

class VXTarsinXMLListOverrideCollection : public VXTarsinXMLOverrideCollection {
public:
    static inline const QString kPooledObjectTag = QStringLiteral("list-overrides");
    static inline const QString kPooledObjectPrefix = QStringLiteral("lo");
    explicit VXTarsinXMLListOverrideCollection(const pf::Dictionary* attributes) { takeOverrides(attributes); }
    const QStringList& allOverrides() const override;
    const pf::Dictionary* internalToXMLMapping() const override;
    QString pooledObjectTag() const override { return kPooledObjectTag; }
    const char* className() const override { return "VXTarsinXMLListOverrideCollection"; }
};
