#pragma once
// A table style ("w:style" of type "table") as what its tables take from
// it: the paragraph properties of the text in its cells, the table's
// borders, and the cell borders of the header row ("w:tblStylePr" of type
// "firstRow"), for a table that asks for its header look, and the margins
// of its cells.

#include "docx/readers/VXDXIGenericReaders.h"

class VXDXIParagraphAttributesReader;
class VXDXITableBordersReader;
class VXDXICellMarginsReader;

// What the styles keep of a table style, under this prefix and its
// identifier: a dictionary of these keys (each absent when not set).
inline const QString kDXITableStylePrefix = QStringLiteral("dxi-table-style:");
inline const QString kDXITableStyleParagraphKey = QStringLiteral("w:pPr");          // paragraph attributes
inline const QString kDXITableStyleBordersKey = QStringLiteral("w:tblBorders");     // side → border
inline const QString kDXITableStyleHeaderBordersKey = QStringLiteral("firstRow");   // side → border
inline const QString kDXITableStyleBasedOnKey = QStringLiteral("w:basedOn");
inline const QString kDXITableStyleCellMarginsKey = QStringLiteral("w:tblCellMar");   // side → points


class VXDXITableStyleReader : public VXDXIReader {
public:
    VXDXITableStyleReader();
    ~VXDXITableStyleReader() override;
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The dictionary of the keys above.
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXITableStyleReader"; }

    // A table style over the one it is based on: its own values win, key by
    // key, and paragraph attributes attribute by attribute.
    static pf::Ref<pf::Dictionary> styleOverBase(const pf::Dictionary* style, const pf::Dictionary* base);

private:
    pf::Ref<pf::MutableDictionary> read_;
    QString part_;   // "" for the whole table, "firstRow" in the header's properties, "other" elsewhere
    pf::Ref<VXDXIParagraphAttributesReader> paragraphReader_;
    pf::Ref<VXDXITableBordersReader> bordersReader_;
    pf::Ref<VXDXICellMarginsReader> marginsReader_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
};
