#pragma once
// Helpers shared by the XML tests.

#include "foundation/xml/VXXMLSyntaxParser.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Records the tokens of the XML tokenizer as one line of text each, so tests
// can compare whole token streams.
class XmlTokenRecorder : public VXXMLSyntaxParserDelegate {
public:
    QStringList tokens;
    QString refuseAt;   // a token whose text starts so is refused

    bool record(const QString& token)
    {
        tokens << token;
        return refuseAt.isEmpty() || !token.startsWith(refuseAt);
    }
    bool syntaxParserOpenTagWithName(VXXMLSyntaxParser*, const QString& name) override { return record("open " + name); }
    bool syntaxParserCloseTagWithName(VXXMLSyntaxParser*, const QString& name) override { return record("close " + name); }
    bool syntaxParserPushCharacters(VXXMLSyntaxParser*, const QString& s) override { return record("chars " + s); }
    bool syntaxParserPushLineWhitespace(VXXMLSyntaxParser*, const QString& s) override
    {
        QString shown = s;
        shown.replace(QLatin1Char('\t'), QStringLiteral("\\t")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        return record("ws " + shown);
    }
    void syntaxParserParseErrorOccurredOffset(VXXMLSyntaxParser*, int32_t code, uint64_t offset) override
    {
        tokens << QStringLiteral("error %1 at %2").arg(code).arg(offset);
    }
    bool syntaxParserProcessingInstructionWithTargetContent(VXXMLSyntaxParser*, const QString& target, const QString& content) override
    {
        return record("pi " + target + "|" + (content.isNull() ? QStringLiteral("(none)") : content));
    }
    bool syntaxParserCommentWithContents(VXXMLSyntaxParser*, const QString& s) override
    {
        return record("comment " + (s.isNull() ? QStringLiteral("(none)") : s));
    }
    bool syntaxParserCdataWithData(VXXMLSyntaxParser*, const QByteArray& data) override
    {
        return record("cdata " + QString::fromLatin1(data.toHex()));
    }
    bool syntaxParserAddAttributeValue(VXXMLSyntaxParser*, const QString& name, const QString& value) override
    {
        return record("attr " + name + "=" + value);
    }
};

// The tokens of bytes read whole; `tokenized` tells whether the tokenizer
// read them to their end.
inline QStringList xmlTokensOfWhole(const QByteArray& xml, bool* tokenized)
{
    XmlTokenRecorder tokens;
    auto tokenizer = VXXMLSyntaxParser::create();
    tokenizer->setXMLData(xml);
    tokenizer->setDelegate(&tokens);
    *tokenized = tokenizer->parse();
    return tokens.tokens;
}
