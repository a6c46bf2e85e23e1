#pragma once
// The XML form of attributed text inside the document format, as far as
// texts held by styles need it (header and footer texts, cell texts of table
// templates, index headings): paragraphs ("p") grouped into lists ("list"),
// spans of equal character attributes ("c") with their style references and
// pooled override sets, and the plain inline characters (tab, line break,
// soft hyphen, page numbers, document variables, selection markers).
//
// Page ranges, sections, inline objects, tracked changes and annotations are
// the document text's and come with it; an inline object character found
// here is written as a visible error mark, as the full writer does for an
// object whose data is missing.
//
// Flags: 2 paragraphs and lists; 4 no style references; 8 (reading) end the
// text with the end-of-text character; 16 write every variation, and do not
// supply the base variation when reading.

#include "VXDocumentFormat.h"
#include "VXXMLCoding.h"
#include "VXXMLObjectBuilding.h"

#include "pf/AttributedString.h"
#include "pf/MutableAttributedString.h"
#include "pf/Dictionary.h"

#include <QStack>

// The attributes by which a text element says what it holds; the second is
// stored with one "p".
inline const QString VXXMLDoPagesAndSectionsAttribute = QStringLiteral("do-pages-and-sections");
inline const QString VXXMLDoParagraphsAndListsAttribute = QStringLiteral("do-paragrahs-and-lists");

class VXTarsinXMLStringEncoder {
public:
    // Writes the text's XML form into the encoder's current element.
    static void encodeStringWithEncoderFlags(const pf::AttributedString* string, VXXMLEncoder* encoder, int32_t flags);
};

// Reads a text's XML form back into an attributed text. One decoder reads
// one text at a time; attaching it again starts afresh.
class VXTarsinXMLStringDecoder : public VXXMLObjectBuilding {
public:
    explicit VXTarsinXMLStringDecoder(int32_t flags) : flags_(flags) {}
    static pf::Ref<VXTarsinXMLStringDecoder> decoderWithFlags(int32_t flags)
    {
        return pf::make<VXTarsinXMLStringDecoder>(flags);
    }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The text read (a mutable attributed text).
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser* parser, const QString& characters) override;
    const char* className() const override { return "VXTarsinXMLStringDecoder"; }

private:
    enum State { Outside = 0, InList = 4, InParagraph = 5, InSpan = 6 };

    void reset();
    pf::Ref<pf::AttributedString> emptyTextEnd() const;
    void supplyDefaultCharacterStyle(pf::MutableDictionary* attributes) const;
    bool startList(VXXMLParser* parser, pf::Dictionary* attributes);
    bool startParagraph(VXXMLParser* parser, pf::Dictionary* attributes);
    bool startSpan(VXXMLParser* parser, pf::Dictionary* attributes);
    bool startSpanElement(const QString& name, pf::Dictionary* attributes);
    void finishList();
    void finishParagraph();
    void appendWithSpanAttributes(const QString& text);
    bool doesParagraphs() const { return flags_ & VXStringCodingParagraphsAndLists; }

    int32_t flags_;
    int32_t state_ = Outside;
    bool inList_ = false;
    pf::Ref<pf::MutableAttributedString> string_;
    pf::Ref<pf::MutableDictionary> listAttributes_;
    uint64_t listStart_ = 0;
    pf::Ref<pf::MutableDictionary> paragraphAttributes_;
    uint64_t paragraphStart_ = 0;
    char16_t paragraphTerminator_ = u'\r';
    pf::Ref<pf::MutableDictionary> spanAttributes_;
};
