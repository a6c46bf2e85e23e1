/*
 * Builds expansion snippets, gives them display and typing forms, and moves them in and out of
 * XML. A snippet travels as four strings: encodeWithVXXMLCoder writes them as tagged elements,
 * xmlBuilder tells the reader which tags to expect, and initWithVXXMLCoderAttributes turns the
 * decoded values back into a snippet. Line breaks in the text are swapped for a stored character
 * on the way out and restored on the way in, so both directions must keep using the same constant.
 * The snippet set shares the reading half of this scheme and refuses to write.
 */
#include "libraries/snippets/VXExpansionSnippet.h"

#include "foundation/strings/VXStringAdditions.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/String.h"

// Both encodeTextString and decodeTextString rest on this value. Snippet files already stored
// contain it, so changing it would leave their line breaks undecoded.
static constexpr char16_t kStoredLineBreak = 0xF420;

pf::Ref<VXExpansionSnippet> VXExpansionSnippet::initWithIdentificationAbbreviationLabelText(const QString& identification,
                                                                                          const QString& abbreviation,
                                                                                          const QString& label,
                                                                                          const QString& text)
{
    return pf::make<VXExpansionSnippet>(identification, abbreviation, label, text);
}

pf::Ref<VXExpansionSnippet> VXExpansionSnippet::snippetWithAbbreviationLabelText(const QString& abbreviation, const QString& label,
                                                                                const QString& text)
{
    return initWithIdentificationAbbreviationLabelText(generateUUIDWithFormat("AES-%@"), abbreviation, label, text);
}

// The typing form is derived from text_, so it is dropped here and rebuilt on the next
// textForTyping call. Code that assigns text_ by another route must reset it too.
void VXExpansionSnippet::setText(const QString& text)
{
    text_ = text;
    textForTyping_.reset();
}

const QString& VXExpansionSnippet::textForTyping() const
{
    // Built on first use and kept until setText. The replacement runs on a copy because
    // QString::replace changes its object: "a\nb" gives "a\rb" while text_ keeps its "\n".
    if (!textForTyping_)
        textForTyping_ = QString(text_).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return *textForTyping_;
}

// Falls back from the label to the text and then to "-", so a list row is not blank when both are
// empty.
QString VXExpansionSnippet::visualLabel() const
{
    if (!label_.isEmpty())
        return label_;
    return text_.isEmpty() ? QStringLiteral("-") : text_;
}

QString VXExpansionSnippet::visualAbbreviaion() const
{
    return abbreviation_.isEmpty() ? QStringLiteral("<--->") : abbreviation_;
}

QString VXExpansionSnippet::encodeTextString(const QString& text)
{
    return QString(text).replace(QLatin1Char('\n'), QChar(kStoredLineBreak));
}

QString VXExpansionSnippet::decodeTextString(const QString& text)
{
    return QString(text).replace(QChar(kStoredLineBreak), QLatin1Char('\n'));
}

// A missing element gives a null string, which isEmpty also reports as empty. This matches the
// encoder, which leaves out empty fields.
static QString decodedString(VXXMLDecoder* decoder, const char* key)
{
    const pf::Object* value = decoder->decodeObjectForKey(QString::fromLatin1(key));
    return value ? pf::stringValue(value) : QString();
}

pf::Ref<pf::Object> VXExpansionSnippet::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Only the text goes through decodeTextString, just as only the text is encoded on writing.
    return initWithIdentificationAbbreviationLabelText(decodedString(decoder, "identification"), decodedString(decoder, "abbreviation"),
                                                       decodedString(decoder, "label"), decodeTextString(decodedString(decoder, "text")));
}

pf::Ref<VXXMLObjectBuilding> VXExpansionSnippet::xmlBuilder()
{
    // The tags must match those written by encodeWithVXXMLCoder and the keys read in
    // initWithVXXMLCoderAttributes; a new field needs all three.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{QStringLiteral("identification"), VXXMLNSStringBuilder::builder()},
                     {QStringLiteral("text"), VXXMLNSStringBuilder::builder()},
                     {QStringLiteral("label"), VXXMLNSStringBuilder::builder()},
                     {QStringLiteral("abbreviation"), VXXMLNSStringBuilder::builder()}});
}

const VXXMLClass* VXExpansionSnippet::xmlClass()
{
    // Holds only the address of xmlBuilder, so the two functions can refer to each other without
    // recursing.
    static const VXXMLClass xmlClass{"VXExpansionSnippet", &VXExpansionSnippet::initWithVXXMLCoderAttributes,
                                     &VXExpansionSnippet::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

void VXExpansionSnippet::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // The identification is written even when empty, unlike the other three fields.
    encoder->encodeStringWithTag(identification_, QStringLiteral("identification"));
    if (!text_.isEmpty())
        encoder->encodeStringWithTag(encodeTextString(text_), QStringLiteral("text"));
    if (!label_.isEmpty())
        encoder->encodeStringWithTag(label_, QStringLiteral("label"));
    if (!abbreviation_.isEmpty())
        encoder->encodeStringWithTag(abbreviation_, QStringLiteral("abbreviation"));
}

pf::Ref<pf::Object> VXExpansionSnippetSet::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto snippets = pf::MutableArray::create();
    if (auto* read = pf::as<pf::Array>(decoder->decodeObjectForKey(QStringLiteral("snippets")))) {
        for (size_t i = 0; i < read->count(); ++i) {
            // Elements of another class are dropped here, so users of snippets() can cast each
            // element without a null check. A missing array gives an empty set, not a failure.
            if (pf::as<VXExpansionSnippet>(read->objectAtIndex(i)))
                snippets->addObject(read->objectAtIndex(i));
        }
    }
    return initWithSnippets(snippets);
}

pf::Ref<VXXMLObjectBuilding> VXExpansionSnippetSet::xmlBuilder()
{
    // The name has a builder although the initializer reads just the snippets.
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{QStringLiteral("name"), VXXMLNSStringBuilder::builder()},
                     {QStringLiteral("snippets"), VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(
                                                      VXExpansionSnippet::xmlBuilder(), QStringLiteral("snippet"))}});
}

const VXXMLClass* VXExpansionSnippetSet::xmlClass()
{
    static const VXXMLClass xmlClass{"VXExpansionSnippetSet", &VXExpansionSnippetSet::initWithVXXMLCoderAttributes,
                                     &VXExpansionSnippetSet::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

void VXExpansionSnippetSet::encodeWithVXXMLCoder(VXXMLEncoder*) const
{
    throw pf::Exception(QStringLiteral("NSInternalInconsistencyException"),
                        QStringLiteral("%1 should not encode snippet sets").arg(QString::fromLatin1(__PRETTY_FUNCTION__)));
}
