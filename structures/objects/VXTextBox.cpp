/*
 * Adds a text and a padding to the frame values of VXGraphicObject, and copies, measures, compares
 * and archives the whole. The factories end in one constructor that copies the text, so a new box
 * does not share it with its source. Measuring relies on the layout registered with
 * VXSingleFrameTextLayout. Writing and reading must stay in step: encodeWithVXXMLCoder writes the
 * tags that builderDictionary maps to decoders, and initWithVXXMLCoderAttributes fetches the
 * results under the same tags.
 */
#include "structures/objects/VXTextBox.h"

#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/logging/VXLog.h"
#include "structures/objects/VXObjectPasteboard.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "structures/objects/VXSingleFrameTextLayout.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include <cmath>
#include <limits>

namespace {
const QString kTextBoxTextTag = QStringLiteral("text");
const QString kTextBoxPaddingTag = QStringLiteral("padding");
const QString kTextBoxPasteboardKey = QStringLiteral("text-box");
}

// A null text becomes an empty string, so text_ is set from the start and the other methods use it
// unchecked.
VXTextBox::VXTextBox(const pf::AttributedString* text, double padding, const Values& frame, uint64_t runtimeID)
    : VXGraphicObject(frame, runtimeID),
      text_(text ? text->mutableCopy() : pf::MutableAttributedString::create()), padding_(padding)
{
}

pf::Ref<VXTextBox> VXTextBox::initWithTextFrameSize(const pf::AttributedString* text, pf::Size frameSize)
{
    Values v;
    v.frameSize = frameSize;
    v.frameStrokeType = pf::Ref<VXStrokeType>(VXStrokeType::strokeTypeWithValue(1));
    v.frameLineWidth = 1.0;
    v.frameCornerRadius = 0;
    v.frameLineColor = pf::Ref<VXColor>(VXColor::blackColor());
    v.fillType = pf::Ref<VXFillType>(VXFillType::fillTypeWithValue(1));
    v.fillColor = pf::Ref<VXColor>(VXColor::whiteColor());
    v.adjustLineToFit = true;
    v.verticalPosition = 0;
    v.wrapAroundType = pf::Ref<VXWrapAroundType>(VXWrapAroundType::wrapAroundTypeWithValue(3));
    v.wrapAroundExtraSpace = 1.0;
    v.alpha = 1.0;
    return initWithTextPaddingFrameValuesRuntimeID(text, 2.0, v, 0);
}

pf::Ref<VXTextBox> VXTextBox::initWithPasteboard(const VXImagePasteboardReading* pasteboard)
{
    // The cast gives none when what was unarchived is not a text box.
    return pf::dynamicCast<VXTextBox>(
        VXUnarchivedPasteboardObject(pasteboard, VXTarsinTextBoxPasteboardType, kTextBoxPasteboardKey, xmlBuilder()));
}

pf::Ref<VXTextBox> VXTextBox::textBoxByReplacingText(const pf::AttributedString* text) const
{
    return initWithTextPaddingFrameValuesRuntimeID(text, padding_, graphicObjectValues(), runtimeID());
}

pf::Size VXTextBox::fittingSizeForWidthLimit(double width, pf::Size limit) const
{
    const VXSingleFrameTextLayout* layout = VXSingleFrameTextLayout::shared();
    if (!layout) {
        VXLog_imp(1, "%s: no layout is registered to measure the text", "fittingSizeForWidth:limit:");
        return frameSize();
    }
    // The space lost on each side: the padding, plus half the line width when the frame has a
    // stroke. Padding 2 with a 1-point line gives 2.5, so 5 across the box.
    const double inset = padding_ + (frameStrokeType() && frameStrokeType()->value() != 0 ? frameLineWidth() / 2 : 0);
    if (width == 0) {
        // The narrowest width: every paragraph set from its start, so that
        // no line is pushed wider by its alignment.
        auto startAligned = text_->mutableCopy();
        // Changed on a copy only; the box's own text keeps its alignment, which the height below
        // is measured with.
        startAligned->addAttributeValueRange(xml_alignment, pf::Ref<pf::Object>(VXParagraphAlignment::alignmentWithValue(0)),
                                             {0, startAligned->length()});
        // At this width no line has to wrap, so each one shows its natural length.
        const auto lines = layout->layoutTextInFrameWidth(startAligned.get(), std::numeric_limits<float>::max()).lineWidths;
        double widest = 0;
        for (double line : lines)
            widest = std::max(widest, std::ceil(line));
        // With an inset of 2.5 and a widest line of 80.3, rounded up to 81, the width is 86; a
        // limit of 60 would make it 60. A width given by the caller is not held to limit.width.
        width = std::min(2 * inset + widest, limit.width);
    }
    // Laid out anew at the inner width, because a limited width can wrap lines that fitted before.
    // A width of 86 with an inset of 2.5 leaves 81 for the text.
    double height = 2 * inset + std::ceil(layout->layoutTextInFrameWidth(text_.get(), width - 2 * inset).height);
    if (limit.height > 0)
        height = std::min(height, limit.height);
    return {width, height};
}

pf::Ref<VXGraphicObject> VXTextBox::copyGraphicObject() const
{
    return initWithTextPaddingFrameValuesRuntimeID(text_.get(), padding_, graphicObjectValues(), runtimeID());
}

bool VXTextBox::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (!VXGraphicObject::isDeeplyEqualIgnoreStyleIDs(other, ignoreStyleIDs))
        return false;
    if (other == this)
        return true;
    // static_cast checks nothing itself; it rests on the base class comparison above having
    // refused objects of another kind.
    auto* o = static_cast<const VXTextBox*>(other);
    return VXObjectsOrNilsDeeplyEqual(text_.get(), o->text_.get(), ignoreStyleIDs) && padding_ == o->padding_;
}

void VXTextBox::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    VXGraphicObject::encodeWithVXXMLCoder(encoder);
    encoder->startChildWithTag(kTextBoxTextTag);
    VXDocumentFormat::shared().encodeText(text_.get(), encoder, VXStringCodingParagraphsAndLists);
    encoder->endChild();
    encoder->encodeFloatWithTag(padding_, kTextBoxPaddingTag);
}

VXXMLBuilderMap VXTextBox::builderDictionary()
{
    // Starts from the base class's map, so that the frame values are still decoded beside the text
    // and the padding.
    VXXMLBuilderMap map = VXGraphicObject::builderDictionary();
    // Reading passes VXStringCodingTerminateWithEOT, which encodeText is not given when writing,
    // because a box's text has to end in the end-of-text character.
    map.insert(kTextBoxTextTag, VXDocumentFormat::shared().textDecoderWithFlags(VXStringCodingParagraphsAndLists
                                                                                | VXStringCodingTerminateWithEOT));
    map.insert(kTextBoxPaddingTag, VXXMLNSNumberBuilder::builder());
    return map;
}

pf::Ref<pf::Object> VXTextBox::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    const Values frame = valuesWithVXXMLCoder(decoder);
    auto* text = pf::as<pf::AttributedString>(decoder->decodeObjectForKey(kTextBoxTextTag));
    // A box read from XML gets runtime ID 0, where copies keep the ID they had. Without a decoded
    // text the constructor starts an empty one.
    return initWithTextPaddingFrameValuesRuntimeID(text, decoder->decodeFloatForKey(kTextBoxPaddingTag), frame, 0);
}

const VXXMLClass* VXTextBox::xmlClass()
{
    // Holds xmlBuilder as a pointer and does not call it, so the two functions can refer to each
    // other without recursion.
    static const VXXMLClass c{"VXTextBox", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXTextBox::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), builderDictionary());
}
