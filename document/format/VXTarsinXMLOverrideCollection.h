#pragma once
// The overrides of one span, paragraph, list, section or page range of a
// text, or the attributes of one table cell, as one pooled object, so that
// equal sets are written once in the archive's pooled section and each use
// writes a short reference ("co-3").
//
// Reading turns a pooled collection element straight into an attribute
// dictionary under internal keys; the text reader merges it into the
// attributes it collects, so no collection object is made then.
//
// Each kind of collection names its class operations (the keys it takes, its
// name tables and value builders, its pooled tag and prefix) as statics; the
// base reaches them through the kind's VXOverrideCollectionClass.

#include "foundation/xml/VXXMLCoding.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLBuilderMap.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QStringList>

class VXXMLObjectBuilding;

// The class operations of one kind of collection.
struct VXOverrideCollectionClass {
    const char* className;
    QString (*pooledObjectTag)();
    QString (*pooledObjectPrefix)();
    // The keys the kind takes from an attribute dictionary, in order; none
    // for a kind that keeps the whole dictionary.
    const QStringList* (*allOverrides)();
    // Each of those keys with its place in that order; none without a list.
    const pf::Dictionary* (*overrideRanks)();
    // None where keys are their own XML names.
    const pf::Dictionary* (*internalToXMLMapping)();
    const pf::Dictionary* (*xmlToInternalMapping)();
    const VXXMLBuilderMap& (*attributeXMLBuilders)();
};

class VXTarsinXMLOverrideCollection : public pf::Object, public VXXMLPooledObjectCoding {
public:
    const pf::Dictionary* dict() const { return dict_.get(); }
    bool isEmpty() const { return isEmpty_; }
    const VXOverrideCollectionClass& collectionClass() const { return *class_; }

    // The same class, the same emptiness, and both empty or equal
    // dictionaries. Tab stops compare without their identification numbers,
    // so that paragraphs whose tabs differ only there share one collection.
    bool isEqual(const pf::Object* other) const override;
    // Over the keys only, so that it agrees with the tab-tolerant equality.
    size_t hash() const override;
    const char* className() const override { return class_->className; }

    // Writes only the collection's pooled reference, as character data.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // One child element per entry, named through the kind's name table.
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;

protected:
    // Key → its first place in the list (a number); none for no list.
    static pf::Ref<pf::Dictionary> overrideRanksOfKeys(const QStringList* keys);
    // Keeps the entries whose keys the kind takes (all of them for a kind
    // without a key list, which is never empty).
    VXTarsinXMLOverrideCollection(const VXOverrideCollectionClass& collectionClass, const pf::Dictionary* attributes);

private:
    const VXOverrideCollectionClass* class_;
    pf::Ref<pf::Dictionary> dict_;
    bool isEmpty_ = true;
};

// What each kind shares: its class record and its pooled reader, made from
// the kind's statics.
template <class Kind>
class VXTarsinXMLOverrideCollectionKind : public VXTarsinXMLOverrideCollection {
public:
    static pf::Ref<Kind> initWithAttributes(const pf::Dictionary* attributes) { return pf::make<Kind>(attributes); }

    static const VXOverrideCollectionClass& overrideCollectionClass()
    {
        static const VXOverrideCollectionClass description{
            Kind::kClassName,          &Kind::pooledObjectTag,        &Kind::pooledObjectPrefix,
            &Kind::allOverrides,       &overrideRanks,                &Kind::internalToXMLMapping,
            &Kind::xmlToInternalMapping, &Kind::attributeXMLBuilders,
        };
        return description;
    }

    static const pf::Dictionary* overrideRanks()
    {
        static const pf::Ref<pf::Dictionary> ranks = overrideRanksOfKeys(Kind::allOverrides());
        return ranks.get();
    }

    // Reads a pooled element of the kind into a plain dictionary under
    // internal keys. Made once and kept.
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();

protected:
    explicit VXTarsinXMLOverrideCollectionKind(const pf::Dictionary* attributes)
        : VXTarsinXMLOverrideCollection(overrideCollectionClass(), attributes)
    {
    }
};

// Every character key but the style, variation, text language, marker and
// the old language, which the text writes on the span itself.
class VXTarsinXMLCharacterOverrideCollection final
    : public VXTarsinXMLOverrideCollectionKind<VXTarsinXMLCharacterOverrideCollection> {
public:
    explicit VXTarsinXMLCharacterOverrideCollection(const pf::Dictionary* attributes) : VXTarsinXMLOverrideCollectionKind(attributes) {}
    static constexpr const char* kClassName = "VXTarsinXMLCharacterOverrideCollection";
    static QString pooledObjectTag() { return QStringLiteral("character-overrides"); }
    static QString pooledObjectPrefix() { return QStringLiteral("co"); }
    static const QStringList* allOverrides();
    static const pf::Dictionary* internalToXMLMapping();
    static const pf::Dictionary* xmlToInternalMapping();
    static const VXXMLBuilderMap& attributeXMLBuilders();
};

// Every paragraph key but the style and the direction; keys are their own
// XML names.
class VXTarsinXMLParagraphOverrideCollection final
    : public VXTarsinXMLOverrideCollectionKind<VXTarsinXMLParagraphOverrideCollection> {
public:
    explicit VXTarsinXMLParagraphOverrideCollection(const pf::Dictionary* attributes) : VXTarsinXMLOverrideCollectionKind(attributes) {}
    static constexpr const char* kClassName = "VXTarsinXMLParagraphOverrideCollection";
    static QString pooledObjectTag() { return QStringLiteral("paragraph-overrides"); }
    static QString pooledObjectPrefix() { return QStringLiteral("po"); }
    static const QStringList* allOverrides();
    static const pf::Dictionary* internalToXMLMapping() { return nullptr; }
    static const pf::Dictionary* xmlToInternalMapping() { return nullptr; }
    static const VXXMLBuilderMap& attributeXMLBuilders();
};

// The nine level overrides of a list.
class VXTarsinXMLListOverrideCollection final
    : public VXTarsinXMLOverrideCollectionKind<VXTarsinXMLListOverrideCollection> {
public:
    explicit VXTarsinXMLListOverrideCollection(const pf::Dictionary* attributes) : VXTarsinXMLOverrideCollectionKind(attributes) {}
    static constexpr const char* kClassName = "VXTarsinXMLListOverrideCollection";
    static QString pooledObjectTag() { return QStringLiteral("list-overrides"); }
    static QString pooledObjectPrefix() { return QStringLiteral("lo"); }
    static const QStringList* allOverrides();
    static const pf::Dictionary* internalToXMLMapping();
    static const pf::Dictionary* xmlToInternalMapping();
    static const VXXMLBuilderMap& attributeXMLBuilders();
};

// The eleven section overrides and the first line number; the style, column
// order, start rule and tag stand on the section element itself.
class VXTarsinXMLSectionOverrideCollection final
    : public VXTarsinXMLOverrideCollectionKind<VXTarsinXMLSectionOverrideCollection> {
public:
    explicit VXTarsinXMLSectionOverrideCollection(const pf::Dictionary* attributes) : VXTarsinXMLOverrideCollectionKind(attributes) {}
    static constexpr const char* kClassName = "VXTarsinXMLSectionOverrideCollection";
    static QString pooledObjectTag() { return QStringLiteral("section-overrides"); }
    static QString pooledObjectPrefix() { return QStringLiteral("so"); }
    static const QStringList* allOverrides();
    static const pf::Dictionary* internalToXMLMapping();
    static const pf::Dictionary* xmlToInternalMapping();
    static const VXXMLBuilderMap& attributeXMLBuilders();
};

// The 34 page overrides: the page-level ones and the ten fields of each
// family; not the style nor the three overrides of older documents.
class VXTarsinXMLPageOverrideCollection final
    : public VXTarsinXMLOverrideCollectionKind<VXTarsinXMLPageOverrideCollection> {
public:
    explicit VXTarsinXMLPageOverrideCollection(const pf::Dictionary* attributes) : VXTarsinXMLOverrideCollectionKind(attributes) {}
    static constexpr const char* kClassName = "VXTarsinXMLPageOverrideCollection";
    static QString pooledObjectTag() { return QStringLiteral("page-overrides"); }
    static QString pooledObjectPrefix() { return QStringLiteral("pgo"); }
    static const QStringList* allOverrides();
    static const pf::Dictionary* internalToXMLMapping();
    static const pf::Dictionary* xmlToInternalMapping();
    static const VXXMLBuilderMap& attributeXMLBuilders();
};

// The attributes of one table cell: the whole dictionary it is given.
class VXTarsinXMLTableCellAttributeCollection final
    : public VXTarsinXMLOverrideCollectionKind<VXTarsinXMLTableCellAttributeCollection> {
public:
    explicit VXTarsinXMLTableCellAttributeCollection(const pf::Dictionary* attributes) : VXTarsinXMLOverrideCollectionKind(attributes) {}
    static constexpr const char* kClassName = "VXTarsinXMLTableCellAttributeCollection";
    static QString pooledObjectTag() { return QStringLiteral("cell-attributes"); }
    static QString pooledObjectPrefix() { return QStringLiteral("ca"); }
    static const QStringList* allOverrides() { return nullptr; }
    static const pf::Dictionary* internalToXMLMapping();
    static const pf::Dictionary* xmlToInternalMapping();
    static const VXXMLBuilderMap& attributeXMLBuilders();
};

// Reads a pooled set as an immutable dictionary: every text run and table
// cell that names the set shares it as it is, where a mutable one would be
// copied by each.
class VXTarsinXMLPooledSetBuilder final : public VXXMLDictionaryBuilder {
public:
    VXTarsinXMLPooledSetBuilder(const VXXMLBuilderMap& elementBuilders, const pf::Dictionary* tagMappings)
        : VXXMLDictionaryBuilder(elementBuilders, tagMappings, nullptr)
    {
    }
    pf::Ref<pf::Object> makeObject(pf::Object* context) override
    {
        pf::Ref<pf::Object> read = VXXMLDictionaryBuilder::makeObject(context);
        auto* dictionary = pf::as<pf::MutableDictionary>(read);
        return dictionary ? pf::Ref<pf::Object>(dictionary->moveToDictionary()) : read;
    }
    const char* className() const override { return "VXTarsinXMLPooledSetBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXTarsinXMLPooledSetBuilder>(*this); }
};

template <class Kind>
pf::Ref<VXXMLObjectBuilding> VXTarsinXMLOverrideCollectionKind<Kind>::pooledObjectXMLBuilder()
{
    // A dictionary builder keeps what it reads: one per thread, as documents
    // may be read on two threads at once.
    thread_local const pf::Ref<VXXMLObjectBuilding> builder =
        pf::make<VXTarsinXMLPooledSetBuilder>(Kind::attributeXMLBuilders(), Kind::xmlToInternalMapping());
    return builder;
}
