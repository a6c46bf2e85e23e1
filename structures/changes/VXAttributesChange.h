#pragma once
// The record of a tracked change of attributes: the characters, paragraph,
// list stretch, section or page range it stands on had `originalAttributes`
// before the first tracked change (rejecting restores them); `author` and
// `timeStamp` tell who changed them last, and when. Records are immutable
// values stored under "characterAttributesChange", "paragraphAttributesChange",
// "listAttributesChange", "sectionAttributesChange" and "pageAttributesChange".
//
// The five kinds differ only in what their class answers: which attributes
// they keep, their pooled tag and prefix, and the XML names and readers of
// those attributes. Each kind describes itself with one static Kind record;
// the base's own record answers nothing, and asking it raises the
// internal-inconsistency exception, as asking a kind that lacks an answer does.

#include "structures/changes/VXChangeAuthor.h"
#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"
#include "foundation/xml/VXXMLBuilderMap.h"

#include "pf/Dictionary.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXAttributesChange : public pf::Object, public VXXMLPooledObjectCoding, public VXDeepEquality {
public:
    // What one kind of record answers as a class. A missing answer raises
    // when asked; a missing conversion leaves archived attributes unchanged.
    struct Kind {
        const char* className;
        const char* pooledObjectTag;
        const char* pooledObjectPrefix;
        pf::Ref<pf::Dictionary> (*extractOriginalAttributes)(const pf::Dictionary* fullAttributes);
        const pf::Dictionary* (*internalToXMLMapping)();
        const pf::Dictionary* (*xmlToInternalMapping)();
        VXXMLBuilderMap (*attributeXMLBuilders)();
        pf::Ref<pf::Dictionary> (*convertArchivedAttributes)(const pf::Dictionary* attributes, uint64_t formatVersion);
        // Makes a record of the kind's class.
        pf::Ref<VXAttributesChange> (*make)(VXChangeAuthor* author, double timeStamp,
                                            const pf::Dictionary* originalAttributes);
        // The kind's class as archives know it.
        const VXXMLClass* (*xmlClass)();
    };
    // The record of the abstract base: every answer raises.
    static const Kind& abstractKind();

    // A record of the kind with the originals as given (copied).
    static pf::Ref<VXAttributesChange> initWithKindAuthorTimeStampOriginalAttributes(const Kind& kind,
                                                                                     VXChangeAuthor* author,
                                                                                     double timeStamp,
                                                                                     const pf::Dictionary* originals);
    // A record of the kind keeping what the kind takes of a character's
    // full attribute dictionary.
    static pf::Ref<VXAttributesChange> initWithKindAuthorTimeStampOriginalFullAttributes(
        const Kind& kind, VXChangeAuthor* author, double timeStamp, const pf::Dictionary* fullAttributes);

    const Kind& kind() const { return *kind_; }
    VXChangeAuthor* author() const { return author_.get(); }
    double timeStamp() const { return timeStamp_; }
    pf::Dictionary* originalAttributes() const { return originalAttributes_.get(); }

    // A record of the same kind by another author (or at another time) that
    // keeps the originals of this one.
    pf::Ref<VXAttributesChange> copyBySettingAuthorTimeStamp(VXChangeAuthor* author, double timeStamp) const;

    // The kind's answers.
    static pf::Ref<pf::Dictionary> extractOriginalAttributesForKind(const Kind& kind, const pf::Dictionary* full);
    static QString pooledObjectTagForKind(const Kind& kind);
    static QString pooledObjectPrefixForKind(const Kind& kind);
    static const pf::Dictionary* internalToXMLMappingForKind(const Kind& kind);
    static const pf::Dictionary* xmlToInternalMappingForKind(const Kind& kind);
    static VXXMLBuilderMap attributeXMLBuildersForKind(const Kind& kind);
    static pf::Ref<pf::Dictionary> convertArchivedAttributesForKind(const Kind& kind, const pf::Dictionary* attributes,
                                                                   uint64_t formatVersion);

    // Equal time stamps, equal authors (by value) and equal originals; for
    // isEqual also the same kind.
    bool isEqualToAttributesChange(const VXAttributesChange* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    // The same, with the originals compared deeply.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return kind_->className; }
    QString description() const override;

    // Archiving. In text the record is a reference to its pooled element,
    // which holds "author", "time-stamp" and the child "original-attributes"
    // under the kind's XML names.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilderForKind(const Kind& kind);
    // Reads a record of the kind from its decoded pooled element.
    static pf::Ref<pf::Object> initWithKindVXXMLCoderAttributes(const Kind& kind, VXXMLDecoder* decoder,
                                                                pf::Dictionary* attributes);
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;

protected:
    VXAttributesChange(const Kind& kind, pf::Ref<VXChangeAuthor> author, double timeStamp,
                       const pf::Dictionary* originalAttributes);

private:
    const Kind* kind_;
    pf::Ref<VXChangeAuthor> author_;
    double timeStamp_;
    pf::Ref<pf::Dictionary> originalAttributes_;
};

// The class operations of one kind D, which supplies `static const Kind& changeKind()`.
template <class D> class VXAttributesChangeOf : public VXAttributesChange {
public:
    static pf::Ref<D> initWithAuthorTimeStampOriginalAttributes(VXChangeAuthor* author, double timeStamp,
                                                                const pf::Dictionary* originals)
    {
        return pf::make<D>(pf::Ref<VXChangeAuthor>(author), timeStamp, originals);
    }
    static pf::Ref<D> initWithAuthorTimeStampOriginalFullAttributes(VXChangeAuthor* author, double timeStamp,
                                                                    const pf::Dictionary* fullAttributes)
    {
        return initWithAuthorTimeStampOriginalAttributes(
            author, timeStamp, extractOriginalAttributesForKind(D::changeKind(), fullAttributes).get());
    }
    static QString pooledObjectTag() { return pooledObjectTagForKind(D::changeKind()); }
    static QString pooledObjectPrefix() { return pooledObjectPrefixForKind(D::changeKind()); }
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder() { return pooledObjectXMLBuilderForKind(D::changeKind()); }
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
    {
        return initWithKindVXXMLCoderAttributes(D::changeKind(), decoder, attributes);
    }
    static const VXXMLClass* xmlClass()
    {
        static const VXXMLClass xmlClass{D::kClassName, &initWithVXXMLCoderAttributes, &VXAttributesChange::xmlBuilder,
                                         &pooledObjectXMLBuilder, D::kPooledObjectTag, D::kPooledObjectPrefix};
        return &xmlClass;
    }

protected:
    VXAttributesChangeOf(pf::Ref<VXChangeAuthor> author, double timeStamp, const pf::Dictionary* originals)
        : VXAttributesChange(D::changeKind(), std::move(author), timeStamp, originals)
    {
    }
    static pf::Ref<VXAttributesChange> make(VXChangeAuthor* author, double timeStamp, const pf::Dictionary* originals)
    {
        return initWithAuthorTimeStampOriginalAttributes(author, timeStamp, originals);
    }
};
