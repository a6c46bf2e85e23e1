#pragma once
// Any XML document as a tree of plain maps and strings. An element is a map
// with "name", "attributes" (only when it has some) and "sub-elements" (only
// when it has content: element maps and strings in document order, adjacent
// text joined into one string). A document is such a map named
// "root-element" whose sub-elements hold the document's element. Comments,
// CDATA sections and processing instructions are not kept; tabs, line feeds
// and carriage returns in text are dropped by the reader.

#include "foundation/xml/VXXMLParserImp.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Error.h"

#include <QByteArray>

#include <optional>
#include <vector>

inline const QString VXGXEName = QStringLiteral("name");
inline const QString VXGXEAttributes = QStringLiteral("attributes");
inline const QString VXGXESubElements = QStringLiteral("sub-elements");

class VXXMLGenericXMLExtractor : public pf::Object, public VXEXMParserDelegate {
public:
    VXXMLGenericXMLExtractor();
    static pf::Ref<VXXMLGenericXMLExtractor> create() { return pf::make<VXXMLGenericXMLExtractor>(); }

    // The document map, or none with the parser's error. A document that
    // ends inside an open element is refused as "Unexpected end of file";
    // one that nests elements more than 4096 deep as "Delegate aborted".
    static pf::Ref<pf::Dictionary> extractDocumentDictionaryWithDataError(const QByteArray& data, pf::Ref<pf::Error>* outError);

    // The last map on the stack: the document once parsing is complete (also
    // when the extractor read an element's content as a sub-reader and so
    // never saw that element's end).
    pf::Dictionary* documentDictionary()
    {
        flushText();
        return stack_.back().get();
    }

    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser* parser, const QString& characters) override;
    const char* className() const override { return "VXXMLGenericXMLExtractor"; }

private:
    pf::MutableArray* subElementsOfTop();
    // Adds the text gathered for the top element as one string item.
    void flushText();
    std::vector<pf::Ref<pf::MutableDictionary>> stack_;
    std::optional<QString> pendingText_;
};

// Lookups in generic element maps.
pf::Array* subelements(const pf::Dictionary* element);
// The first child element of that name (text items are passed over), or none.
pf::Dictionary* subelementNamed(const pf::Dictionary* element, const QString& name);
// The text a child element ends with; a null QString (and a line in the log)
// when there is no such child or it does not end in text.
QString textSubelementNamed(const pf::Dictionary* element, const QString& name);
