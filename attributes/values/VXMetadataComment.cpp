/*
 * Stores a comment in an archive in two parts: a reference where the comment is used, and a pooled
 * element that holds the text. Reading mirrors this with one builder for the reference and another
 * for the element. Equality and hash both rest on the text, so equal comments can share one pooled
 * copy.
 */
#include "attributes/values/VXMetadataComment.h"

#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/String.h"

#include <typeinfo>

bool VXMetadataComment::isEqual(const pf::Object* other) const
{
    // Comparing the dynamic types keeps equality symmetric: a subclass instance with the same text
    // is unequal from either side.
    return other && typeid(*other) == typeid(*this)
           && static_cast<const VXMetadataComment*>(other)->content_ == content_;
}

const QString& VXMetadataComment::pooledObjectTag()
{
    static const QString tag = QStringLiteral("metadata-comment");
    return tag;
}

const QString& VXMetadataComment::pooledObjectPrefix()
{
    static const QString prefix = QStringLiteral("mdc");
    return prefix;
}

pf::Ref<pf::Object> VXMetadataComment::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    const pf::Object* content = decoder->decodeObjectForKey(QStringLiteral("content"));
    // An absent child gives a null string, which QString compares as equal to an empty one.
    return initWithContent(content ? pf::stringValue(content) : QString());
}

pf::Ref<VXXMLObjectBuilding> VXMetadataComment::xmlBuilder()
{
    return VXXMLPooledObjectReferenceBuilder::builder();
}

pf::Ref<VXXMLObjectBuilding> VXMetadataComment::pooledObjectXMLBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{QStringLiteral("content"), VXXMLNSStringBuilder::builder()}});
}

const VXXMLClass* VXMetadataComment::xmlClass()
{
    // The tag and prefix are spelled out again here and must stay the same as pooledObjectTag()
    // and pooledObjectPrefix(), since encoding takes the tag from there.
    static const VXXMLClass xmlClass{"VXMetadataComment", &VXMetadataComment::initWithVXXMLCoderAttributes,
                                     &VXMetadataComment::xmlBuilder, &VXMetadataComment::pooledObjectXMLBuilder,
                                     "metadata-comment", "mdc"};
    return &xmlClass;
}

void VXMetadataComment::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodePooledObjectReferenceForType(this, pooledObjectTag());
}

void VXMetadataComment::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(content_, QStringLiteral("content"));
}

size_t VXMetadataComment::hash() const
{
    return VXHashOfString(content_);
}
