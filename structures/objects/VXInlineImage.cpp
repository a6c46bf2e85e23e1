/*
 * Builds, copies, compares and stores images that sit in a frame, with equations as images of a
 * special kind of data. State is split in two: the base class holds the frame values, this class
 * the image values, and factories, copies and readers join them through one creation function.
 * Methods that return a changed image work on a copy and leave the receiver as it was. The XML
 * writer, builder map and XML reader share one set of tags and must change together. The binary
 * reader stands apart and depends on the exact sequence of its reads. The renderer is made on
 * demand and takes no part in copying, comparison or storage.
 */
#include "structures/objects/VXInlineImage.h"

#include "foundation/records/VXGeometryFunctions.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/objects/VXObjectPasteboard.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/ArchiveDecoder.h"
#include "pf/String.h"

#include <algorithm>

namespace {
// Element and attribute names of the stored form. Each tag is used in three places:
// encodeWithVXXMLCoder, builderDictionary and initWithVXXMLCoderAttributes. A new tag has to be
// added to all three to survive saving and loading.
const QString kInlineImageTargetIDAttribute = QStringLiteral("target-id");
const QString kInlineImageDataTag = QStringLiteral("image-data");
const QString kInlineImageFittingTag = QStringLiteral("fitting-type");
const QString kInlineImageScaleXTag = QStringLiteral("scale-x");
const QString kInlineImageScaleYTag = QStringLiteral("scale-y");
const QString kInlineImageOffsetXTag = QStringLiteral("offset-x");
const QString kInlineImageOffsetYTag = QStringLiteral("offset-y");
const QString kInlineImageConstrainTag = QStringLiteral("constrain-proportions");
const QString kInlineImageTitleTag = QStringLiteral("image-title");
const QString kInlineImagePasteboardKey = QStringLiteral("image");
}

VXInlineImage::VXInlineImage(const ImageValues& image, const Values& frame, uint64_t runtimeID)
    : VXGraphicObject(frame, runtimeID), image_(image)
{
}

// Shared starting point for inserted pictures, equations and, with a different fill type, images
// from old binary documents, so a change here reaches all three. Line width and colours are filled
// in even though stroke type 0 and fill type 0 show neither line nor fill.
VXGraphicObject::Values VXInlineImage::defaultFrameValues(pf::Size frameSize, double verticalPosition)
{
    Values v;
    v.frameSize = frameSize;
    v.frameStrokeType = pf::Ref<VXStrokeType>(VXStrokeType::strokeTypeWithValue(0));
    v.frameLineWidth = 1.0;
    v.frameCornerRadius = 0;
    v.frameLineColor = pf::Ref<VXColor>(VXColor::blackColor());
    v.fillType = pf::Ref<VXFillType>(VXFillType::fillTypeWithValue(0));
    v.fillColor = pf::Ref<VXColor>(VXColor::whiteColor());
    v.adjustLineToFit = true;
    v.verticalPosition = verticalPosition;
    v.wrapAroundType = pf::Ref<VXWrapAroundType>(VXWrapAroundType::wrapAroundTypeWithValue(0));
    v.wrapAroundExtraSpace = 1.0;
    v.alpha = 1.0;
    return v;
}

pf::Ref<VXInlineImage> VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
    const pf::Ref<VXImageData>& imageData, pf::Size frameSize, double verticalPosition)
{
    ImageValues image;
    image.imageData = imageData;
    image.fittingType = pf::Ref<VXImageFittingType>(VXImageFittingType::imageFittingTypeWithValue(0));
    // Image data may be null here; the title is then null too, and imageSize falls back to the
    // placeholder.
    image.imageTitle = imageData ? imageData->originalFileName() : QString();
    return initWithImageValuesFrameValuesRuntimeID(image, defaultFrameValues(frameSize, verticalPosition), 0);
}

// The baseline offset is stored negated as the vertical position: an offset of 3.5 gives -3.5,
// which lowers the frame so that the equation's baseline meets that of the text.
pf::Ref<VXInlineImage> VXInlineImage::initEquationWithPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(
    const QByteArray& pdfData, uint64_t formatVersion, pf::Size imageSize, const QString& equationString,
    double fontSize, double baseline)
{
    ImageValues image;
    image.imageData = VXImageData::initWithEquationWithPDFDataFormatVersionEquationStringFontSize(
        pdfData, formatVersion, equationString, fontSize);
    image.fittingType = pf::Ref<VXImageFittingType>(VXImageFittingType::imageFittingTypeWithValue(0));
    // An equation has no file name to show. The empty title is left out when writing and comes
    // back as null, which the comparison treats as the same.
    image.imageTitle = QStringLiteral("");
    return initWithImageValuesFrameValuesRuntimeID(image, defaultFrameValues(imageSize, -baseline), 0);
}

// Reads the object with the same XML builder that documents use. The checked cast gives none if
// the pasteboard holds an object of another class.
pf::Ref<VXInlineImage> VXInlineImage::initWithPasteboard(const VXImagePasteboardReading* pasteboard)
{
    return pf::dynamicCast<VXInlineImage>(
        VXUnarchivedPasteboardObject(pasteboard, VXTarsinImagePasteboardType, kInlineImagePasteboardKey, xmlBuilder()));
}

pf::Size VXInlineImage::imageSize() const
{
    return image_.imageData ? image_.imageData->image()->size() : VXMissingImage::missingImage()->size();
}

// A const method that fills a mutable member: the first call creates the renderer from the decoded
// image or the placeholder, later calls return the same one. The pointer belongs to this object,
// so callers must not keep it longer than the image.
VXImageRenderer* VXInlineImage::imageRenderer() const
{
    if (!imageRenderer_) {
        pf::Ref<VXImage> image = image_.imageData ? image_.imageData->image()
                                                  : pf::Ref<VXImage>(VXMissingImage::missingImage());
        imageRenderer_ = VXImageRenderer::initWithImage(image.get());
    }
    return imageRenderer_.get();
}

// Works on a duplicate, so the receiver keeps its old equation. Data, vertical position and frame
// size are set together because they describe one typeset result; the position is negated just as
// for a new equation.
pf::Ref<VXInlineImage>
VXInlineImage::inlineImageBySettingEquationPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(
    const QByteArray& pdfData, uint64_t formatVersion, pf::Size imageSize, const QString& equationString,
    double fontSize, double baseline) const
{
    auto result = pf::dynamicCast<VXInlineImage>(duplicate());
    result->setImageData(VXImageData::initWithEquationWithPDFDataFormatVersionEquationStringFontSize(
                             pdfData, formatVersion, equationString, fontSize)
                             .get());
    result->setVerticalPosition(-baseline);
    result->setFrameSize(imageSize);
    return result;
}

// The decision to resize and the old frame come from the receiver, the new natural size from the
// result.
pf::Ref<VXInlineImage> VXInlineImage::inlineImageByReplacingImageDataAndAdjustingLimitingSize(
    const pf::Ref<VXImageData>& imageData, pf::Size limitingSize) const
{
    auto result = pf::dynamicCast<VXInlineImage>(duplicate());
    result->setImageData(imageData.get());
    // Only a scaling image is resized. For an old frame of 200 by 100 the side is 200, so the new
    // image is limited to 200 by 200 and a tall picture is not held to the old height of 100. The
    // caller's limit comes second and can reduce the size further.
    if (fittingValue() == 0) {
        const double side = std::max(frameSize().width, frameSize().height);
        // Has to follow setImageData, since imageSize would otherwise report the old image's size.
        pf::Size size = result->imageSize();
        size = VXLimitSize(size, {side, side});
        size = VXLimitSize(size, limitingSize);
        result->setFrameSize(size);
    }
    return result;
}

// Uses copyGraphicObject and not duplicate, because the result stands for the same object and must
// keep its runtime identifier.
pf::Ref<VXInlineImage> VXInlineImage::indlineImageWithNewXRefTargetID(const QString& targetID) const
{
    auto result = pf::dynamicCast<VXInlineImage>(copyGraphicObject());
    result->setXRefTargetID(targetID);
    return result;
}

// Changes this object in place. The fitting type and the proportions flag are left alone, so a
// cropping image still crops, now with a frame that matches the whole image.
void VXInlineImage::resetPositioning()
{
    setFrameSize(imageSize());
    image_.scaling = {1.0, 1.0};
    image_.offsetFromOrigin = {0, 0};
}

// Hands title and target identifier to the shared filter function. The last parameter is unnamed
// because the result does not depend on it.
bool VXInlineImage::evaluateTextFilterTagFilterMarkerFilterMarker(const QString& filter, const VXTagSet* tagFilter,
                                                                  const pf::Set* markerFilter, const pf::Object*) const
{
    return VXEvaluateFilter(filter, tagFilter, markerFilter, image_.imageTitle, image_.xRefTargetID, QString(), nullptr,
                            nullptr);
}

// Passes on the runtime identifier, where the other factories give 0. The image values are copied
// as a struct, so both objects refer to the same image data.
pf::Ref<VXGraphicObject> VXInlineImage::copyGraphicObject() const
{
    // The renderer belongs to this object and is made again by the copy.
    return initWithImageValuesFrameValuesRuntimeID(image_, graphicObjectValues(), runtimeID());
}

// The frame values are compared first, by the base class. The static_cast further down relies on
// that call having turned away null and objects of other classes, so the order must stay.
bool VXInlineImage::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (!VXGraphicObject::isDeeplyEqualIgnoreStyleIDs(other, ignoreStyleIDs))
        return false;
    if (other == this)
        return true;
    const ImageValues& o = static_cast<const VXInlineImage*>(other)->image_;
    // Deeply equal image data hold the same bytes, so their decoded sizes
    // agree as well; the bytes are not decoded for the comparison.
    auto sameText = [](const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; };
    // An empty title is not written, so a file cannot tell it from none.
    auto sameTitle = [](const QString& a, const QString& b) { return a == b; };
    // The target identifier is compared strictly, since the writer stores an empty one and omits a
    // null one, so the two differ in a file. Titles use the loose comparison: null and "" count as
    // equal. Scale and offset must match by value.
    return VXObjectsOrNilsDeeplyEqual(image_.imageData.get(), o.imageData.get(), ignoreStyleIDs)
           && image_.fittingType == o.fittingType && image_.scaling == o.scaling
           && image_.offsetFromOrigin == o.offsetFromOrigin && image_.constrainProportions == o.constrainProportions
           && sameText(image_.xRefTargetID, o.xRefTargetID) && sameTitle(image_.imageTitle, o.imageTitle);
}

// The target identifier is an attribute of the element itself, so it is added before the base
// class and the tagged children are written.
void VXInlineImage::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    if (!image_.xRefTargetID.isNull())
        encoder->addAttributeStringValue(kInlineImageTargetIDAttribute, image_.xRefTargetID);
    VXGraphicObject::encodeWithVXXMLCoder(encoder);
    // Missing data or a missing fitting type is left out and reads back as none; fittingValue then
    // reports 0, which is scale.
    if (image_.imageData)
        encoder->encodeObjectWithTag(image_.imageData.get(), kInlineImageDataTag);
    if (image_.fittingType)
        encoder->encodeObjectWithTag(image_.fittingType.get(), kInlineImageFittingTag);
    // Written without a condition, defaults included, so the reader can fetch these five values
    // without checking for their presence.
    encoder->encodeFloatWithTag(image_.scaling.width, kInlineImageScaleXTag);
    encoder->encodeFloatWithTag(image_.scaling.height, kInlineImageScaleYTag);
    encoder->encodeFloatWithTag(image_.offsetFromOrigin.x, kInlineImageOffsetXTag);
    encoder->encodeFloatWithTag(image_.offsetFromOrigin.y, kInlineImageOffsetYTag);
    encoder->encodeBoolWithTag(image_.constrainProportions, kInlineImageConstrainTag);
    if (!image_.imageTitle.isEmpty())
        encoder->encodeStringWithTag(image_.imageTitle, kInlineImageTitleTag);
}

// Extends the base class's map, so that the frame's tags are understood as well. The proportions
// flag shares the number builder with the four measures.
VXXMLBuilderMap VXInlineImage::builderDictionary()
{
    VXXMLBuilderMap map = VXGraphicObject::builderDictionary();
    map.insert(kInlineImageDataTag, VXImageData::xmlBuilder());
    map.insert(kInlineImageFittingTag, VXImageFittingType::xmlBuilder());
    for (const QString& tag : {kInlineImageScaleXTag, kInlineImageScaleYTag, kInlineImageOffsetXTag,
                               kInlineImageOffsetYTag, kInlineImageConstrainTag})
        map.insert(tag, VXXMLNSNumberBuilder::builder());
    map.insert(kInlineImageTitleTag, VXXMLNSStringBuilder::builder());
    return map;
}

// Takes the frame values from the base class's reader and the rest from this class's own tags. The
// object is made with 0 as runtime identifier, since none is read from the file.
pf::Ref<pf::Object> VXInlineImage::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    const Values frame = valuesWithVXXMLCoder(decoder);
    ImageValues image;
    image.imageData = pf::Ref<VXImageData>(pf::as<VXImageData>(decoder->decodeObjectForKey(kInlineImageDataTag)));
    image.fittingType =
        pf::Ref<VXImageFittingType>(pf::as<VXImageFittingType>(decoder->decodeObjectForKey(kInlineImageFittingTag)));
    image.scaling = {decoder->decodeFloatForKey(kInlineImageScaleXTag), decoder->decodeFloatForKey(kInlineImageScaleYTag)};
    image.offsetFromOrigin = {decoder->decodeFloatForKey(kInlineImageOffsetXTag),
                              decoder->decodeFloatForKey(kInlineImageOffsetYTag)};
    image.constrainProportions = decoder->decodeBoolForKey(kInlineImageConstrainTag);
    pf::Object* targetID = attributes ? attributes->objectForKey(kInlineImageTargetIDAttribute) : nullptr;
    // A missing identifier must stay a null string, because null is what marks an image without a
    // target and keeps the writer from adding the attribute.
    image.xRefTargetID = targetID ? pf::stringValue(targetID) : QString();
    pf::Object* title = decoder->decodeObjectForKey(kInlineImageTitleTag);
    image.imageTitle = title ? pf::stringValue(title) : QString();
    return initWithImageValuesFrameValuesRuntimeID(image, frame, 0);
}

const VXXMLClass* VXInlineImage::xmlClass()
{
    static const VXXMLClass c{"VXInlineImage", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXInlineImage::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), builderDictionary());
}

namespace {

// The class version images are stored with today.
constexpr int64_t kInlineImageArchiveVersion = 4;

VXGraphicObject::Values legacyInlineImageFrameValues()
{
    VXGraphicObject::Values v = VXInlineImage::defaultFrameValues(pf::Size{}, 0);
    v.fillType = pf::Ref<VXFillType>(VXFillType::fillTypeWithValue(1));
    return v;
}

} // namespace

// The archive is read strictly in sequence and its values have no keys, so each read must happen
// in this order and with this type. One read too many or too few shifts everything that follows in
// the archive.
pf::Ref<pf::Object> VXInlineImage::initWithCoder(VXSequentialArchiveReader& coder)
{
    const int64_t version = VXArchivedClassVersion(coder, "VXInlineImage", kInlineImageArchiveVersion);
    ImageValues image;
    Values frame = legacyInlineImageFrameValues();
    image.fittingType = pf::Ref<VXImageFittingType>(VXImageFittingType::imageFittingTypeWithValue(0));
    if (version <= 1) {
        image.imageData = VXImageData::initWithArchivedImage(
            VXDecodeObjectOfClass<pf::ArchivedImage>(coder, "platform image", true).get());
        // Version 0 holds no scale and keeps 1.0; version 1 stores the horizontal factor before
        // the vertical one.
        double scaleX = 1.0, scaleY = 1.0;
        if (version == 1) {
            scaleX = coder.decodeFloat();
            scaleY = coder.decodeFloat();
        }
        image.constrainProportions = false;
        // The object is made before its frame is known, because imageSize needs the image data in
        // place. A 300 by 200 image with factors of 0.5 gets a frame of 150 by 100. The old scale
        // ends up in the frame size, and the scaling value itself stays at 1.
        auto made = initWithImageValuesFrameValuesRuntimeID(image, frame, 0);
        const pf::Size natural = made->imageSize();
        made->setFrameSize(pf::Size{natural.width * scaleX, natural.height * scaleY});
        return made;
    }
    image.imageData = VXDecodeObjectOfClass<VXImageData>(coder, "image data", true);
    // Replaces the scale fitting set above, which thus counts for versions 0 and 1 alone.
    image.fittingType = pf::Ref<VXImageFittingType>(VXImageFittingType::imageFittingTypeWithValue(coder.decodeInt()));
    frame.frameSize.width = coder.decodeFloat();
    frame.frameSize.height = coder.decodeFloat();
    image.scaling.width = coder.decodeFloat();
    image.scaling.height = coder.decodeFloat();
    image.offsetFromOrigin.x = coder.decodeFloat();
    image.offsetFromOrigin.y = coder.decodeFloat();
    // Any stored value other than 0 becomes stroke type 1, so a 2 in an old document gives 1 too.
    frame.frameStrokeType = pf::Ref<VXStrokeType>(VXStrokeType::strokeTypeWithValue(coder.decodeInt() != 0 ? 1 : 0));
    frame.frameLineWidth = coder.decodeFloat();
    frame.frameLineColor = VXDecodePlatformColor(coder, "frame line colour", VXColor::blackColor());
    frame.fillColor = VXDecodePlatformColor(coder, "fill colour", VXColor::whiteColor());
    image.constrainProportions = coder.decodeChar() != 0;
    // Later versions added fields at the end, so each is read only if the version has it. Version
    // 2 keeps adjustLineToFit at true and the vertical position at 0; version 3 reads the flag and
    // still keeps position 0.
    if (version >= 3)
        frame.adjustLineToFit = coder.decodeChar() != 0;
    if (version >= 4)
        frame.verticalPosition = coder.decodeFloat();
    return initWithImageValuesFrameValuesRuntimeID(image, frame, 0);
}
