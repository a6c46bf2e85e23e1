// Feeds arbitrary bytes to the tokenizer and event parser. A delegate that
// hands a sub-reader in and out and keeps some attribute maps makes the
// parser's delegate routing and attribute reuse part of what is explored.
// Every run must end in success or in a failure that the parser can explain.
// The tokenizer must also report exactly the same tokens, errors and offsets
// when it reads the bytes a piece at a time, every start tag it does not
// hold whole read as its window moves on; half the inputs are read with
// line whitespace kept.

#include "foundation/xml/VXXMLParserImp.h"
#include "foundation/xml/VXXMLSyntaxParser.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class Reader : public VXEXMParserDelegate {
public:
    Reader* child = nullptr;
    std::vector<pf::Ref<pf::Dictionary>> kept;
    size_t events = 0;

    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override
    {
        ++events;
        if (attributes && kept.size() < 8)
            kept.emplace_back(attributes);
        if (child && name.size() % 2)
            parser->setDelegate(child);
        return !name.startsWith(QLatin1String("refuse"));
    }
    bool parserDidEndElement(VXXMLParser*, const QString&) override { return ++events, true; }
    bool parserFoundCharacters(VXXMLParser*, const QString& s) override { return ++events, !s.isEmpty(); }
};

// Every token and error the tokenizer reports, as text.
class TokenLog : public VXXMLSyntaxParserDelegate {
public:
    QStringList tokens;

    bool syntaxParserOpenTagWithName(VXXMLSyntaxParser*, const QString& name) override { return add(u"<", name); }
    bool syntaxParserCloseTagWithName(VXXMLSyntaxParser*, const QString& name) override { return add(u"/", name); }
    bool syntaxParserPushCharacters(VXXMLSyntaxParser*, const QString& s) override { return add(u"t", s); }
    bool syntaxParserPushLineWhitespace(VXXMLSyntaxParser*, const QString& s) override { return add(u"w", s); }
    void syntaxParserParseErrorOccurredOffset(VXXMLSyntaxParser*, int32_t code, uint64_t offset) override
    {
        add(u"e", QString::number(code) + u' ' + QString::number(offset));
    }
    bool syntaxParserProcessingInstructionWithTargetContent(VXXMLSyntaxParser*, const QString& target,
                                                            const QString& content) override
    {
        return add(u"?", target + u'|' + (content.isNull() ? QStringLiteral("(none)") : content));
    }
    bool syntaxParserCommentWithContents(VXXMLSyntaxParser*, const QString& s) override
    {
        return add(u"!", s.isNull() ? QStringLiteral("(none)") : s);
    }
    bool syntaxParserCdataWithData(VXXMLSyntaxParser*, const QByteArray& data) override
    {
        return add(u"[", QString::fromLatin1(data.toHex()));
    }
    bool syntaxParserAddAttributeValue(VXXMLSyntaxParser*, const QString& name, const QString& value) override
    {
        return add(u"a", name + u'=' + value);
    }

private:
    bool add(const char16_t* kind, const QString& text)
    {
        tokens << QString::fromUtf16(kind) + text;
        return true;
    }
};

struct Tokens {
    bool ok;
    QStringList tokens;
    uint64_t lastOffset;
};

Tokens tokensOf(const QByteArray& xml, int64_t piece, bool keepLineWhitespace)
{
    TokenLog log;
    auto tokenizer = VXXMLSyntaxParser::create();
    tokenizer->setKeepsLineWhitespace(keepLineWhitespace);
    tokenizer->setDelegate(&log);
    if (piece == 0) {
        tokenizer->setXMLData(xml);
    } else {
        tokenizer->setLongMarkupLength(3);
        tokenizer->setPieceSource([&xml, piece] {
            return [&xml, piece, at = int64_t(0)](char* into, int64_t capacity) mutable {
                const int64_t n = std::min({piece, capacity, int64_t(xml.size()) - at});
                std::memcpy(into, xml.constData() + at, size_t(n));
                at += n;
                return n;
            };
        });
    }
    const bool ok = tokenizer->parse();
    return {ok, log.tokens, tokenizer->lastOffset()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader inner, outer;
    outer.child = &inner;
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // Odd sizes keep line whitespace, as readers of other programs' XML do.
    const bool keep = size % 2;
    const Tokens whole = tokensOf(xml, 0, keep);
    const Tokens inPieces = tokensOf(xml, int64_t(1 + size % 13), keep);
    if (inPieces.ok != whole.ok || inPieces.lastOffset != whole.lastOffset || inPieces.tokens != whole.tokens)
        std::abort();   // read a piece at a time, the bytes must give what they give whole
    auto parser = VXXMLParserImp::initWithData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    parser->setKeepsLineWhitespace(keep);
    parser->setDelegate(&outer);
    const bool ok = parser->parse();
    if (ok && parser->lastOffset() != 0)
        std::abort();   // success leaves no stop offset behind
    for (const auto& attributes : outer.kept)
        if (attributes->isEmpty())
            std::abort();   // a kept map was reused under its reader
    return 0;
}
