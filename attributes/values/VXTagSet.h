#pragma once
// The tags of a story element, bookmark or index record, in the order given.
// Order matters for equality; a tag may occur more than once. Immutable.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXTag.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

class VXXMLObjectBuilding;

class VXTagSet : public pf::Object, public VXDeepEquality, public VXXMLPooledObjectCoding {
public:
    explicit VXTagSet(pf::Ref<pf::Array> tags);
    static pf::Ref<VXTagSet> initWithTags(const pf::Array* tags);
    static pf::Ref<VXTagSet> tagSetWithTags(const pf::Array* tags) { return initWithTags(tags); }
    // No tags.
    static pf::Ref<VXTagSet> tagSet();

    // Every member is a VXTag.
    pf::Array* tags() const { return tags_.get(); }

    bool containsTag(const VXTag* tag) const;
    // At least one tag in both sets; an empty set intersects nothing.
    bool intersectsWithSet(const VXTagSet* other) const;
    // Without every occurrence of the tag when the set holds it, else with
    // the tag appended.
    pf::Ref<VXTagSet> tagSetByTogglingTag(const pf::Ref<VXTag>& tag) const;
    // The values joined by blanks; a null string for a set without tags.
    QString allTagsString() const;

    bool isEqualToTagSet(const VXTagSet* other) const;
    bool isEqual(const pf::Object* other) const override;   // exactly this class
    size_t hash() const override { return tags_->hash(); }
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    pf::Ref<pf::Object> copy() const override { return initWithTags(tags_.get()); }
    const char* className() const override { return "VXTagSet"; }
    QString description() const override { return allTagsString(); }

    // Archives keep one copy of equal sets among their pooled objects.
    static const QString& pooledObjectTag();      // "tag-set"
    static const QString& pooledObjectPrefix();   // "ts"
    // The reference to the pooled copy.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // One child "tag" per tag, in order.
    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // Reads a reference to the pooled copy.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // A new VXTagSetBuilder: the tags of the "tag" children.
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    static const VXXMLClass* xmlClass();

private:
    pf::Ref<pf::Array> tags_;
};
