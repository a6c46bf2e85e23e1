/*
 * Builds a table from the parser's events and appends it to an attributed string as row groups,
 * one placeholder character for each. The table reader steps through its states as elements open
 * and close, lends the parser to the border, margin and cell readers, and takes their results when
 * the matching end tags come back to it. Rows are only collected while parsing; columns, merges
 * and borders are settled in compileTableString, since the widest row and the last row are known
 * only then. The calls must run in order: attachToParserOutput, the parsing, then finish. The
 * readers are reused, so attaching one resets what it read before.
 */
#include "docx/import/VXDXITableReader.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/import/VXDXIBuilderContext.h"
#include "docx/import/VXDXITableStyleReader.h"

#include "foundation/records/VXGridRecords.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/colors/VXColor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/table/VXNewTableRepeatingHeaderMode.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/values/VXCellBorder.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableValues.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Array.h"
#include "pf/Number.h"

#include <algorithm>

namespace {

// The sides serve twice: as the element names met in the document and as the keys of the border
// and margin dictionaries.
const QString kLeft = QStringLiteral("w:left");
const QString kRight = QStringLiteral("w:right");
const QString kTop = QStringLiteral("w:top");
const QString kBottom = QStringLiteral("w:bottom");
// The inside borders have a meaning only in the borders of a table or a row; a cell is never asked
// for them, and the margins reader does not keep them.
const QString kInsideH = QStringLiteral("w:insideH");
const QString kInsideV = QStringLiteral("w:insideV");

// A span of 0 or less becomes 1, so a cell takes up at least one column and the starts in a row
// strictly rise, as the binary search in cellAtColumn needs.
int64_t boundedSpan(int64_t span) { return std::clamp<int64_t>(span, 1, kDXIMaximumTableColumns); }

// The cell of a row that covers grid column c, or -1.
int64_t cellAtColumn(const std::vector<int64_t>& starts, const VXDXITableReader::Row& row, int64_t column)
{
    // This finds the first start past the column; the cell before it is the last one that starts
    // at or before the column. With starts 0, 2, 3 and column 1 it stops at the 2, which gives
    // index 0.
    auto after = std::upper_bound(starts.begin(), starts.end(), column);
    if (after == starts.begin())
        return -1;
    const int64_t index = int64_t(after - starts.begin()) - 1;
    // The row may end before the column: with a last start of 3 and a span of 1, column 4 finds
    // that cell, but 4 is not below 3 + 1, so the answer is -1.
    return column < starts[size_t(index)] + row[size_t(index)].gridSpan ? index : -1;
}

// Whether a table's look asks for its style's header row: the
// "w:firstRow" switch, or bit 0x0020 of the older hexadecimal "w:val".
bool headerLookOf(const pf::Dictionary* attributes)
{
    // When present, the switch decides alone, even when it is off; the bits are looked at only
    // without it.
    const QString firstRow = VXDXIAttribute(attributes, QStringLiteral("w:firstRow"));
    if (!firstRow.isNull())
        return VXDXOnOffValue(firstRow);
    bool ok = false;
    // "04A0" has the bit 0x0020 and asks for the header row, "0480" has not. Absent or unreadable
    // text leaves ok false and asks for nothing.
    const uint32_t bits = VXDXIVal(attributes).toUInt(&ok, 16);
    return ok && (bits & 0x0020);
}

// The sides of `own` over those of `base`.
pf::Ref<pf::Dictionary> sidesOver(const pf::Dictionary* own, const pf::Dictionary* base)
{
    // Without a base the result is `own` itself, not a copy, and null if `own` is null. Callers
    // must therefore treat it as read-only and be ready for null.
    if (!base)
        return pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(own));
    // With a base the result is never `own` or `base` but a new dictionary: own {top} over base
    // {top, left} gives the own top and the base's left.
    pf::Ref<pf::MutableDictionary> sides = base->mutableCopy();
    if (own)
        sides->addEntriesFromDictionary(own);
    return pf::dynamicCast<pf::Dictionary>(sides->copy());
}

// The table style's paragraph properties over each paragraph of a cell
// that is in the default paragraph style and does not set them itself:
// a table style stands above the document's defaults, not above a
// paragraph style chosen for the text.
void applyTableStyleParagraphAttributes(pf::MutableAttributedString* contents, const pf::Dictionary* style,
                                        VXDXIBuilderContext* context)
{
    // The contents are changed in place, run by run, so the caller passes a copy it may alter.
    if (!style || style->isEmpty() || !contents)
        return;
    pf::Ref<pf::Dictionary> defaults = context ? context->defaultParagraphAttributes() : nullptr;
    // Without a context or a default style this stays null, and then only text without a paragraph
    // style counts as being in the default one.
    pf::Object* defaultStyle = defaults ? defaults->objectForKey(xml_paragraph_style) : nullptr;
    const pf::Ref<pf::Array> keys = style->allKeys();
    for (uint64_t start = 0; start < contents->length();) {
        pf::Range run;
        pf::Dictionary* attributes = contents->attributesAtIndex(start, &run);
        // The end is fixed before the run gets new attributes, and it lies at least one past the
        // start, so the loop moves on even if a run comes back empty.
        const uint64_t end = std::max(maxRange(run), start + 1);
        // The styles are compared as objects, not by their contents: a paragraph is in the default
        // style only if it holds the very same style object.
        if (!attributes || attributes->objectForKey(xml_paragraph_style) == defaultStyle) {
            // Only keys the run lacks are gathered, so adding them cannot replace something the
            // text sets itself.
            auto missing = pf::MutableDictionary::create();
            for (const pf::Ref<pf::Object>& key : keys->objects()) {
                const QString name = pf::stringValue(key.get());
                if (!attributes || !attributes->containsKey(name))
                    missing->setObjectForKey(pf::Ref<pf::Object>(style->objectForKey(name)), name);
            }
            if (!missing->isEmpty())
                contents->addAttributesRange(missing.get(), pf::makeRange(start, end - start));
        }
        start = end;
    }
}

} // namespace

// ---- borders ----

void VXDXITableBordersReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    // A new dictionary for each reading, because one reader may serve several elements in turn,
    // such as the table's borders and then a row's exceptions.
    borders_ = pf::MutableDictionary::create();
    parser->setDelegate(this);
}

bool VXDXITableBordersReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                              pf::Dictionary* attributes)
{
    // "w:start" and "w:end" are the newer names of the left and right sides.
    QString side = name;
    if (name == QLatin1String("w:start"))
        side = kLeft;
    else if (name == QLatin1String("w:end"))
        side = kRight;
    // Other elements, such as diagonals, are not kept. A side given twice keeps its last value,
    // and a side not given stays absent, which lets a lower layer supply it later.
    if (side == kLeft || side == kRight || side == kTop || side == kBottom || side == kInsideH || side == kInsideV)
        borders_->setObjectForKey(VXDXCellBorderValue(VXDXIVal(attributes), VXDXIAttribute(attributes, QStringLiteral("w:sz")),
                                                      VXDXIAttribute(attributes, QStringLiteral("w:color"))),
                                  side);
    VXDXIMade(dummyReader_)->attachToParser(parser);
    return true;
}

// The result is a copy, so a later reading cannot change it; a reader that was never attached
// gives an empty dictionary instead of null.
pf::Ref<pf::Object> VXDXITableBordersReader::makeObject(VXDXIBuilderContext*)
{
    return borders_ ? borders_->copy() : pf::Dictionary::create();
}

// ---- cell margins ----


void VXDXICellMarginsReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary*)
{
    // Sides left out of the element must stay out of the dictionary, since only an absent side
    // falls back to the margins below it.
    margins_ = pf::MutableDictionary::create();
    parser->setDelegate(this);
}

bool VXDXICellMarginsReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                             pf::Dictionary* attributes)
{
    // "w:start" and "w:end" are the newer names of the left and right sides;
    // a width in another unit than twentieths of a point is not a margin.
    const QString side = name == QLatin1String("w:start") ? QStringLiteral("w:left")
                         : name == QLatin1String("w:end") ? QStringLiteral("w:right")
                                                          : name;
    // No type counts as twentieths of a point: "108" gives 5.4 points. Negative widths become 0,
    // and anything above 2880 is held at 144 points.
    const QString type = VXDXIAttribute(attributes, QStringLiteral("w:type"));
    if ((type.isNull() || type == QLatin1String("dxa"))
        && (side == QLatin1String("w:left") || side == QLatin1String("w:right") || side == QLatin1String("w:top")
            || side == QLatin1String("w:bottom")))
        margins_->setObjectForKey(
            pf::numDouble(std::clamp(double(VXDXIntegerValue(VXDXIAttribute(attributes, QStringLiteral("w:w")))) / 20, 0.0, 144.0)),
            side);
    VXDXIMade(dummyReader_)->attachToParser(parser);
    return true;
}

pf::Ref<pf::Object> VXDXICellMarginsReader::makeObject(VXDXIBuilderContext*)
{
    return margins_ ? margins_->copy() : pf::Dictionary::create();
}

// ---- cells ----

void VXDXITableCellReader::attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes)
{
    // The table uses one cell reader for all its cells, so everything must be reset here;
    // otherwise a span or a merge would carry over into the next cell.
    inProperties_ = false;
    gridSpan_ = 1;
    vmerge_ = false;
    background_ = nullptr;
    cellBorders_ = nullptr;
    readingBorders_ = false;
    cellMargins_ = nullptr;
    readingMargins_ = false;
    VXDXIStringReader::attachToParserAttributes(parser, attributes);
}

// Splits a cell's elements in two: those inside "w:tcPr" set the cell's fields, all others go to
// the string reader, which collects the text.
bool VXDXITableCellReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                           pf::Dictionary* attributes)
{
    if (!inProperties_) {
        if (name == QLatin1String("w:tcPr")) {
            inProperties_ = true;
            return true;
        }
        return VXDXIStringReader::parserDidStartElementAttributes(parser, name, attributes);
    }
    const QString val = VXDXIVal(attributes);
    if (name == QLatin1String("w:gridSpan")) {
        gridSpan_ = boundedSpan(VXDXIntegerValue(val));
    } else if (name == QLatin1String("w:vMerge")) {
        // Only "restart" begins a merge. Any other value, and the element without a value,
        // continues the cell above.
        vmerge_ = val != QLatin1String("restart");
    } else if (name == QLatin1String("w:tcBorders")) {
        // The borders reader makes itself the parser's delegate here, so this returns before the
        // dummy reader below could take the parser instead.
        VXDXIMade(bordersReader_)->attachToParserAttributes(parser, attributes);
        readingBorders_ = true;
        return true;
    } else if (name == QLatin1String("w:tcMar")) {
        VXDXIMade(marginsReader_)->attachToParserAttributes(parser, attributes);
        readingMargins_ = true;
        return true;
    } else if (name == QLatin1String("w:shd")) {
        const QString fill = VXDXIAttribute(attributes, QStringLiteral("w:fill"));
        // An empty or absent fill leaves the background as it was, while "auto" clears it.
        if (!fill.isEmpty())
            background_ = fill == QLatin1String("auto") ? nullptr : VXDXColorValue(fill, nullptr);
    }
    VXDXIMade(propertiesDummy_)->attachToParser(parser);
    return true;
}

bool VXDXITableCellReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    // End tags inside the properties stop here, so the string reader sees no end without having
    // seen its start.
    if (inProperties_) {
        if (name == QLatin1String("w:tcPr"))
            inProperties_ = false;
        else if (name == QLatin1String("w:tcBorders") && readingBorders_) {
            readingBorders_ = false;
            // The end tag is the moment to fetch the sides: the next attach of the borders reader
            // starts a new dictionary.
            cellBorders_ = pf::dynamicCast<pf::Dictionary>(bordersReader_->makeObject(VXDXIContext(parser)));
        } else if (name == QLatin1String("w:tcMar") && readingMargins_) {
            readingMargins_ = false;
            cellMargins_ = pf::dynamicCast<pf::Dictionary>(marginsReader_->makeObject(VXDXIContext(parser)));
        }
        return true;
    }
    return VXDXIStringReader::parserDidEndElement(parser, name);
}

// Never null, since finishRow copies a cell's borders without a check. An empty dictionary means
// the row and the table decide every side.
pf::Ref<pf::Dictionary> VXDXITableCellReader::borders() const
{
    return cellBorders_ ? cellBorders_ : pf::Dictionary::create();
}

// A cell without a fill still gets a colour object, the clear one, so each cell can carry a
// background override.
pf::Ref<VXBackgroundColor> VXDXITableCellReader::backgroundColor() const
{
    return background_ ? VXBackgroundColor::backgroundColorWithColor(background_) : VXBackgroundColor::clearColor();
}

// ---- the table ----

void VXDXITableReader::attachToParserOutput(VXXMLParser* parser, pf::MutableAttributedString* output)
{
    // Only the pointer is kept, and nothing is written until finish, so the output must live until
    // then.
    output_ = output;
    where_ = Where::Table;
    rows_.clear();
    rowCells_.clear();
    columnWidths_.clear();
    tableIsRTL_ = false;
    borders_ = nullptr;
    readingBorders_ = false;
    styleID_ = QString();
    headerLook_ = false;
    margins_ = nullptr;
    cellSpacing_ = 0;
    readingMargins_ = false;
    parser->setDelegate(this);
}

bool VXDXITableReader::parserDidStartElementAttributes(VXXMLParser* parser, const QString& name,
                                                       pf::Dictionary* attributes)
{
    // The state tells which element's children are being read; the same name can matter in one
    // state and be passed over in another.
    switch (where_) {
    case Where::Table:
        if (name == QLatin1String("w:tblPr")) {
            where_ = Where::Properties;
        } else if (name == QLatin1String("w:tblGrid")) {
            where_ = Where::Grid;
        } else if (name == QLatin1String("w:tr")) {
            // What belongs to a single row is cleared as it opens, so a row without "w:gridBefore"
            // or exceptions does not inherit those of the row before.
            where_ = Where::Row;
            rowCells_.clear();
            gridBefore_ = 0;
            rowBorders_ = nullptr;
        } else {
            VXDXIMade(dummyReader_)->attachToParser(parser);
        }
        return true;
    case Where::Properties:
        if (name == QLatin1String("w:tblBorders")) {
            // The flag pairs this start with its end tag, where the result is fetched. Returning
            // at once leaves the parser with the borders reader.
            VXDXIMade(bordersReader_)->attachToParserAttributes(parser, attributes);
            readingBorders_ = true;
            return true;
        }
        if (name == QLatin1String("w:tblCellMar")) {
            VXDXIMade(marginsReader_)->attachToParserAttributes(parser, attributes);
            readingMargins_ = true;
            return true;
        }
        if (name == QLatin1String("w:tblCellSpacing")) {
            // Room round every cell, in twentieths of a point (the only
            // unit kept; a percentage of nothing is no room).
            const QString type = VXDXIAttribute(attributes, QStringLiteral("w:type"));
            // A value of 20 is one point; the result is held between 0 and 72 points. A spacing in
            // another unit leaves cellSpacing_ unchanged.
            if (type.isNull() || type == QLatin1String("dxa"))
                cellSpacing_ = std::clamp(double(VXDXIntegerValue(VXDXIAttribute(attributes, QStringLiteral("w:w")))) / 20,
                                          0.0, 72.0);
        } else if (name == QLatin1String("w:bidiVisual"))
            tableIsRTL_ = VXDXOnOffValue(VXDXIVal(attributes));
        else if (name == QLatin1String("w:tblStyle"))
            styleID_ = VXDXIVal(attributes);
        else if (name == QLatin1String("w:tblLook"))
            headerLook_ = headerLookOf(attributes);
        break;
    case Where::Grid:
        // Grid columns past the limit are not kept, which bounds the list whatever the document
        // holds. A width of "2400" is 120 points, and a negative one counts as 0.
        if (name == QLatin1String("w:gridCol") && int64_t(columnWidths_.size()) < kDXIMaximumTableColumns)
            columnWidths_.push_back(std::max<double>(0, double(VXDXIntegerValue(VXDXIAttribute(attributes, QStringLiteral("w:w")))) / 20));
        break;
    case Where::Row:
        if (name == QLatin1String("w:trPr")) {
            where_ = Where::RowProperties;
            return true;
        }
        if (name == QLatin1String("w:tblPrEx")) {
            where_ = Where::RowExceptions;
            return true;
        }
        // The state stays Row while the cell reader has the parser, which is what the end of
        // "w:tc" checks before it takes the cell.
        if (name == QLatin1String("w:tc")) {
            VXDXIMade(cellReader_)->attachToParserAttributes(parser, attributes);
            return true;
        }
        break;
    case Where::RowProperties:
        if (name == QLatin1String("w:gridBefore")) {
            const QString val = VXDXIVal(attributes);
            // The element without a value skips one column. A value of 0 skips none, and finishRow
            // then adds no filler.
            gridBefore_ = val.isNull() ? 1 : std::clamp<int64_t>(VXDXIntegerValue(val), 0, kDXIMaximumTableColumns);
        }
        break;
    case Where::RowExceptions:
        if (name == QLatin1String("w:tblBorders")) {
            // The reader is the one used for the table's own borders; the state at the end tag
            // tells whose borders were read.
            VXDXIMade(bordersReader_)->attachToParserAttributes(parser, attributes);
            readingBorders_ = true;
            return true;
        }
        break;
    }
    // Reached by elements whose attributes were all that mattered and by those not known here; the
    // dummy reader takes them with their children.
    VXDXIMade(dummyReader_)->attachToParser(parser);
    return true;
}

bool VXDXITableReader::parserDidEndElement(VXXMLParser* parser, const QString& name)
{
    VXDXIBuilderContext* context = VXDXIContext(parser);
    if (name == QLatin1String("w:tblCellMar") && readingMargins_) {
        readingMargins_ = false;
        margins_ = pf::dynamicCast<pf::Dictionary>(marginsReader_->makeObject(context));
    } else if (name == QLatin1String("w:tblBorders") && readingBorders_) {
        readingBorders_ = false;
        auto read = pf::dynamicCast<pf::Dictionary>(bordersReader_->makeObject(context));
        // Only two states open "w:tblBorders": in Properties they are the table's, otherwise they
        // are the exceptions of the current row.
        if (where_ == Where::Properties)
            borders_ = read;
        else
            rowBorders_ = read;
    } else if (name == QLatin1String("w:tblPr") || name == QLatin1String("w:tblGrid")) {
        where_ = Where::Table;
    } else if (name == QLatin1String("w:trPr") || name == QLatin1String("w:tblPrEx")) {
        where_ = Where::Row;
    } else if (name == QLatin1String("w:tc") && where_ == Where::Row && cellReader_) {
        // Everything is taken off the cell reader now, because attaching it for the next cell
        // resets its fields.
        Cell cell;
        cell.gridSpan = cellReader_->gridSpan();
        cell.contents = pf::dynamicCast<pf::AttributedString>(cellReader_->makeObject(context));
        cell.vmerge = cellReader_->vmerge();
        cell.borders = cellReader_->borders();
        cell.background = cellReader_->backgroundColor();
        cell.margins = cellReader_->margins();
        rowCells_.push_back(std::move(cell));
    } else if (name == QLatin1String("w:tr") && where_ == Where::Row) {
        // Row borders and the skipped columns are still those of this row here; the next "w:tr"
        // clears them.
        finishRow(context);
        where_ = Where::Table;
    }
    return true;
}

// Makes an empty cell for columns no real cell covers. Its margins stay null, so it takes the
// table's.
VXDXITableReader::Cell VXDXITableReader::fillerCell(VXDXIBuilderContext* context, int64_t span, bool noBorders) const
{
    Cell cell;
    cell.gridSpan = span;
    auto contents = pf::MutableAttributedString::create(eotString(), context ? context->defaultCharacterAttributes() : nullptr);
    if (context)
        contents->addAttributesRange(context->defaultParagraphAttributes().get(), pf::makeRange(0, 1));
    cell.contents = pf::dynamicCast<pf::AttributedString>(contents->copy());
    // Explicit "none" borders count as the cell's own and so win over the table's. The empty
    // dictionary in the other case lets the row's and the table's borders through.
    if (noBorders)
        cell.borders = pf::Dictionary::withStringKeys({{kLeft, VXCellBorder::none()}, {kRight, VXCellBorder::none()},
                                                       {kTop, VXCellBorder::none()}, {kBottom, VXCellBorder::none()}});
    else
        cell.borders = pf::Dictionary::create();
    cell.background = VXBackgroundColor::clearColor();
    return cell;
}

void VXDXITableReader::finishRow(VXDXIBuilderContext* context)
{
    Row row;
    // One filler spans all skipped columns, so the real cells start in the right place: with two
    // skipped, the first real cell starts at column 2.
    if (gridBefore_ > 0)
        row.push_back(fillerCell(context, gridBefore_, false));
    for (Cell& cell : rowCells_)
        row.push_back(std::move(cell));
    rowCells_.clear();
    if (rowBorders_ && !rowBorders_->isEmpty()) {
        // The exceptions are folded into the cells, which sets the order for each side: the cell's
        // own border, then the row's, then the table's or its style's.
        for (size_t i = 0; i < row.size(); ++i) {
            pf::Ref<pf::MutableDictionary> sides = row[i].borders->mutableCopy();
            auto fill = [&](const QString& from, const QString& side) {
                if (pf::Object* border = rowBorders_->objectForKey(from))
                    if (!sides->containsKey(side))
                        sides->setObjectForKey(pf::Ref<pf::Object>(border), side);
            };
            // Only the outer edges take the row's left and right. In a row of three, the middle
            // cell gets the inside border on both sides, the first cell only on its right.
            fill(i == 0 ? kLeft : kInsideV, kLeft);
            fill(i + 1 == row.size() ? kRight : kInsideV, kRight);
            fill(kTop, kTop);
            fill(kBottom, kBottom);
            row[i].borders = pf::dynamicCast<pf::Dictionary>(sides->copy());
        }
    }
    rows_.push_back(std::move(row));
}

// Picks one side of a cell: its own border, else the table's under tableKey, else "none". The
// result is never null, and an explicit "none" of the cell stops the search.
pf::Ref<pf::Object> VXDXITableReader::resolveCellBorder(const pf::Dictionary* cellBorders, const QString& cellKey,
                                                        const pf::Dictionary* tableBorders, const QString& tableKey)
{
    if (cellBorders)
        if (pf::Object* border = cellBorders->objectForKey(cellKey))
            return pf::Ref<pf::Object>(border);
    if (tableBorders && !tableKey.isEmpty())
        if (pf::Object* border = tableBorders->objectForKey(tableKey))
            return pf::Ref<pf::Object>(border);
    return VXCellBorder::none();
}

// Lays the collected rows on a grid, fills them to equal width, groups rows tied by vertical
// merges and makes one string of the groups. It moves cells out of rows_ and adds fillers to it,
// so it is meant to run once per table.
pf::Ref<pf::AttributedString> VXDXITableReader::compileTableString(VXDXIBuilderContext* context)
{
    auto result = pf::MutableAttributedString::create();
    // A table without rows gives an empty string, which finish does not append.
    if (rows_.empty())
        return result->copy().get() ? pf::dynamicCast<pf::AttributedString>(result->copy()) : nullptr;
    // Where each cell starts; columns past the bound are dropped.
    int64_t columns = 0;
    // starts[r][i] is the first column of rows_[r][i]; the two lists must grow together, since
    // cells are looked up by the index they share.
    std::vector<std::vector<int64_t>> starts(rows_.size());
    for (size_t r = 0; r < rows_.size(); ++r) {
        int64_t column = 0;
        Row kept;
        for (Cell& cell : rows_[r]) {
            if (column >= kDXIMaximumTableColumns)
                break;
            // The cell that crosses the limit is cut to fit: two columns before it, a span of 5
            // becomes 2. At least one column is left here, so the span stays positive.
            cell.gridSpan = std::min(cell.gridSpan, kDXIMaximumTableColumns - column);
            starts[r].push_back(column);
            column += cell.gridSpan;
            kept.push_back(std::move(cell));
        }
        rows_[r] = std::move(kept);
        columns = std::max(columns, column);
    }
    const int64_t rowCount = int64_t(rows_.size());
    // The table style's borders stand under the table's own, side by side;
    // its header row's under the header cells' own.
    pf::Ref<pf::Dictionary> style = context && !styleID_.isEmpty() ? context->tableStyleForID(styleID_) : nullptr;
    const pf::Ref<pf::Dictionary> tableBorders =
        sidesOver(borders_.get(), style ? pf::as<pf::Dictionary>(style->objectForKey(kDXITableStyleBordersKey)) : nullptr);
    // Null unless the table's look asks for the header row, even if the style has header borders.
    auto* headerBorders =
        style && headerLook_ ? pf::as<pf::Dictionary>(style->objectForKey(kDXITableStyleHeaderBordersKey)) : nullptr;
    auto* styleParagraph = style ? pf::as<pf::Dictionary>(style->objectForKey(kDXITableStyleParagraphKey)) : nullptr;
    // The room between a cell's edges and its text: the table's own
    // margins over its style's over the word processors' default (none
    // above and below, 5.4 points at the sides).
    const pf::Ref<pf::Dictionary> margins = sidesOver(
        sidesOver(margins_.get(), style ? pf::as<pf::Dictionary>(style->objectForKey(kDXITableStyleCellMarginsKey)) : nullptr).get(),
        pf::Dictionary::withStringKeys({{kLeft, pf::numDouble(5.4)}, {kRight, pf::numDouble(5.4)}, {kTop, pf::numDouble(0)},
                                        {kBottom, pf::numDouble(0)}})
            .get());
    // A cell's margins are the padding inside its borders, side by side
    // over the table's; the spacing alone stands round the cells, outside
    // their borders.
    const auto margin = [&](const Cell& cell, const QString& side) {
        // The choice is made for each side alone: a cell that sets only its top margin keeps the
        // table's other three.
        pf::Object* own = cell.margins ? cell.margins->objectForKey(side) : nullptr;
        return pf::numDouble(pf::doubleValue(own ? own : margins->objectForKey(side)));
    };
    const pf::Ref<pf::Object> spacing = pf::numDouble(cellSpacing_);
    // Rows with fewer columns end in filler cells.
    for (size_t r = 0; r < rows_.size(); ++r) {
        // Starts 0 and 2 with spans 2 and 1 end at column 3; in a table of five columns, fillers
        // follow at 3 and 4. A row without cells is filled from column 0.
        int64_t column = starts[r].empty() ? 0 : starts[r].back() + rows_[r].back().gridSpan;
        for (; column < columns; ++column) {
            starts[r].push_back(column);
            rows_[r].push_back(fillerCell(context, 1, true));
        }
    }
    // Columns the grid does not list get the average of those it does: widths 60 and 120 with
    // three columns give 60, 120, 90. Without any grid, each column is 100.
    double average = 100;
    if (!columnWidths_.empty()) {
        double sum = 0;
        for (double width : columnWidths_)
            sum += width;
        average = sum / double(columnWidths_.size());
    }
    std::vector<double> widths;
    for (int64_t i = 0; i < columns; ++i)
        widths.push_back(size_t(i) < columnWidths_.size() ? columnWidths_[size_t(i)] : average);
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(widths).get(), 0, 0.5, 0.5);
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
            VXParagraphDirection::paragraphDirectionWithIsRTL(tableIsRTL_), 0, 0, 0, 0, VXNewTableRepeatingHeaderMode::none());
    // Looks the cell up by grid column, not by its index, because rows may divide the same columns
    // differently. A column covered by no cell ends the merge.
    auto continuesMerge = [&](int64_t r, int64_t column) {
        const int64_t index = cellAtColumn(starts[size_t(r)], rows_[size_t(r)], column);
        return index >= 0 && rows_[size_t(r)][size_t(index)].vmerge;
    };
    auto rowHasMerge = [&](int64_t r) {
        for (const Cell& cell : rows_[size_t(r)])
            if (cell.vmerge)
                return true;
        return false;
    };
    VXTableRowGroupArray groups;
    for (int64_t s = 0; s < rowCount;) {
        // A row with a continuing cell joins the group above it, so a merged cell stays within one
        // group. If only row 1 of four rows continues a merge, the groups are rows 0 and 1, row 2,
        // and row 3.
        int64_t end = s + 1;
        while (end < rowCount && rowHasMerge(end))
            ++end;
        auto cells = pf::MutableArray::create();
        for (int64_t r = s; r < end; ++r) {
            const Row& row = rows_[size_t(r)];
            for (size_t i = 0; i < row.size(); ++i) {
                const Cell& cell = row[i];
                // A continuing cell makes no cell of its own, and its text is not used.
                if (cell.vmerge)
                    continue;
                const int64_t c = starts[size_t(r)][i];
                int64_t extent = 1;
                // Counts the rows below that continue the merge at the cell's first column: if
                // rows 1 and 2 do so under a cell of row 0, the extent is 3. It stops at the
                // group's end.
                while (r + extent < end && continuesMerge(r + extent, c))
                    ++extent;
                const bool lastColumn = c + cell.gridSpan >= columns;
                // Measured against the whole table, not the group: the last row of an earlier
                // group is still an inner edge and takes the inside border.
                const bool lastRow = r + extent >= rowCount;
                // Only the table's first row gets the style's header borders, and only on sides
                // the cell or its row has not set.
                const pf::Ref<pf::Dictionary> ownSides = r == 0 ? sidesOver(cell.borders.get(), headerBorders) : cell.borders;
                const pf::Dictionary* own = ownSides.get();
                const pf::Dictionary* table = tableBorders.get();
                auto overrides = pf::Dictionary::withStringKeys({
                    // An edge of the table takes the table's side, an
                    // edge between cells its inside border.
                    {QStringLiteral("cell-border-leading"), resolveCellBorder(own, kLeft, table, c == 0 ? kLeft : kInsideV)},
                    {QStringLiteral("cell-border-trailing"), resolveCellBorder(own, kRight, table, lastColumn ? kRight : kInsideV)},
                    {QStringLiteral("cell-border-top"), resolveCellBorder(own, kTop, table, r == 0 ? kTop : kInsideH)},
                    {QStringLiteral("cell-border-bottom"), resolveCellBorder(own, kBottom, table, lastRow ? kBottom : kInsideH)},
                    {QStringLiteral("ascending-diagonal"), VXCellBorder::none()},
                    {QStringLiteral("descending-diagonal"), VXCellBorder::none()},
                    {QStringLiteral("cell-background-color"), cell.background},
                    {QStringLiteral("inner_padding"), margin(cell, tableIsRTL_ ? kRight : kLeft)},
                    {QStringLiteral("inner-padding-leading"), margin(cell, tableIsRTL_ ? kRight : kLeft)},
                    {QStringLiteral("inner-padding-trailing"), margin(cell, tableIsRTL_ ? kLeft : kRight)},
                    {QStringLiteral("inner-padding-top"), margin(cell, kTop)},
                    {QStringLiteral("inner-padding-bottom"), margin(cell, kBottom)},
                    {QStringLiteral("outer-padding-leading"), spacing},
                    {QStringLiteral("outer-padding-trailing"), spacing},
                    {QStringLiteral("outer-padding-top"), spacing},
                    {QStringLiteral("outer-padding-bottom"), spacing},
                    {QStringLiteral("vertical-alignment"), pf::Ref<pf::Object>(VXCellVerticalAlignment::cellVerticalAlignmentWithValue(0))},
                    {QStringLiteral("corner-radius-top-leading"), pf::num(0)},
                    {QStringLiteral("corner-radius-top-trailing"), pf::num(0)},
                    {QStringLiteral("corner-radius-bottom-leading"), pf::num(0)},
                    {QStringLiteral("corner-radius-bottom-trailing"), pf::num(0)},
                });
                // The attributes go on a copy, since the cell holds its text as an immutable
                // string.
                pf::Ref<pf::MutableAttributedString> contents = cell.contents ? cell.contents->mutableCopy() : nullptr;
                applyTableStyleParagraphAttributes(contents.get(), styleParagraph, context);
                // Columns count from the table's edge but rows from the group's first row: row 3
                // in a group that starts at row 2 is placed at 1.
                cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
                    VXGridRectMake(uint64_t(c), uint64_t(r - s), uint64_t(cell.gridSpan), uint64_t(extent)),
                    contents ? pf::dynamicCast<pf::AttributedString>(contents->copy()).get() : nullptr, overrides.get()));
            }
        }
        std::vector<double> heights(size_t(end - s), 2.0);
        // The groups share one definition and one set of column widths, so their columns line up;
        // the row offset and the total row count place each group in the table.
        groups.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray(heights).get(), cells.get(), uint64_t(s), uint64_t(rowCount)));
        s = end;
    }
    // The character only holds a place in the text; the group itself travels in its attribute.
    for (const auto& group : groups)
        result->appendStringWithAttributes(QString(QChar(0xF401)),
                                           pf::Dictionary::withStringKeys({{kInlineTableRowGroupKey, group}}));
    result->appendStringWithAttributes(returnString(), nullptr);
    if (context) {
        // The defaults are added last, over the whole length, so the placeholders and the closing
        // return have them too.
        result->addAttributesRange(context->defaultCharacterAttributes().get(), pf::makeRange(0, result->length()));
        result->addAttributesRange(context->defaultParagraphAttributes().get(), pf::makeRange(0, result->length()));
    }
    return pf::dynamicCast<pf::AttributedString>(result->copy());
}

// Must follow the end of the table's parsing, as the last row is complete only then.
void VXDXITableReader::finish(VXDXIBuilderContext* context)
{
    pf::Ref<pf::AttributedString> table = compileTableString(context);
    if (table && table->length() > 0)
        output_->appendAttributedString(table.get());
    // The rows have been altered by the layout and are of no further use; with none left, another
    // call would append nothing.
    rows_.clear();
}
