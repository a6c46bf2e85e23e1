#pragma once
// The styles part ("w:styles") into paragraph and character styles by their
// identifiers, each made on first need from its base ("w:basedOn"), with
// the document defaults ("w:docDefaults") under identifiers of their own.
// A chain of bases that comes back to a style being made is broken there
// (the repeated base counts as absent) and logged. Table styles are kept
// beside them as what their tables take from them (VXDXITableStyleReader.h).

#include "docx/import/VXDXITableStyleReader.h"
#include "docx/readers/VXDXIGenericReaders.h"

#include <QSet>

class VXStyle;

inline const QString kDXIDocumentDefaultCharacterStyleID = QStringLiteral("dxi-document-default-character-style-id");
inline const QString kDXIDocumentDefaultParagraphStyleID = QStringLiteral("dxi-document-default-paragraph-style-id");
inline const QString kDXIDefaultCharacterStyleID = QStringLiteral("dxi-default-character-style-id");
inline const QString kDXIDefaultParagraphStyleID = QStringLiteral("dxi-default-paragraph-style-id");
// Beside the styles, under this prefix and a paragraph style's identifier:
// the numbering of the style's "w:numPr" ("dxi-numId", "listLevel"),
// inherited from its bases.
inline const QString kDXIStyleNumberingPrefix = QStringLiteral("dxi-style-numbering:");
// Beside the styles, under this prefix and the style's identifier: the
// outline level (0 to 8) of a heading style, its own "w:outlineLvl", else
// that of a name "heading 1" to "heading 9" (any case, spaces or none),
// else its base's.
inline const QString kDXIStyleOutlinePrefix = QStringLiteral("dxi-style-outline:");
// Whether paragraphs of a style start a page, by the style's identifier.
inline const QString kDXIStylePageBreakPrefix = QStringLiteral("dxi-style-page-break:");

class VXDXIStylesReader : public VXDXIReader {
public:
    static pf::Ref<VXDXIStylesReader> reader() { return pf::make<VXDXIStylesReader>(); }
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // Style identifier → style, a new dictionary each time.
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXIStylesReader"; }

private:
    VXStyle* instantiateStyleWithID(const QString& identification, pf::MutableDictionary* cache);

    pf::Ref<VXDXIDictionaryReader> docDefaultsReader_;
    pf::Ref<VXDXIDictionaryReader> styleReader_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
    pf::Ref<VXDXITableStyleReader> tableStyleReader_;
    pf::Ref<pf::MutableDictionary> tableStyles_;   // identifier → what the table style sets
    QString tableStyleID_;                         // of the table style being read, else null
    pf::Ref<pf::MutableDictionary> stylesDictionary_;
    QStringList order_;           // identifiers in the order read
    QSet<QString> instantiating_;   // the chain being made
};
