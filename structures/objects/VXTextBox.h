#pragma once
// A frame with a text part of its own (paragraphs, ending in the
// end-of-text character like every text part) and padding between frame and
// text. It stands in the text on U+FFFC under "inlineElementObjectKey", or
// floats on a page.

#include "structures/objects/VXGraphicObject.h"
#include "attributes/values/VXImageData.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"

#include "pf/MutableAttributedString.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

// The pasteboard type of a copied text box: an archive whose root
// dictionary holds the box under "text-box".
inline const QString VXTarsinTextBoxPasteboardType = QStringLiteral("VXTarsinTextBoxPasteboardType");

class VXAttributeReplaceItemArray;
class VXChangeAuthor;

class VXTextBox : public VXGraphicObject, public VXTextBoxInterface {
public:
    // Keeps a mutable copy of the text.
    VXTextBox(const pf::AttributedString* text, double padding, const Values& frame, uint64_t runtimeID);
    static pf::Ref<VXTextBox> initWithTextPaddingFrameValuesRuntimeID(const pf::AttributedString* text, double padding,
                                                                     const Values& frame, uint64_t runtimeID)
    {
        return pf::make<VXTextBox>(text, padding, frame, runtimeID);
    }
    // A new box: padding 2, a solid black 1-point frame, white fill, text
    // flowing on both sides.
    static pf::Ref<VXTextBox> initWithTextFrameSize(const pf::AttributedString* text, pf::Size frameSize);
    // The box copied from a pasteboard; none without the box's type.
    static pf::Ref<VXTextBox> initWithPasteboard(const VXImagePasteboardReading* pasteboard);

    // The box's own text, stored (not a copy); its editor changes it in place.
    pf::AttributedString* text() const override { return text_.get(); }
    pf::MutableAttributedString* mutableTextString() const { return text_.get(); }
    double padding() const { return padding_; }
    void setPadding(double padding) { padding_ = padding; }

    // The same object holding a copy of the new text.
    pf::Ref<VXTextBox> textBoxByReplacingText(const pf::AttributedString* text) const;
    // The frame size that fits the text at the width (0: as narrow as the
    // text allows, at most the limit's width); the height at most the
    // limit's when that is above 0. The frame size unchanged while no
    // layout is registered to measure the text.
    pf::Size fittingSizeForWidthLimit(double width, pf::Size limit) const;

    pf::Ref<VXGraphicObject> copyGraphicObject() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    // A new text box whose text has the style replacements of the arrays
    // applied; none when nothing changed. The receiver never changes.
    pf::Ref<VXTextBox> textBoxByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
        VXChangeAuthor* author, double timeStamp) const;

    const char* className() const override { return "VXTextBox"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static VXXMLBuilderMap builderDictionary();
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    pf::Ref<pf::MutableAttributedString> text_;
    double padding_;
};
