#pragma once
// A "w:tbl" into the model's table: rows and cells are collected while the
// body is read and compiled at the table's end into row groups (the
// smallest runs of rows that no vertical merge crosses), appended to the
// text being built. Spans are bounded: a table has at most
// kDXIMaximumTableColumns grid columns, so a span of 4,294,967,295 makes a
// table as wide as that and no wider, and the grid is never held whole.

#include "docx/import/VXDXIStringReader.h"

#include <vector>

class VXBackgroundColor;
class VXColor;

inline constexpr int64_t kDXIMaximumTableColumns = 1000;

class VXDXITableBordersReader : public VXDXIReader {
public:
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // Side element name → `VXCellBorder`.
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    const char* className() const override { return "VXDXITableBordersReader"; }

private:
    pf::Ref<pf::MutableDictionary> borders_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
};

// A "w:tblCellMar": side element name ("w:left", "w:right", "w:top",
// "w:bottom") → the margin in points, at most two inches.
class VXDXICellMarginsReader : public VXDXIReader {
public:
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    pf::Ref<pf::Object> makeObject(VXDXIBuilderContext* context) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    const char* className() const override { return "VXDXICellMarginsReader"; }

private:
    pf::Ref<pf::MutableDictionary> margins_;
    pf::Ref<VXDXIDummyReader> dummyReader_;
};

// One cell's content, read as block content, with its properties.
class VXDXITableCellReader : public VXDXIStringReader {
public:
    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    int64_t gridSpan() const { return gridSpan_; }
    bool vmerge() const { return vmerge_; }
    pf::Ref<pf::Dictionary> borders() const;
    pf::Ref<VXBackgroundColor> backgroundColor() const;
    // The cell's own margins ("w:tcMar"), side → points; none when it has none.
    pf::Dictionary* margins() const { return cellMargins_.get(); }
    const char* className() const override { return "VXDXITableCellReader"; }

private:
    bool inProperties_ = false;
    int64_t gridSpan_ = 1;
    bool vmerge_ = false;
    pf::Ref<VXColor> background_;
    pf::Ref<pf::Dictionary> cellBorders_;
    pf::Ref<VXDXITableBordersReader> bordersReader_;
    bool readingBorders_ = false;
    pf::Ref<pf::Dictionary> cellMargins_;
    pf::Ref<VXDXICellMarginsReader> marginsReader_;
    bool readingMargins_ = false;
    pf::Ref<VXDXIDummyReader> propertiesDummy_;
};

class VXDXITableReader : public VXDXIReader {
public:
    struct Cell {
        int64_t gridSpan = 1;
        pf::Ref<pf::AttributedString> contents;
        bool vmerge = false;
        pf::Ref<pf::Dictionary> borders;
        pf::Ref<VXBackgroundColor> background;
        pf::Ref<pf::Dictionary> margins;   // "w:tcMar", side → points, or none
    };
    using Row = std::vector<Cell>;

    void attachToParserOutput(VXXMLParser* parser, pf::MutableAttributedString* output);
    void finish(VXDXIBuilderContext* context);
    pf::Ref<pf::AttributedString> compileTableString(VXDXIBuilderContext* context);
    // The cell's side, else the table's inside border under the second key,
    // else none: a table with no borders of its own or of its style has none.
    static pf::Ref<pf::Object> resolveCellBorder(const pf::Dictionary* cellBorders, const QString& cellKey,
                                                 const pf::Dictionary* tableBorders, const QString& tableKey);
    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    const char* className() const override { return "VXDXITableReader"; }

private:
    enum class Where { Table, Properties, Grid, Row, RowProperties, RowExceptions };
    void finishRow(VXDXIBuilderContext* context);
    Cell fillerCell(VXDXIBuilderContext* context, int64_t span, bool noBorders) const;

    pf::MutableAttributedString* output_ = nullptr;
    Where where_ = Where::Table;
    std::vector<Row> rows_;
    Row rowCells_;
    int64_t gridBefore_ = 0;
    pf::Ref<pf::Dictionary> rowBorders_;
    std::vector<double> columnWidths_;
    bool tableIsRTL_ = false;
    QString styleID_;           // "w:tblStyle"
    bool headerLook_ = false;   // the style's header row applies
    pf::Ref<pf::Dictionary> margins_;   // "w:tblCellMar", side → points
    double cellSpacing_ = 0;            // "w:tblCellSpacing", points
    pf::Ref<VXDXICellMarginsReader> marginsReader_;
    bool readingMargins_ = false;
    pf::Ref<pf::Dictionary> borders_;
    pf::Ref<VXDXITableCellReader> cellReader_;
    pf::Ref<VXDXITableBordersReader> bordersReader_;
    bool readingBorders_ = false;
    pf::Ref<VXDXIDummyReader> dummyReader_;
};
