/*
 * Implements an author of tracked changes that is archived once and referred to elsewhere. Name
 * and colour sit behind a mutex, and the comparing, describing and writing code reads them through
 * the locking getters. Writing is split in two: one method puts out a reference, the other the
 * pooled element itself. Reading builds a fresh author from that element and offers it to the
 * context in a per-thread slot, which may answer with an author it already has. The slot has to be
 * filled before a read starts, on the thread that does the reading.
 */
#include "structures/changes/VXChangeAuthor.h"

#include "structures/changes/VXChangeRecordXML.h"
#include "attributes/xml/VXXMLStringValues.h"
#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "attributes/values/VXXMLReading.h"
#include "foundation/xml/VXXMLScalarText.h"

#include "pf/String.h"

#include <typeinfo>

namespace {

const QString kChangeAuthorMarkupVisible = QStringLiteral("markup-visible");
const QString kChangeAuthorID = QStringLiteral("author-id");
const QString kChangeAuthorColor = QStringLiteral("color");
const QString kChangeAuthorName = QStringLiteral("name");

// A plain pointer that owns nothing, so whoever sets it must clear it before the context is
// destroyed.
thread_local VXChangeAuthorContext* changeAuthorContextOverride = nullptr;

} // namespace

VXChangeAuthor::VXChangeAuthor(const QString& name, VXAuthorColor* color, uint64_t authorID, bool markupVisible)
    : markupVisible_(markupVisible), authorID_(authorID), name_(name), color_(color)
{
}

QString VXChangeAuthor::name() const
{
    std::lock_guard lock(mutex_);
    return name_;
}

void VXChangeAuthor::setName(const QString& name)
{
    std::lock_guard lock(mutex_);
    name_ = name;
}

VXAuthorColor* VXChangeAuthor::color() const
{
    // Colours are shared instances that live for the whole run, so a plain
    // pointer stays valid after the lock is released.
    std::lock_guard lock(mutex_);
    return color_.get();
}

void VXChangeAuthor::setColor(VXAuthorColor* color)
{
    std::lock_guard lock(mutex_);
    color_ = color;
}

bool VXChangeAuthor::isEqualToChangeAuthor(const VXChangeAuthor* other) const
{
    // Each getter releases its author's mutex before the next one runs, so two locks are never
    // held together and two threads comparing the same pair in opposite order cannot deadlock.
    // Colours compare by address.
    return other && name() == other->name() && color() == other->color() && authorID_ == other->authorID_
           && markupVisible_ == other->markupVisible_;
}

bool VXChangeAuthor::isEqual(const pf::Object* other) const
{
    if (other == this)
        return true;
    return other && typeid(*other) == typeid(*this) && isEqualToChangeAuthor(static_cast<const VXChangeAuthor*>(other));
}

size_t VXChangeAuthor::hash() const
{
    // Equal authors have equal names, so hashing the name alone is enough. Renaming changes the
    // hash, so an author must keep its name while it is a key in a hashed container.
    return VXHashOfString(name());
}

QString VXChangeAuthor::description() const
{
    VXAuthorColor* c = color();
    return QStringLiteral("<VXChangeAuthor %1 #%2 %3%4>")
        .arg(name())
        .arg(authorID_)
        .arg(c ? c->vxxmlValue() : QStringLiteral("(no colour)"), markupVisible_ ? QString() : QStringLiteral(" hidden"));
}

void VXChangeAuthor::setContextOverride(VXChangeAuthorContext* context)
{
    changeAuthorContextOverride = context;
}

VXChangeAuthorContext* VXChangeAuthor::contextOverride()
{
    return changeAuthorContextOverride;
}

const QString& VXChangeAuthor::pooledObjectTag()
{
    static const QString tag = QStringLiteral("change-author");
    return tag;
}

const QString& VXChangeAuthor::pooledObjectPrefix()
{
    static const QString prefix = QStringLiteral("cnga");
    return prefix;
}

pf::Ref<VXXMLObjectBuilding> VXChangeAuthor::xmlBuilder()
{
    return VXXMLPooledObjectReferenceBuilder::builder();
}

pf::Ref<VXXMLObjectBuilding> VXChangeAuthor::pooledObjectXMLBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kChangeAuthorName, VXXMLNSStringBuilder::builder()}});
}

pf::Ref<pf::Object> VXChangeAuthor::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    const pf::Object* name = decoder->decodeObjectForKey(kChangeAuthorName);
    VXAuthorColor* color = VXAuthorColor::instanceWithXMLValue(VXXMLAttributeText(attributes, kChangeAuthorColor));
    // The number is stored as a 32-bit integer; validation renumbers anyway.
    const uint64_t authorID = uint64_t(int64_t(VXXMLIntValue(VXXMLAttributeText(attributes, kChangeAuthorID))));
    const bool markupVisible = vxxml_boolValue(VXXMLAttributeText(attributes, kChangeAuthorMarkupVisible));
    auto author = initWithNameColorAuthorIDMarkupVisible(name ? pf::stringValue(name) : QString(), color, authorID,
                                                         markupVisible);
    // On a match the fresh author is dropped with its colour, number and flag. If the list holds
    // "Ann" as number 1 and the element says "Ann", number 7, the caller gets number 1. A null
    // answer means the context has kept the fresh author, which is then returned below.
    if (VXChangeAuthorContext* context = changeAuthorContextOverride) {
        if (VXChangeAuthor* known = context->matchChangeAuthorAndRegisterInContext(author.get()))
            return pf::Ref<pf::Object>(known);
    }
    return author;
}

const VXXMLClass* VXChangeAuthor::xmlClass()
{
    static const VXXMLClass xmlClass{"VXChangeAuthor", &VXChangeAuthor::initWithVXXMLCoderAttributes,
                                     &VXChangeAuthor::xmlBuilder, &VXChangeAuthor::pooledObjectXMLBuilder,
                                     "change-author", "cnga"};
    return &xmlClass;
}

void VXChangeAuthor::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodePooledObjectReferenceForType(this, pooledObjectTag());
}

void VXChangeAuthor::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeBoolValue(kChangeAuthorMarkupVisible, markupVisible_);
    encoder->addAttributeIntValue(kChangeAuthorID, int64_t(authorID_));
    if (VXAuthorColor* c = color())
        encoder->addAttributeStringValue(kChangeAuthorColor, c->vxxmlValue());
    encoder->encodeStringWithTag(name(), kChangeAuthorName);
}
