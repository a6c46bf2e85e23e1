/*
 * Implements comments as values identified by a number, and writes and reads them as pooled
 * objects. The commented text refers to a comment by its pool reference, while the pooled element
 * carries the author's reference, the time stamp and the words. On reading, the pooled builder
 * lets the document format's text decoder take the element's children and joins the result with
 * the attributes at the end. The number is not written, so a comment that is read takes a new one
 * from the counter.
 */
#include "structures/objects/VXAnnotation.h"

#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"

#include "pf/String.h"

#include <limits>

namespace {
const QString kAnnotationAuthorAttribute = QStringLiteral("author");
const QString kAnnotationTimeStampAttribute = QStringLiteral("time-stamp");

std::mutex annotationIDMutex;
// The last number given out, so the first comment gets 1. Change it only under the mutex above.
uint64_t annotationIDCounter = 0;

// Reads a pooled comment: the element's attributes, and its content with
// the text decoder, which owns the element's children.
class VXAnnotationPooledBuilder : public VXXMLObjectBuilding {
public:
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override
    {
        // Made at the first comment read, so that registering the builder
        // does not need the document format yet.
        if (!text_)
            text_ = VXDocumentFormat::shared().textDecoderWithFlags(VXStringCodingParagraphsAndLists | VXStringCodingNoStyles
                                                                    | VXStringCodingTerminateWithEOT);
        // Kept until makeObject, since the author and the time stamp are used only when the text
        // is complete.
        attributes_ = pf::Ref<pf::Dictionary>(attributes);
        text_->attachToParserAttributes(parser, attributes);
    }
    // Called after attachToParserAttributes. Without it there is no content, author or time stamp,
    // and the result is an empty comment with time stamp 0.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override
    {
        auto content = text_ ? pf::dynamicCast<pf::AttributedString>(text_->makeObject(context)) : nullptr;
        auto attribute = [this](const QString& name) {
            return attributes_ ? pf::stringValue(attributes_->objectForKey(name)) : QString();
        };
        pf::Ref<VXChangeAuthor> author;
        const QString reference = attribute(kAnnotationAuthorAttribute);
        // The author is looked up in the archive's pool. Without an archive or a reference the
        // comment is still made, with no author.
        if (auto* archive = VXXMLBuildingContext(context); archive && !reference.isEmpty())
            author = pf::Ref<VXChangeAuthor>(pf::as<VXChangeAuthor>(archive->getPooledObjectForReference(reference)));
        const double timeStamp = attribute(kAnnotationTimeStampAttribute).toDouble();
        attributes_ = nullptr;
        return VXAnnotation::initWithAuthorTimeStampContent(author, timeStamp, content.get());
    }
    // The text decoder is the parser's delegate inside the element.
    bool parserDidStartElementAttributes(VXXMLParser*, const QString&, pf::Dictionary*) override { return true; }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    const char* className() const override { return "VXAnnotationPooledBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXAnnotationPooledBuilder>(); }

private:
    pf::Ref<VXXMLObjectBuilding> text_;
    pf::Ref<pf::Dictionary> attributes_;
};
}

VXAnnotation::VXAnnotation(const pf::Ref<VXChangeAuthor>& author, double timeStamp, const pf::AttributedString* content,
                           uint64_t annotationID)
    : author_(author), timeStamp_(timeStamp),
      content_(content ? pf::dynamicCast<pf::AttributedString>(content->copy()) : pf::AttributedString::create()),
      annotationID_(annotationID)
{
    // A given number is kept. annotationBySettingContent depends on this to make an edited comment
    // that still counts as the same one.
    if (annotationID_ != 0)
        return;
    // Passes over 0, which stands for "take a new one", and the largest value. When the counter
    // reaches the largest value, the next step wraps to 0 and the one after gives 1, which is
    // accepted.
    do
        annotationID_ = generateUniqueElementID();
    while (annotationID_ == 0 || annotationID_ == std::numeric_limits<uint64_t>::max());
}

uint64_t VXAnnotation::generateUniqueElementID()
{
    std::lock_guard<std::mutex> lock(annotationIDMutex);
    return ++annotationIDCounter;
}

QString VXAnnotation::annotationIDString() const
{
    return QString::number(annotationID_);
}

// The result equals this comment under isEqual in spite of its new words, so code that stores
// values by equality must drop the old one first.
pf::Ref<VXAnnotation> VXAnnotation::annotationBySettingContent(const pf::AttributedString* content) const
{
    return initWithAuthorTimeStampContentAnnotationID(author_, timeStamp_, content, annotationID_);
}

int VXAnnotation::compareToAnnotation(const VXAnnotation* other) const
{
    // Compared rather than subtracted, because the difference of two unsigned 64-bit numbers does
    // not fit an int. Numbers 3 and 5 give -1.
    return annotationID_ < other->annotationID_ ? -1 : annotationID_ > other->annotationID_ ? 1 : 0;
}

bool VXAnnotation::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXAnnotation*>(other);
    return o && o->annotationID_ == annotationID_;
}

const QString& VXAnnotation::pooledObjectTag()
{
    static const QString tag = QStringLiteral("annotation");
    return tag;
}

const QString& VXAnnotation::pooledObjectPrefix()
{
    static const QString prefix = QStringLiteral("an");
    return prefix;
}

void VXAnnotation::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodePooledObjectReferenceForType(this, pooledObjectTag());
}

void VXAnnotation::encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    if (author_)
        encoder->addAttributeStringValue(kAnnotationAuthorAttribute,
                                         encoder->getPooledObjectReferenceForType(author_.get(), VXChangeAuthor::pooledObjectTag()));
    encoder->addAttributeDoubleValue(kAnnotationTimeStampAttribute, timeStamp_);
    // The reader uses these flags and VXStringCodingTerminateWithEOT besides. Change both places
    // together, or the text is read by other rules than it was written.
    VXDocumentFormat::shared().encodeText(content_.get(), encoder,
                                          VXStringCodingParagraphsAndLists | VXStringCodingNoStyles);
}

pf::Ref<VXXMLObjectBuilding> VXAnnotation::xmlBuilder()
{
    return VXXMLPooledObjectReferenceBuilder::create();
}

pf::Ref<VXXMLObjectBuilding> VXAnnotation::pooledObjectXMLBuilder()
{
    return pf::make<VXAnnotationPooledBuilder>();
}

const VXXMLClass* VXAnnotation::xmlClass()
{
    // The tag and prefix repeat pooledObjectTag and pooledObjectPrefix and must stay equal to
    // them.
    static const VXXMLClass c{"VXAnnotation", nullptr, &xmlBuilder, &pooledObjectXMLBuilder, "annotation", "an"};
    return &c;
}
