/*
 * Keeps a list of tags that is never changed after construction; toggling answers a new set. In an
 * archive a set is pooled: the place that uses it holds a reference, and the tags are written once
 * as the pooled object. Reading mirrors this with two builders, one for the reference and one for
 * the pooled object.
 */
#include "attributes/values/VXTagSet.h"

#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"

#include <QStringList>

#include <typeinfo>

// A null array becomes an empty one, so tags_ is never null and the other methods use it without a
// test.
VXTagSet::VXTagSet(pf::Ref<pf::Array> tags) : tags_(tags ? std::move(tags) : pf::Array::create())
{
}

pf::Ref<VXTagSet> VXTagSet::initWithTags(const pf::Array* tags)
{
    // Makes an array of its own from the given one's objects, so the set doesn't hold on to the
    // caller's array.
    return pf::make<VXTagSet>(tags ? pf::Array::withVector(tags->objects()) : pf::Array::create());
}

pf::Ref<VXTagSet> VXTagSet::tagSet()
{
    return initWithTags(nullptr);
}

bool VXTagSet::containsTag(const VXTag* tag) const
{
    return tags_->containsObject(tag);
}

bool VXTagSet::intersectsWithSet(const VXTagSet* other) const
{
    if (!other)
        return false;
    // Walks the shorter list and searches the longer: with 2 tags against 50 there are at most 2
    // searches. Equal counts walk this set, and an empty set on either side gives false.
    const VXTagSet* walked = tags_->count() <= other->tags_->count() ? this : other;
    const VXTagSet* searched = walked == this ? other : this;
    for (const auto& tag : *walked->tags_) {
        if (searched->tags_->containsObject(tag.get()))
            return true;
    }
    return false;
}

pf::Ref<VXTagSet> VXTagSet::tagSetByTogglingTag(const pf::Ref<VXTag>& tag) const
{
    // Works on a copy, as this set must stay unchanged. Toggling b in {a, b} gives {a}, and
    // toggling it again gives a set with b back in it.
    auto toggled = tags_->mutableCopy();
    if (containsTag(tag.get()))
        toggled->removeObject(tag.get());
    else
        toggled->addObject(tag);
    return pf::make<VXTagSet>(pf::Array::withVector(toggled->objects()));
}

// Joined by single spaces without quoting, so the tags "a b" and "c" read "a b c" and can't be
// split again reliably. Entries that aren't a VXTag are left out.
QString VXTagSet::allTagsString() const
{
    if (tags_->isEmpty())
        return QString();
    QStringList values;
    for (const auto& tag : *tags_) {
        if (auto t = dynamic_cast<const VXTag*>(tag.get()))
            values << t->value();
    }
    return values.join(QLatin1Char(' '));
}

const QString& VXTagSet::pooledObjectTag()
{
    // Must stay the same text as the tag in xmlClass, as the prefix below must match its prefix
    // there: references are written with this one.
    static const QString tag = QStringLiteral("tag-set");
    return tag;
}

const QString& VXTagSet::pooledObjectPrefix()
{
    static const QString prefix = QStringLiteral("ts");
    return prefix;
}

// Writes only the reference; the tags themselves come from encodeAsPooledObjectWithVXXMLCoder.
void VXTagSet::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodePooledObjectReferenceForType(this, pooledObjectTag());
}

void VXTagSet::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The element name has to match the one VXTagSetBuilder collects, or the tags would not be
    // read back.
    for (const auto& tag : *tags_)
        encoder->encodeObjectWithTag(tag.get(), QStringLiteral("tag"));
}

namespace {

// The tags of the "tag" children, as a tag set (without tags when none were read).
class VXTagSetBuilder : public VXXMLNSArrayBuilder {
public:
    VXTagSetBuilder() : VXXMLNSArrayBuilder(VXTag::xmlBuilder(), QStringLiteral("tag")) {}
    pf::Ref<pf::Object> makeObject(pf::Object* context) override
    {
        auto tags = pf::dynamicCast<pf::Array>(VXXMLNSArrayBuilder::makeObject(context));
        return VXTagSet::tagSetWithTags(tags.get());
    }
    const char* className() const override { return "VXTagSetBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXTagSetBuilder>(*this); }
};

} // namespace

// Counterpart of encodeWithVXXMLCoder: where a set is used, a reference is read and not the tags.
pf::Ref<VXXMLObjectBuilding> VXTagSet::xmlBuilder()
{
    return VXXMLPooledObjectReferenceBuilder::builder();
}

pf::Ref<VXXMLObjectBuilding> VXTagSet::pooledObjectXMLBuilder()
{
    return pf::make<VXTagSetBuilder>();
}

const VXXMLClass* VXTagSet::xmlClass()
{
    // The decoding function is null because VXTagSetBuilder makes the set itself from the tags it
    // has read.
    static const VXXMLClass xmlClass{"VXTagSet", nullptr, &VXTagSet::xmlBuilder, &VXTagSet::pooledObjectXMLBuilder,
                                     "tag-set", "ts"};
    return &xmlClass;
}

bool VXTagSet::isEqualToTagSet(const VXTagSet* other) const
{
    return other && tags_->isEqual(other->tags_.get());
}

bool VXTagSet::isEqual(const pf::Object* other) const
{
    // As with VXTag, only the exact same class can be equal, which also makes the static_cast
    // valid.
    return other && typeid(*other) == typeid(*this) && isEqualToTagSet(static_cast<const VXTagSet*>(other));
}
