/*
 * Writes an expression out as an XML document and reads one back. Reading runs the parser with a
 * small delegate that watches for the expression's element and passes it to the group builder,
 * which keeps the result or the reason for refusing it. The outcome is then settled in a fixed
 * order: the builder's error, the parser's, and last whether an element was seen at all.
 */
#include "find/xml/VXRegexXML.h"

#include "find/xml/VXRegexGroupXMLBuilder.h"

#include "foundation/xml/VXXMLArchiver.h"
#include "foundation/xml/VXXMLParserImp.h"

namespace {

// Waits for the first "regex" element and hands it to the builder.
class VXRegexDocumentReader : public VXEXMParserDelegate {
public:
    explicit VXRegexDocumentReader(VXRegexGroupXMLBuilder* builder) : builder_(builder) {}
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override
    {
        // The flag limits the hand-over to one element: a later "regex" that reaches this delegate
        // cannot start the builder again.
        if (name == QLatin1String("regex") && !found_) {
            found_ = true;
            builder_->attachToParserAttributes(parser, attributes);
        }
        return true;
    }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return true; }
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }
    bool found() const { return found_; }

private:
    // Borrowed; the reference held in VXRegexWithXMLData keeps the builder alive through the
    // parse.
    VXRegexGroupXMLBuilder* builder_;
    bool found_ = false;
};

} // namespace

QByteArray VXRegexXMLDataWithRegex(const VXRegex* regex)
{
    pf::Ref<VXXMLArchiver> archiver = VXXMLArchiver::create();
    archiver->encodeRootObject(regex);
    archiver->makeMainBuffer();
    return archiver->detachMainBuffer();
}

pf::Ref<VXRegexGroup> VXRegexWithXMLData(const QByteArray& data, pf::Ref<pf::Error>* outError)
{
    pf::Ref<VXRegexGroupXMLBuilder> builder = VXRegexGroupXMLBuilder::create();
    VXRegexDocumentReader reader(builder.get());
    pf::Ref<VXXMLParserImp> parser = VXXMLParserImp::initWithData(data);
    parser->setDelegate(&reader);
    const bool parsed = parser->parse();
    // Asked before the parse result, so that a refusal such as too deep nesting reaches the caller
    // as itself even when the parse failed too.
    if (builder->error()) {
        pf::setError(outError, pf::Ref<pf::Error>(builder->error()));
        return nullptr;
    }
    if (!parsed) {
        pf::setError(outError, parser->error()
                                   ? pf::Ref<pf::Error>(parser->error())
                                   : pf::Error::make(kVXRegexXMLErrorDomain, VXRegexGroupXMLBuilder::NoExpression,
                                                     QStringLiteral("The expression's XML is malformed.")));
        return nullptr;
    }
    // XML can be well formed and still have no "regex" element, which neither test above notices.
    if (!reader.found()) {
        pf::setError(outError, pf::Error::make(kVXRegexXMLErrorDomain, VXRegexGroupXMLBuilder::NoExpression,
                                               QStringLiteral("The document holds no expression.")));
        return nullptr;
    }
    return pf::dynamicCast<VXRegexGroup>(builder->makeObject(nullptr));
}
