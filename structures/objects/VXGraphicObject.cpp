/*
 * Keeps the size, stroke, fill, wrapping and offsets that framed objects share, and moves them to
 * and from XML. For reading, builderDictionary supplies a builder for each child tag, and
 * valuesWithVXXMLCoder turns the decoded children into a Values with defaults filled in.
 * encodeWithVXXMLCoder writes the fields back. The sizing methods work on the frame plus its
 * bleed, and modelString wraps the object in a one-character text. A counter shared by the whole
 * process supplies the runtime identifiers, which are neither saved nor compared.
 */
#include "structures/objects/VXGraphicObject.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace {
// These strings are the stored format. A new field needs its tag in encodeWithVXXMLCoder,
// builderDictionary and valuesWithVXXMLCoder alike, and its value in isDeeplyEqualIgnoreStyleIDs.
const QString kGraphicFrameWidthTag = QStringLiteral("frame-width");
const QString kGraphicFrameHeightTag = QStringLiteral("frame-height");
// Stored documents keep these three under their historical names.
const QString kGraphicFrameTypeTag = QStringLiteral("frame-type");
const QString kGraphicFillColorTag = QStringLiteral("char-color");
const QString kGraphicAdjustLineTag = QStringLiteral("adjust-line-spacing");
const QString kGraphicFrameLineWidthTag = QStringLiteral("frame-line-width");
const QString kGraphicCornerRadiusTag = QStringLiteral("frame-corner-radius");
const QString kGraphicFrameLineColorTag = QStringLiteral("frame-line-color");
const QString kGraphicFillTypeTag = QStringLiteral("fill-type");
// Files from before the fill type held the fill colour here, always solid.
const QString kGraphicBackgroundColorTag = QStringLiteral("background-color");
const QString kGraphicVerticalPositionTag = QStringLiteral("vertical-position");
const QString kGraphicWrapTypeTag = QStringLiteral("wrap-around-type");
const QString kGraphicWrapSpaceTag = QStringLiteral("wrap-around-extra-space");
const QString kGraphicAlphaTag = QStringLiteral("alpha");
// Written only when set, so that documents without them stay as they were.
const QString kGraphicColumnOffsetTag = QStringLiteral("column-offset");
const QString kGraphicOffsetBelowLineTag = QStringLiteral("offset-below-line");
const QString kGraphicOffsetBelowPageTopTag = QStringLiteral("offset-below-page-top");

// What a page can show; a damaged package must not place an object far off.
double limitedOffset(double points)
{
    // The finite test has to come first, because std::clamp hands NaN straight back. NaN and
    // infinities become 0, while 20000 becomes 14400 and -20000 becomes -14400.
    return std::isfinite(points) ? std::clamp(points, -14400.0, 14400.0) : 0.0;
}

// A plain variable without a lock. It starts over in each run, which does no harm because the
// identifiers are not written to documents.
uint64_t graphicObjectRuntimeCounter = 1;
}

uint64_t VXGraphicObject::generateRuntimeID()
{
    const uint64_t id = graphicObjectRuntimeCounter;
    // After the largest value the count goes back to 1 and not to 0, since the constructor reads 0
    // as a request for a new identifier.
    graphicObjectRuntimeCounter = id == std::numeric_limits<uint64_t>::max() ? 1 : id + 1;
    return id;
}

// A nonzero identifier is taken over as it is, which lets a copy stay recognisable as the same
// object.
VXGraphicObject::VXGraphicObject(const Values& values, uint64_t runtimeID)
    : values_(values), runtimeID_(runtimeID == 0 ? generateRuntimeID() : runtimeID)
{
}

double VXGraphicObject::bleed() const
{
    // A missing stroke type counts as no stroke, as does value 0, so a stored line width of 2 then
    // adds nothing to the bounds.
    return values_.frameStrokeType && values_.frameStrokeType->value() != 0 ? values_.frameLineWidth : 0;
}

pf::Size VXGraphicObject::boundsWithBleed() const
{
    // A frame of 100 by 50 with a stroked line of 2 has bounds of 102 by 52.
    const double b = bleed();
    return {values_.frameSize.width + b, values_.frameSize.height + b};
}

void VXGraphicObject::setBoundsWithBleed(pf::Size bounds)
{
    // The exact inverse of boundsWithBleed with the current stroke, so the stroke type and line
    // width must be set before the bounds, not after.
    const double b = bleed();
    values_.frameSize = {bounds.width - b, bounds.height - b};
}

// Works out one factor for both dimensions, first from the width and then from the height that
// remains after that. The line width is not scaled; only the frame takes up the change.
void VXGraphicObject::limitSizeToContainerSize(pf::Size container)
{
    const pf::Size bounds = boundsWithBleed();
    // An object that already fits is left alone, so this never enlarges one.
    if (container.width >= bounds.width && container.height >= bounds.height)
        return;
    const double s = container.width < bounds.width ? container.width / bounds.width : 1.0;
    // Measures the height already reduced by s. For bounds of 400 by 300 in a container of 200 by
    // 100, s is 0.5, the height becomes 150, t is 100 / 150, and f is 1/3, giving about 133 by
    // 100.
    const double t = container.height < bounds.height * s ? container.height / (bounds.height * s) : 1.0;
    const double f = t * s;
    if (f != 1.0)
        setBoundsWithBleed({bounds.width * f, bounds.height * f});
}

pf::Ref<pf::AttributedString> VXGraphicObject::modelString(const pf::Dictionary* attributes) const
{
    // Works on a copy, so the caller's dictionary stays untouched; without one the run starts with
    // no attributes.
    pf::Ref<pf::MutableDictionary> runAttributes = attributes
                                                       ? dictionaryByRemovingInlineAttributesStrict(attributes)->mutableCopy()
                                                       : pf::MutableDictionary::create();
    // Set after the removal, which would otherwise be free to take the new object out with the old
    // ones. The const is cast away only to store the reference; the object must still be treated
    // as unchanging.
    runAttributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXGraphicObject*>(this)), kInlineElementObjectKey);
    return pf::AttributedString::create(QString(QChar(VXInlineElementCharacter)), runAttributes);
}

pf::Ref<VXGraphicObject> VXGraphicObject::duplicate() const
{
    pf::Ref<VXGraphicObject> result = copyGraphicObject();
    // copyGraphicObject keeps the identifier by contract, so it has to be replaced here, or layout
    // and editing would take both objects for one.
    result->setRuntimeID(generateRuntimeID());
    return result;
}

bool VXGraphicObject::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    if (other == this)
        return true;
    // The null test must precede typeid, which throws on a dereferenced null pointer. The exact
    // class match also makes the static_cast below valid. Fields that a subclass adds are not
    // looked at here.
    if (!other || typeid(*other) != typeid(*this))
        return false;
    const Values& a = values_;
    const Values& b = static_cast<const VXGraphicObject*>(other)->values_;
    return a.frameSize == b.frameSize && a.frameStrokeType == b.frameStrokeType && a.frameLineWidth == b.frameLineWidth
           && a.frameCornerRadius == b.frameCornerRadius && pf::isEqual(a.frameLineColor, b.frameLineColor)
           && a.fillType == b.fillType && pf::isEqual(a.fillColor, b.fillColor)
           && a.adjustLineToFit == b.adjustLineToFit && a.verticalPosition == b.verticalPosition
           && a.wrapAroundType == b.wrapAroundType && a.wrapAroundExtraSpace == b.wrapAroundExtraSpace
           && a.alpha == b.alpha && a.columnOffset == b.columnOffset && a.offsetBelowLine == b.offsetBelowLine
           && a.offsetBelowPageTop == b.offsetBelowPageTop;
}

void VXGraphicObject::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeFloatWithTag(values_.frameSize.width, kGraphicFrameWidthTag);
    encoder->encodeFloatWithTag(values_.frameSize.height, kGraphicFrameHeightTag);
    encoder->encodeObjectWithTag(values_.frameStrokeType.get(), kGraphicFrameTypeTag);
    encoder->encodeFloatWithTag(values_.frameLineWidth, kGraphicFrameLineWidthTag);
    encoder->encodeFloatWithTag(values_.frameCornerRadius, kGraphicCornerRadiusTag);
    encoder->encodeObjectWithTag(values_.frameLineColor.get(), kGraphicFrameLineColorTag);
    encoder->encodeObjectWithTag(values_.fillType.get(), kGraphicFillTypeTag);
    encoder->encodeObjectWithTag(values_.fillColor.get(), kGraphicFillColorTag);
    encoder->encodeBoolWithTag(values_.adjustLineToFit, kGraphicAdjustLineTag);
    encoder->encodeFloatWithTag(values_.verticalPosition, kGraphicVerticalPositionTag);
    encoder->encodeObjectWithTag(values_.wrapAroundType.get(), kGraphicWrapTypeTag);
    encoder->encodeFloatWithTag(values_.wrapAroundExtraSpace, kGraphicWrapSpaceTag);
    encoder->encodeFloatWithTag(values_.alpha, kGraphicAlphaTag);
    if (values_.columnOffset)
        encoder->encodeFloatWithTag(*values_.columnOffset, kGraphicColumnOffsetTag);
    // An offset of 0 is left out, so the reader depends on a missing tag decoding as 0. The two
    // optional offsets are written even when 0, because for them 0 differs from none.
    if (values_.offsetBelowLine != 0)
        encoder->encodeFloatWithTag(values_.offsetBelowLine, kGraphicOffsetBelowLineTag);
    if (values_.offsetBelowPageTop)
        encoder->encodeFloatWithTag(*values_.offsetBelowPageTop, kGraphicOffsetBelowPageTopTag);
}

VXXMLBuilderMap VXGraphicObject::builderDictionary()
{
    // Each element gets builders of its own: an object builder keeps one
    // element's state, and a text box's text may hold further objects.
    VXXMLBuilderMap map;
    // The adjust-line flag also goes through a number builder and is read back with
    // decodeBoolForKey.
    for (const QString& tag : {kGraphicFrameWidthTag, kGraphicFrameHeightTag, kGraphicFrameLineWidthTag,
                               kGraphicCornerRadiusTag, kGraphicAdjustLineTag, kGraphicVerticalPositionTag,
                               kGraphicWrapSpaceTag, kGraphicAlphaTag, kGraphicColumnOffsetTag,
                               kGraphicOffsetBelowLineTag, kGraphicOffsetBelowPageTopTag})
        map.insert(tag, VXXMLNSNumberBuilder::builder());
    map.insert(kGraphicFrameTypeTag, VXStrokeType::xmlBuilder());
    map.insert(kGraphicFillTypeTag, VXFillType::xmlBuilder());
    map.insert(kGraphicWrapTypeTag, VXWrapAroundType::xmlBuilder());
    map.insert(kGraphicFrameLineColorTag, VXColor::xmlBuilder());
    map.insert(kGraphicFillColorTag, VXColor::xmlBuilder());
    // For reading only: encodeWithVXXMLCoder puts the fill colour under kGraphicFillColorTag.
    map.insert(kGraphicBackgroundColorTag, VXColor::xmlBuilder());
    return map;
}

VXGraphicObject::Values VXGraphicObject::valuesWithVXXMLCoder(VXXMLDecoder* decoder)
{
    Values v;
    // A frame of 1 point or less cannot be drawn or hit; older files have them.
    const double width = decoder->decodeFloatForKey(kGraphicFrameWidthTag);
    const double height = decoder->decodeFloatForKey(kGraphicFrameHeightTag);
    // Written as a comparison with 1 so that NaN, which compares false, also ends up as 1. A size
    // of 0.5 by 300 is read as 1 by 300.
    v.frameSize = {width > 1.0 ? width : 1.0, height > 1.0 ? height : 1.0};
    auto* stroke = pf::as<VXStrokeType>(decoder->decodeObjectForKey(kGraphicFrameTypeTag));
    // A missing or unusable stroke type is replaced by the default instance rather than left null.
    v.frameStrokeType = pf::Ref<VXStrokeType>(stroke ? stroke : VXStrokeType::defaultInstance());
    v.frameLineWidth = decoder->decodeFloatForKey(kGraphicFrameLineWidthTag);
    v.frameCornerRadius = decoder->decodeFloatForKey(kGraphicCornerRadiusTag);
    v.frameLineColor = pf::Ref<VXColor>(pf::as<VXColor>(decoder->decodeObjectForKey(kGraphicFrameLineColorTag)));
    // The presence of the fill type tag decides which format is read. If the tag is there but its
    // content is unusable, the default fill type applies and the old background colour is still
    // ignored.
    if (decoder->containsValueForKey(kGraphicFillTypeTag)) {
        auto* fill = pf::as<VXFillType>(decoder->decodeObjectForKey(kGraphicFillTypeTag));
        v.fillType = pf::Ref<VXFillType>(fill ? fill : VXFillType::defaultInstance());
        v.fillColor = pf::Ref<VXColor>(pf::as<VXColor>(decoder->decodeObjectForKey(kGraphicFillColorTag)));
    } else {
        v.fillType = pf::Ref<VXFillType>(VXFillType::fillTypeWithValue(1));
        v.fillColor = pf::Ref<VXColor>(pf::as<VXColor>(decoder->decodeObjectForKey(kGraphicBackgroundColorTag)));
    }
    v.adjustLineToFit = decoder->decodeBoolForKey(kGraphicAdjustLineTag);
    v.verticalPosition = decoder->decodeFloatForKey(kGraphicVerticalPositionTag);
    v.wrapAroundExtraSpace = decoder->decodeFloatForKey(kGraphicWrapSpaceTag);
    auto* wrap = pf::as<VXWrapAroundType>(decoder->decodeObjectForKey(kGraphicWrapTypeTag));
    v.wrapAroundType = pf::Ref<VXWrapAroundType>(wrap ? wrap : VXWrapAroundType::wrapAroundTypeWithValue(0));
    // Tests for the tag and not for a zero value: a missing alpha means fully opaque, while a
    // stored 0 stays 0.
    v.alpha = decoder->containsValueForKey(kGraphicAlphaTag) ? decoder->decodeFloatForKey(kGraphicAlphaTag) : 1.0;
    // Left empty when the tag is missing, since an offset of 0 would pin the object to the
    // column's left edge instead of the side its wrap gives.
    if (decoder->containsValueForKey(kGraphicColumnOffsetTag))
        v.columnOffset = limitedOffset(decoder->decodeFloatForKey(kGraphicColumnOffsetTag));
    v.offsetBelowLine = limitedOffset(decoder->decodeFloatForKey(kGraphicOffsetBelowLineTag));
    if (decoder->containsValueForKey(kGraphicOffsetBelowPageTopTag))
        v.offsetBelowPageTop = limitedOffset(decoder->decodeFloatForKey(kGraphicOffsetBelowPageTopTag));
    return v;
}
