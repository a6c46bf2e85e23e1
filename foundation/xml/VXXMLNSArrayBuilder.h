/*
 * One template holds the whole reading logic, and the two classes below it only fix the collection
 * type and add factories. A read goes from attachToParserAttributes, which resets the members,
 * through a start and end callback for each child, to makeObject, which gives the collection away.
 * The element builder and the tag stay the same between reads; only the members change.
 */
#pragma once
// Builders that collect the objects of an element's children of one name
// into an array or a set. A member that reads as none stops the read.

#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Array.h"
#include "pf/Set.h"

#include <utility>

// What the array and set builders share: `Collection` is the growable
// collection they fill (it has create() and addObject()).
template <class Collection>
class VXXMLMemberCollectingBuilder : public VXXMLObjectBuilding {
public:
    VXXMLMemberCollectingBuilder(const pf::Ref<VXXMLObjectBuilding>& elementBuilder, const QString& elementTag)
        : elementBuilder_(elementBuilder), elementTag_(elementTag)
    {
    }
    // A copy is made as this builder was and has read nothing.
    VXXMLMemberCollectingBuilder(const VXXMLMemberCollectingBuilder& other)
        : VXXMLObjectBuilding(other), elementBuilder_(other.elementBuilder_), elementTag_(other.elementTag_)
    {
    }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*) override
    {
        // A stopped read may have left members behind; they must not turn up in this element's
        // collection.
        members_ = nullptr;
        parser->setDelegate(this);
    }
    // The collected members (a growable collection), or a new empty one.
    pf::Ref<pf::Object> makeObject(pf::Object*) override
    {
        // Taking the collection out of the field makes the next read start a new one instead of
        // growing the one the caller now holds.
        pf::Ref<Collection> members = std::exchange(members_, nullptr);
        return members ? members : Collection::create();
    }
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override
    {
        // The end callback finds its reader in the same way, because the object must come from the
        // reader attached here.
        if (name == elementTag_ && elementBuilder_)
            childReader(elementBuilder_.get())->attachToParserAttributes(parser, attributes);
        return true;
    }
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override
    {
        // Children of other names are passed over without stopping the read. With the tag "item",
        // the children item, note, item add two objects, if both items read as one.
        if (name != elementTag_ || !elementBuilder_)
            return true;
        pf::Ref<pf::Object> member = childReader(elementBuilder_.get())->makeObject(parser->context());
        if (!member)
            return false;   // a collection cannot hold nothing: the read stops
        // Made at the first member, so null here means that nothing has been collected yet.
        if (!members_)
            members_ = Collection::create();
        members_->addObject(member);
        return true;
    }
    // Text between the members, such as indentation, is accepted and ignored.
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }

private:
    // May be null: matching children are then ignored and the result is empty.
    pf::Ref<VXXMLObjectBuilding> elementBuilder_;
    QString elementTag_;
    pf::Ref<Collection> members_;
};

// Keeps the members in document order, as each is added when its element ends.
class VXXMLNSArrayBuilder : public VXXMLMemberCollectingBuilder<pf::MutableArray> {
public:
    using VXXMLMemberCollectingBuilder::VXXMLMemberCollectingBuilder;
    static pf::Ref<VXXMLNSArrayBuilder> initWithElementBuilderElementTag(const pf::Ref<VXXMLObjectBuilding>& elementBuilder,
                                                                         const QString& elementTag)
    {
        return pf::make<VXXMLNSArrayBuilder>(elementBuilder, elementTag);
    }
    static pf::Ref<VXXMLNSArrayBuilder> builderWithElementBuilderElementTag(const pf::Ref<VXXMLObjectBuilding>& elementBuilder,
                                                                            const QString& elementTag)
    {
        return initWithElementBuilderElementTag(elementBuilder, elementTag);
    }
    static pf::Ref<VXXMLNSArrayBuilder> builderWithElementBuilder(const pf::Ref<VXXMLObjectBuilding>& elementBuilder)
    {
        // Without a tag from the caller, the members are expected under the generic one.
        return initWithElementBuilderElementTag(elementBuilder, VXGenericArrayAlementTag);
    }
    const char* className() const override { return "VXXMLNSArrayBuilder"; }
    // Copying goes through the base's copy constructor, which leaves the members out; sharing them
    // would let two reads fill one collection.
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLNSArrayBuilder>(*this); }
};

// Differs from the array builder only in the collection filled; a member that reads as none stops
// this read too.
class VXXMLNSSetBuilder : public VXXMLMemberCollectingBuilder<pf::MutableSet> {
public:
    using VXXMLMemberCollectingBuilder::VXXMLMemberCollectingBuilder;
    static pf::Ref<VXXMLNSSetBuilder> initWithElementBuilderElementTag(const pf::Ref<VXXMLObjectBuilding>& elementBuilder,
                                                                       const QString& elementTag)
    {
        return pf::make<VXXMLNSSetBuilder>(elementBuilder, elementTag);
    }
    static pf::Ref<VXXMLNSSetBuilder> builderWithElementBuilderElementTag(const pf::Ref<VXXMLObjectBuilding>& elementBuilder,
                                                                          const QString& elementTag)
    {
        return initWithElementBuilderElementTag(elementBuilder, elementTag);
    }
    static pf::Ref<VXXMLNSSetBuilder> builderWithElementBuilder(const pf::Ref<VXXMLObjectBuilding>& elementBuilder)
    {
        // The same default tag as for arrays, so both kinds use one element name for their
        // members.
        return initWithElementBuilderElementTag(elementBuilder, VXGenericArrayAlementTag);
    }
    const char* className() const override { return "VXXMLNSSetBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXXMLNSSetBuilder>(*this); }
};
