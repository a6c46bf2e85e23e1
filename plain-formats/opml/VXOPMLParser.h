#pragma once
// Reads an OPML file with our XML event parser and drives the document
// builder: "opml" holds "body", which holds nested "outline" elements with
// a "text" attribute and an optional "_note" of body text.
//
// Outside bytes are bounded: a file above kOPMLMaximumBytes is refused
// before it is parsed, and outlines nested deeper than kOPMLMaximumDepth
// stop the parse with an error, since every level becomes a heading stream
// of the new document.

#include "plain-formats/opml/VXOPMLDocumentBuilder.h"

#include "foundation/xml/VXXMLParserImp.h"

#include "pf/Error.h"

#include <QByteArray>

inline constexpr qsizetype kOPMLMaximumBytes = 256 * 1024 * 1024;
inline constexpr uint64_t kOPMLMaximumDepth = 64;
inline const QString VXOPMLErrorDomain = QStringLiteral("VXOPMLErrorDomain");

class VXOPMLParser : public pf::Object, public VXEXMParserDelegate {
public:
    static pf::Ref<VXOPMLParser> initWithOPMLDataDocumentBuilder(const QByteArray& data, VXOPMLDocumentBuilder* builder);

    // YES when the whole file was read as OPML; otherwise error says why.
    bool parseOPML();
    pf::Error* error() const { return error_.get(); }
    void setError(const pf::Ref<pf::Error>& error) { error_ = error; }

    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser*, const QString&) override { return true; }

    const char* className() const override { return "VXOPMLParser"; }

    VXOPMLParser() = default;

private:
    void insertOutline(const pf::Dictionary* attributes);

    QByteArray opmlData_;
    pf::Ref<VXOPMLDocumentBuilder> documentBuilder_;
    pf::Ref<pf::Error> error_;
    int32_t parseState_ = 0;   // 0 outside "opml", 1 in it, 2 in "body", 3 in an "outline"
    uint64_t level_ = 0;
    VXXMLParserImp* running_ = nullptr;
};
