#pragma once
// Reads an element whose content is a text in the document format and whose
// attributes (and plain text outside the text's runs) describe the object
// that holds the text: a note, an autotitle. The text is read by the document
// format's text decoder; the object makes itself from the decoded element
// through its class, with this builder as its decoder.

#include "foundation/xml/VXXMLCoding.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Dictionary.h"

#include <QString>

class VXTextContainerDecoder : public VXXMLObjectBuilding, public VXXMLDecoder {
public:
    VXTextContainerDecoder(const VXXMLClass* containerClass, int32_t flags);
    static pf::Ref<VXTextContainerDecoder> decoderWithContainerClassFlags(const VXXMLClass* containerClass, int32_t flags)
    {
        return pf::make<VXTextContainerDecoder>(containerClass, flags);
    }

    // Building.
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser* parser, const QString& characters) override;

    // Decoding: the text and the plain text beside it; the element has no
    // child objects of its own.
    bool containsValueForKey(const QString&) const override { return false; }
    pf::Object* decodeObjectForKey(const QString&) const override { return nullptr; }
    pf::Object* decodeObjectForKeyDefaultObject(const QString&, pf::Object* defaultObject) const override
    {
        return defaultObject;
    }
    bool decodeBoolForKey(const QString&) const override { return false; }
    int64_t decodeIntegerForKey(const QString&) const override { return 0; }
    double decodeFloatForKey(const QString&) const override { return 0; }
    // The plain text outside the text's runs (older files stored some
    // texts that way); a null QString when there was none.
    QString contentsString() const override { return nonSpanText_; }
    QString nonSpanText() const { return nonSpanText_; }
    // The decoded text (a mutable attributed text).
    pf::Ref<pf::Object> contentsAttributedString() override { return text_; }
    pf::Object* decodePooledObjectForReference(const QString& reference) override;
    pf::Dictionary* decodeBinaryObjectForReference(const QString& reference) override;
    pf::Dictionary* decodeOptionalBinaryObjectForReference(const QString& reference) override;
    uint64_t archiveFormatVersion() const override;
    bool wantsUniqueObjects() const override;

    const char* className() const override { return "VXTextContainerDecoder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXTextContainerDecoder>(containerClass_, flags_); }

private:
    const VXXMLClass* containerClass_;
    int32_t flags_;
    pf::Ref<VXXMLObjectBuilding> textDecoder_;
    pf::Ref<pf::Dictionary> attributes_;
    pf::Ref<pf::Object> text_;
    QString nonSpanText_;
    int64_t depth_ = 0;
    pf::Object* parserContext_ = nullptr;   // only while the container makes itself
};
