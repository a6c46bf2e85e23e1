/*
 * Holds a page's background picture with its placement and opacity, and moves it to and from XML.
 * A change of placement or opacity makes a new object that shares the image data. An object with
 * neither name nor data writes nothing, and reading such an element gives back the one shared null
 * image. Nameless images are equal only to themselves, so that shared instance matters when
 * comparing.
 */
#include "attributes/styles/page/VXPageBackgroundImage.h"

#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Number.h"
#include "pf/String.h"

namespace {
// Writing, reading and the builder all use these tags, so a changed spelling would cut off values
// already saved.
const QString kImageName = QStringLiteral("image-name");
const QString kImageData = QStringLiteral("image-data");
const QString kPositioning = QStringLiteral("positioning");
const QString kPageBackgroundImageAlpha = QStringLiteral("alpha");
}

VXPageBackgroundImage::VXPageBackgroundImage(const QString& imageName, pf::Ref<VXImageData> imageData,
                                             VXBackgroundImagePositioning* positioning, double alpha)
    : imageName_(imageName), imageData_(std::move(imageData)), positioning_(positioning), alpha_(alpha)
{
}

VXPageBackgroundImage* VXPageBackgroundImage::nullImage()
{
    // Built on first use and kept for the life of the program; callers get a pointer without
    // ownership. QString() is a null string, so hasName() is false here.
    static const pf::Ref<VXPageBackgroundImage> shared = pf::make<VXPageBackgroundImage>(QString(), nullptr, nullptr, 0.0);
    return shared.get();
}

pf::Ref<VXPageBackgroundImage> VXPageBackgroundImage::imageBySettingPositioning(VXBackgroundImagePositioning* positioning) const
{
    // Applied to the null image this makes a separate nameless object, which no longer equals
    // nullImage().
    return pf::make<VXPageBackgroundImage>(imageName_, imageData_, positioning, alpha_);
}

pf::Ref<VXPageBackgroundImage> VXPageBackgroundImage::imageBySettingAlpha(double alpha) const
{
    return pf::make<VXPageBackgroundImage>(imageName_, imageData_, positioning_.get(), alpha);
}

bool VXPageBackgroundImage::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    // The identity test must come first: it is what makes the null image equal to itself, since
    // the test below refuses images without a name.
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXPageBackgroundImage*>(other);
    return o && o->positioning_ == positioning_ && o->alpha_ == alpha_ && hasName() && o->hasName()
           && o->imageName_ == imageName_ && VXObjectsOrNilsDeeplyEqual(imageData_.get(), o->imageData_.get(), ignoreStyleIDs);
}

size_t VXPageBackgroundImage::hash() const
{
    // Equal but distinct images have the same name, so the name alone is enough; images differing
    // in data, positioning or alpha merely collide.
    return qHash(imageName_);
}

// An image is written when it has a name or bytes: bytes without a name are
// the user's image all the same, and must not vanish on saving.
void VXPageBackgroundImage::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    if (!hasName() && !imageData_)
        return;
    // The tag is left out for a null name, so that reading restores a null name too. An empty but
    // non-null name still counts as a name and is written.
    if (hasName())
        encoder->encodeStringWithTag(imageName_, kImageName);
    encoder->encodeObjectWithTag(imageData_.get(), kImageData);
    encoder->encodeObjectWithTag(positioning_.get(), kPositioning);
    encoder->encodeFloatWithTag(alpha_, kPageBackgroundImageAlpha);
}

pf::Ref<pf::Object> VXPageBackgroundImage::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto* name = pf::as<pf::String>(decoder->decodeObjectForKey(kImageName));
    auto* data = pf::as<VXImageData>(decoder->decodeObjectForKey(kImageData));
    // Either part is enough to make an image, matching the condition for writing one.
    if (!name && !data)
        return pf::Ref<pf::Object>(nullImage());
    // An element without an alpha is read as fully opaque. Testing for presence keeps a stored 0
    // distinct from a missing value.
    const double alpha = decoder->containsValueForKey(kPageBackgroundImageAlpha) ? decoder->decodeFloatForKey(kPageBackgroundImageAlpha) : 1.0;
    return pf::make<VXPageBackgroundImage>(name ? name->value() : QString(), pf::Ref<VXImageData>(data),
                                           pf::as<VXBackgroundImagePositioning>(decoder->decodeObjectForKey(kPositioning)),
                                           alpha);
}

const VXXMLClass* VXPageBackgroundImage::xmlClass()
{
    static const VXXMLClass c{"VXPageBackgroundImage", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXPageBackgroundImage::xmlBuilder()
{
    // Each tag that is written and read back needs its builder here.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kImageName, VXXMLStringBuilder()},
                     {kImageData, VXImageData::xmlBuilder()},
                     {kPositioning, VXXMLBuilderFor<VXBackgroundImagePositioning>()},
                     {kPageBackgroundImageAlpha, VXXMLNumberBuilder()}});
}
