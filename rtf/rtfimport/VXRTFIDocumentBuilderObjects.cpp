// The builder's handling of what closes a group and of the table, section,
// note, picture and revision words.

#include "rtf/rtfimport/VXRTFIDocumentBuilder.h"

#include "rtf/rtfimport/VXRTFICellOverrideSets.h"
#include "rtf/rtfimport/VXRTFKeyword.h"

#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGridRecords.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/enums/VXNoteEnums.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/enums/VXSectionEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/section/VXLineNumbering.h"
#include "attributes/styles/section/VXLineNumberingAttributes.h"
#include "attributes/styles/section/VXSectionStyle.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/values/VXFloat.h"
#include "attributes/values/VXImageData.h"
#include "attributes/values/VXImageDecoding.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXAnnotationBottleneck.h"
#include "structures/objects/VXBookmark.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXTableValues.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/styles/set/VXStyleSet.h"

#include "pf/Array.h"
#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Number.h"
#include "pf/Set.h"
#include "unicode/encodings/VXTextEncodings.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>

namespace {

// Counts in milliseconds from the start of 2001 and divides by 1000, so the result keeps its
// fraction of a second. Both ends are UTC, which keeps the machine's time zone out of it.
// closeAnnotation uses it for a comment whose file gave no date.
double secondsSinceReferenceDate()
{
    return double(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).msecsTo(QDateTime::currentDateTimeUtc()))
           / 1000.0;
}

// The address of a link, as a link may hold it: no control characters, no
// spaces at its ends, and no longer than a link is ever written.
QString linkAddress(QString url)
{
    // The cut comes first and counts UTF-16 units. The steps after it only take characters away,
    // so the result stays within the limit: an address of 3000 units is cut to 2048 and may then
    // lose a few more. An address of spaces and control characters alone ends up empty.
    url.truncate(VXRTFMaxHyperlinkLength);
    url.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1F\\x7F]")));
    return url.trimmed();
}

// Numbers the stream's notes and their references in another system,
// keeping their character attributes and formats.
void setNoteSymbolType(VXNoteStream* stream, int32_t type)
{
    // A null stream, or one without a style, is left alone. The new type goes onto the stream as
    // an override and the style itself is only read, so other streams that share the style keep
    // their numbering. The note's own symbol and the reference in the text are separate overrides,
    // and each is set only where the style has a value to derive it from.
    VXNoteStyle* style = stream ? stream->noteStyle() : nullptr;
    if (!style)
        return;
    VXNoteSymbolType* symbolType = VXNoteSymbolType::noteSymbolTypeWithValue(type);
    if (const auto& note = style->values().noteSymbolAttributes)
        stream->setAttributeForKey(note->noteSymbolAttributesWithSymbolType(symbolType), kNoteSymbolAttributesOverride);
    if (const auto& reference = style->values().referenceSymbolAttributes)
        stream->setAttributeForKey(reference->noteSymbolAttributesWithSymbolType(symbolType),
                                   kNoteReferenceSymbolAttributesOverride);
}

QString trimmedInstruction(const QString& text)
{
    // U+0003 is the character that ends paragraphs and cells here, so it can lie inside gathered
    // text where nobody typed it. It goes before the trimming, since trimming would not take it
    // for a space and would leave any blanks in front of it standing.
    QString trimmed = text;
    trimmed.remove(QChar(0x0003));
    return trimmed.trimmed();
}

} // namespace

// ---- closing groups ----

void VXRTFIDocumentBuilder::closedGroup(VXRTFIBuilderState& closed)
{
    // What the group gathered is in closed.output, and the cases that read it here test it first,
    // because a group may end without having had any. Positions in the surrounding text come from
    // currState_ instead, which by now stands for the enclosing group.
    switch (closed.outputType) {
    case 2:
    case 3: closeNote(closed); break;
    case 4: {
        // The fonts have to be resolved before the default one can be looked up by its number. The
        // lookup takes the document's encoding in and may hand back the font's own, which is kept
        // only when a font was found. Otherwise the earlier default font stays, with the
        // document's encoding.
        VXRTFFontManager::sharedManager().resolveFontTableCheckPostscriptNamesBlockPanel(&tableOfFonts_, checkPostscriptNames(),
                                                                                        blockFontMatchingPanel_);
        defaultFontEncoding_ = encoding_;
        uint32_t encoding = defaultFontEncoding_;
        pf::Ref<VXCharacterFont> font = tableOfFonts_.getFontWithNumberEncoding(defaultFontNumber_, &encoding);
        if (font) {
            defaultFont_ = font;
            defaultFontEncoding_ = encoding;
        }
        currState_.setUnresolvedFontEncoding(nullptr, defaultFontEncoding_);
        break;
    }
    case 5:
        closePicture(closed);
        // A picture written straight into the text has no wrapper to
        // place it: it stands where it was read.
        if (!insidePictureWrapper())
            placePendingPicture();
        break;
    case 6: placePendingPicture(); break;
    // Types 9 to 16 fill hooters_ 0 to 7, a header before its footer: type 12 lands in slot 3, the
    // first page's footer. An empty group clears its slot. flushPageRange leaves the slots as they
    // are, so a section that gives no header goes on showing the one before it.
    case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16: {
        const bool empty = !closed.output || closed.output->length() == 0;
        hooters_[closed.outputType - 9] = empty ? nullptr : terminatedText(closed, true);
        break;
    }
    case 17: closeField(); break;
    // The instruction has to close before the result (type 19) does, because closeFieldInstruction
    // clears fieldResult_. The field's own group (type 17) closes last, and closeField then joins
    // the two.
    case 18: closeFieldInstruction(closed.output ? closed.output->text()->string() : QString()); break;
    case 19:
        if (closed.output)
            fieldResult_ = pf::dynamicCast<pf::AttributedString>(closed.output->text()->copy());
        break;
    case 20: placeShape(); break;
    // The text waits in textBoxText_ until the shape around it closes and placeShape knows its
    // size, line and fill. An empty box leaves null there, and placeShape then makes no box.
    case 22:
        if (closed.output && closed.output->length() > 0)
            textBoxText_ = terminatedText(closed, true);
        else
            textBoxText_ = nullptr;
        break;
    case 23:
        if (hasShapeName_ && hasShapeValue_) {
            // These are the file's property names that placeShape and placeAtShapeEdges look up;
            // others are dropped, so a file cannot fill the map with names of its own. The entries
            // with spaces in their names, such as "shape left", do not come this way. A name given
            // twice keeps its last value.
            static const std::set<QString> kept = {QStringLiteral("lineWidth"), QStringLiteral("fLine"), QStringLiteral("lineColor"),
                                                   QStringLiteral("fFilled"), QStringLiteral("fillColor"),
                                                   QStringLiteral("posh"), QStringLiteral("posrelh"),
                                                   QStringLiteral("posv"), QStringLiteral("posrelv")};
            if (kept.count(shapePropertyName_))
                shapeProperties_[shapePropertyName_] = shapePropertyValue_;
        }
        break;
    case 24:
    case 25: {
        // At most 256 characters are kept of a name or a value, and the blanks are trimmed after
        // that cut. The pair is put together only when the property group around both (type 23)
        // closes.
        const QString value = closed.output ? closed.output->text()->string().left(256) : QString();
        if (closed.outputType == 24) {
            shapePropertyName_ = value.trimmed();
            hasShapeName_ = true;
        } else {
            shapePropertyValue_ = value.trimmed();
            hasShapeValue_ = true;
        }
        break;
    }
    case 40: listTable_.endList(); break;
    case 42: listTable_.setLevelText(levelText_); break;
    case 26:
        // A label of spaces and tabs alone (AbiWord writes its lists'
        // numbers so) is no label: the list's own is made instead.
        if (closed.output && closed.output->length() > 0 && !closed.output->string().trimmed().isEmpty()) {
            pendingListText_ = closed.output->text()->mutableCopy();
            currState_.attributesChangedFlag = true;
        }
        break;
    case 27:
    case 28: {
        // Start and end are lengths of the enclosing text at the moment the two groups close. A
        // start at 10 and an end at 25 make the comment cover the 15 characters from 10 on.
        // Starting an identifier again replaces its earlier entry.
        const QString identifier = closed.output ? closed.output->string().trimmed() : QString();
        if (closed.outputType == 27) {
            Annotation annotation;
            annotation.hasStart = true;
            annotation.start = currState_.output ? currState_.output->length() : 0;
            annotations_[identifier] = annotation;
        } else {
            auto found = annotations_.find(identifier);
            if (found != annotations_.end()) {
                found->second.hasEnd = true;
                found->second.end = currState_.output ? currState_.output->length() : 0;
            }
            // The end mark chooses the comment that the author, date and content groups after it
            // belong to. It is noted even when no start with that identifier was seen; those
            // groups then find no entry and write a log line.
            lastAnnotationID_ = identifier;
            hasLastAnnotation_ = true;
        }
        break;
    }
    case 29: {
        // An empty name gives a null author, since authorWithName makes none for it.
        // closeAnnotation then falls back to the default author.
        const QString name = closed.output ? closed.output->string().trimmed() : QString();
        auto found = hasLastAnnotation_ ? annotations_.find(lastAnnotationID_) : annotations_.end();
        if (found == annotations_.end())
            VXLog_imp(1, "setAnnotationAuthor: no curren annotation");
        else
            found->second.author = pf::Ref<VXChangeAuthor>(authorWithName(name));
        break;
    }
    case 32: {
        auto found = hasLastAnnotation_ ? annotations_.find(lastAnnotationID_) : annotations_.end();
        if (found == annotations_.end()) {
            VXLog_imp(1, "setAnnotationDate: no curren annotation");
        } else {
            found->second.hasDate = true;
            found->second.date = VXConvertDTTMToTimeInterval(VXDTTM(closed.output ? closed.output->string().trimmed().toLongLong() : 0));
        }
        break;
    }
    case 30: closeAnnotation(closed); break;
    case 33: {
        // The name is cut at 256 characters, the same length closeFieldInstruction allows a
        // PAGEREF target, so a reference to a longer name still matches its bookmark.
        const QString name = closed.output ? trimmedInstruction(closed.output->text()->string()).left(256) : QString();
        if (!name.isEmpty())
            pushRaw(VXBookmark::bookmarkWithTargetID(name)->modelString(resolvedAttributes().get()).get());
        break;
    }
    default: break;
    }
}

// ---- tables ----

void VXRTFIDocumentBuilder::tableWord(const VXRTFKeyword& row, int32_t n)
{
    // tableState is 0 outside a table, 1 once a row is being defined, 3 while a cell gathers text,
    // 2 after a cell's mark and 4 after the row's end. Finished rows collect in s.table, and
    // flushTable later turns them into row groups together, since the column grid depends on the
    // edges of all rows.
    VXRTFIBuilderState& s = currState_;
    if (row.group == VXRTFGroupCellBorder) {
        // A package keeps border widths in single precision; made so here,
        // the import draws exactly as the document it is saved as.
        if (row.value == 0)
            s.borderWidth = float(std::clamp(n, 0, 2000) / 20.0);
        else if (pf::Ref<VXColor> color = colorAt(n))
            s.borderColor = color;
        return;
    }
    // A row definition while the row still has cells to come begins a
    // table inside the cell (a row defined again after its last cell, as
    // many writers do, stands beside them).
    // Before the first cell's text, only one in a deeper group than the
    // row's own definition is a nested table.
    const bool midRow = s.tableState == 2 || s.tableState == 3
                        || (s.tableState == 1 && s.table && stateStack_.size() > s.table->rowGroupDepth);
    // Fewer finished cells than edges means the row is still open. With three edges and one cell
    // read, 1 < 3 and a new "trowd" starts a nested table; after the third cell 3 < 3 fails and
    // the same word belongs to the outer row. The word itself is compared because the value 0
    // alone need not mean "trowd".
    if (midRow && s.table && s.table->rowCells.size() < s.table->rowCellEdges.size() && row.value == 0
        && std::strcmp(row.word, "trowd") == 0)
        s.insideNestedTable = true;
    if (s.insideNestedTable) {
        // The nested table's row and edge words define nothing of the outer
        // table; its cell marks end paragraphs of the outer cell.
        if (row.value == 2)
            pushCharacter(u'\r');
        return;
    }
    switch (row.value) {
    case 0:
        // Only a definition outside a table or after a finished row begins a new row. From state 4
        // the book is reused, so the row joins the same table. A definition repeated in states 1
        // to 3 clears nothing, and its edges are added behind the first ones, which the end of the
        // row allows for.
        if (s.tableState == 0 || s.tableState == 4) {
            if (!s.table || s.tableState == 0)
                s.table = std::make_shared<VXRTFITableBook>();
            s.table->rowCells.clear();
            s.table->rowCellEdges.clear();
            s.table->rowGroupDepth = stateStack_.size();
            s.tableState = 1;
            s.borders.clear();
            s.attributesChangedFlag = true;
        }
        break;
    case 1: {
        if (!s.table)
            break;
        VXRTFITableBook& book = *s.table;
        const size_t cells = book.rowCells.size();
        // A row that ends without a cell adds nothing to the table, but the state still moves to
        // 4, so that the next definition starts afresh.
        if (cells == 0) {
            s.tableState = 4;
            break;
        }
        VXRTFIRow finished;
        finished.leftEdge = s.tableRowLeftEdge;
        finished.isRTL = s.tableIsRTL;
        finished.contents = book.rowCells;
        // A row defined both before and after its cells has each edge twice: three cells and six
        // edges, of which the first three are used. When the counts fit neither way, edges are
        // made up 20 points apart; from a left edge of 0, three cells end at 20, 40 and 60.
        if (book.rowCellEdges.size() == cells)
            finished.edges = book.rowCellEdges;
        else if (book.rowCellEdges.size() == cells * 2)
            finished.edges.assign(book.rowCellEdges.begin(), book.rowCellEdges.begin() + qsizetype(cells));
        else
            for (size_t i = 0; i < cells; ++i)
                finished.edges.push_back({s.tableRowLeftEdge + 20.0 * double(i + 1), {}});
        book.rows.push_back(std::move(finished));
        book.rowCells.clear();
        book.rowCellEdges.clear();
        // Left edge and direction belong to one row, so they go back to their defaults here. A
        // following row that does not state them does not inherit them.
        s.tableIsRTL = false;
        s.tableRowLeftEdge = 0;
        s.borders.clear();
        s.tableState = 4;
        break;
    }
    case 2: {
        // A cell mark with no table around it still ends its paragraph, so the text before and
        // after it does not run together.
        if (s.tableState == 0 || !s.table) {
            pushCharacter(0x0003);
            break;
        }
        // A cell that had no text has no string yet and gets an empty one here. The mark is pushed
        // before the copy is taken, so even an empty cell holds its own terminating U+0003.
        if (s.tableState != 3) {
            s.tableCell = pf::MutableAttributedString::create();
            s.tableState = 3;
        }
        pushCharacter(0x0003);
        // Cells past the 4096th are dropped from the row. The bound on edges in the next case is
        // twice this one, which leaves room for a full row that is defined twice.
        if (s.table->rowCells.size() < 4096)
            s.table->rowCells.push_back(pf::dynamicCast<pf::AttributedString>(s.tableCell->copy()));
        s.tableCell = nullptr;
        s.tableState = 2;
        break;
    }
    case 3: s.tableIsRTL = row.parameter == 1; break;
    case 4:
        // The side last described is still open and has to be stored before the borders are copied
        // into the edge. n is the position of the cell's right edge, not its width: 2880 puts it
        // at 144 points. Borders and merge marks are cleared afterwards, so the next cell starts
        // with none.
        s.resoveCurrentBorder();
        if (s.table && s.table->rowCellEdges.size() < 8192)
            s.table->rowCellEdges.push_back({n / 20.0, s.borders, pendingCellMerge_.left, pendingCellMerge_.above});
        s.borders.clear();
        pendingCellMerge_ = {};
        break;
    case 5: s.tableRowLeftEdge = n / 20.0; break;
    case 6:
        // Naming a new side closes the one before, so this has to run before whichCellBorder
        // changes; otherwise the old width and colour would go to the new side. The new side
        // starts as 1 point of black until width or colour words say otherwise.
        s.resoveCurrentBorder();
        s.whichCellBorder = row.parameter;
        s.borderWidth = 1;
        s.borderColor = VXColor::colorWithRedGreenBlueAlpha(0, 0, 0, 1);
        break;
    default: break;
    }
}

// Builds one column grid from the edges of all gathered rows, lays each row's cells on it as
// spans, joins rows that share a vertical merge, and appends the resulting row groups to the
// current output. Left edge and direction are taken from the first row and serve the whole table.
// Does nothing when no row was finished.
void VXRTFIDocumentBuilder::flushTable()
{
    if (!currState_.table || currState_.table->rows.empty())
        return;
    std::vector<VXRTFIRow>& rows = currState_.table->rows;
    const double leftEdge = rows.front().leftEdge;
    const bool rtl = rows.front().isRTL;
    std::vector<double> boundaries;
    for (VXRTFIRow& row : rows) {
        double running = leftEdge;
        for (VXRTFICellEdge& edge : row.edges) {
            // Pushes each edge at least 4 points past the one before it, so the edges of a row
            // strictly increase: from a left edge of 0, edges at 2 and 3 become 4 and 8. The value
            // is written back into the row because the search further down looks for exactly this
            // number among the boundaries.
            edge.x = std::max(running + 4, edge.x);
            running = edge.x;
            boundaries.push_back(edge.x);
        }
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
    std::vector<double> widths;
    double position = leftEdge;
    for (double boundary : boundaries) {
        // Edges of different rows may lie closer than 4 points, and such a column is widened. The
        // position moves on by the width actually used, so later columns make up for it: from 0,
        // lines at 100, 101 and 200 give widths of 100, 4 and 96.
        const double width = std::max(4.0, boundary - position);
        widths.push_back(width);
        position += width;
    }
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(widths).get(), leftEdge < 0 ? 0 : leftEdge, 0.5, 0.5);
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), VXTableStyle::defaultTableStyle()}}).get(),
            VXParagraphDirection::paragraphDirectionWithIsRTL(rtl), 0, 0, 0, 0, VXNewTableRepeatingHeaderMode::none());
    const pf::Ref<VXCellBorder> defaultBorder =
        VXCellBorder::initWithBorderTypeWidthColor(0, 1, VXColor::colorWithRedGreenBlueAlpha(0, 0, 0, 1));
    // The sides of VXRTFICellOverrideSets::Borders, as the row's edges number them.
    static const int kBorderSides[] = {3, 4, 1, 2, 5, 6};
    VXRTFICellOverrideSets overrideSets;
    // Each row's cells as grid spans; a cell merged into the one before it
    // widens that one instead.
    struct Placed {
        // Column and width count grid columns, while cell is the index into the row's own contents
        // and edges. The two differ as soon as an earlier cell in the row spans several columns or
        // was merged.
        int64_t column = 0, width = 1;
        size_t cell = 0;
        bool continuesAbove = false;
    };
    std::vector<std::vector<Placed>> placed(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        const VXRTFIRow& row = rows[r];
        int64_t previousEnd = 0;
        for (size_t c = 0; c < row.contents.size() && c < row.edges.size(); ++c) {
            const auto found = std::lower_bound(boundaries.begin(), boundaries.end(), row.edges[c].x);
            // The end is one past the column whose right line is the cell's edge. With lines at
            // 100, 200 and 300, a row with edges at 200 and 300 gets a cell over columns 0 and 1
            // and another over column 2. A cell takes at least one column, even when its edge is
            // not found.
            int64_t end = previousEnd + 1;
            if (found == boundaries.end() || *found != row.edges[c].x)
                VXLog_imp(1, "Bad edge!");
            else
                end = std::max(previousEnd + 1, int64_t(found - boundaries.begin()) + 1);
            // A cell merged to the left only stretches the one before it, whose contents and
            // borders stay in use; its own contents are left out. The first cell of a row has
            // nothing to merge with and is placed as usual.
            if (row.edges[c].continuesLeft && !placed[r].empty())
                placed[r].back().width = end - placed[r].back().column;
            else
                placed[r].push_back({previousEnd, end - previousEnd, c, row.edges[c].continuesAbove});
            previousEnd = end;
        }
    }
    // Whether row r has a cell merged into the one above at that column.
    auto continuesAt = [&](size_t r, int64_t column) {
        // Merging upward goes by the column where a cell starts, so a continuing cell that starts
        // at another column does not lengthen the cell asked about.
        for (const Placed& p : placed[r])
            if (p.column == column && p.continuesAbove)
                return true;
        return false;
    };
    auto continuesAny = [&](size_t r) {
        return std::any_of(placed[r].begin(), placed[r].end(), [](const Placed& p) { return p.continuesAbove; });
    };
    // Rows joined by vertical merges make one row group, whose cells span
    // its rows.
    VXTableRowGroupArray groups;
    // s is the first row of a group and end the row after its last. If row 1 of three has a cell
    // that continues upward and row 2 has none, the groups are rows 0 and 1, then row 2 alone. The
    // loop ends because end is at least s + 1.
    for (size_t s = 0; s < rows.size();) {
        size_t end = s + 1;
        while (end < rows.size() && continuesAny(end))
            ++end;
        auto cells = pf::MutableArray::create();
        for (size_t r = s; r < end; ++r) {
            for (const Placed& p : placed[r]) {
                // A continuing cell below the group's first row makes no cell of its own, and its
                // contents are not kept. In the first row there is nothing above to continue, so
                // such a cell is made like any other.
                if (p.continuesAbove && r > s)
                    continue;
                uint64_t extent = 1;
                // Counts the rows directly below whose cell at this column continues upward, and
                // stops at the first that does not or at the group's end. With continuing cells in
                // the next two rows the extent is 3.
                while (r + extent < end && continuesAt(r + extent, p.column))
                    ++extent;
                const VXRTFICellEdge& edge = rows[r].edges[p.cell];
                VXRTFICellOverrideSets::Borders borders;
                // Every cell gets all six sides. One the file did not describe takes
                // defaultBorder, so the override sets are complete.
                for (size_t i = 0; i < borders.size(); ++i) {
                    const auto border = edge.borders.find(kBorderSides[i]);
                    borders[i] = border == edge.borders.end() ? defaultBorder : border->second;
                }
                // The row in the rectangle counts from the group's first row, hence r - s, while
                // the column counts over the whole table.
                cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(
                    VXGridRectMake(p.column, int64_t(r - s), p.width, int64_t(extent)), rows[r].contents[p.cell].get(),
                    overrideSets.setWithBorders(borders).get()));
            }
        }
        std::vector<double> heights(end - s, 2.0);
        groups.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, VXTableFloatArray(heights).get(), cells.get(), s, rows.size()));
        s = end;
    }
    // Emptying the rows makes another call do nothing until new rows are finished. The table's
    // text takes the attributes that hold at this point.
    rows.clear();
    if (currState_.output)
        currState_.output->appendAttributedString(
            VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(groups, resolvedAttributes().get()).get());
}

// ---- page and section words ----

void VXRTFIDocumentBuilder::recomputeColumnWidth()
{
    // Has to run after each change of page width, document margins, column count or gutter. The
    // defaults give 612 - 180 = 432 points; two columns with a gutter of 720 twips, 36 points,
    // leave (432 - 36) / 2 = 198 each. closePicture fits uncropped pictures into this width.
    originalPageWidth_ = pageWidth_ - (documentMargins_.innerOrLeft + documentMargins_.outerOrRight);
    if (numberOfColumns_ <= 1)
        columnWidth_ = originalPageWidth_;
    else
        columnWidth_ = (originalPageWidth_ - gutterWidth_ / 20.0 * (numberOfColumns_ - 1)) / numberOfColumns_;
}

void VXRTFIDocumentBuilder::pageWord(int16_t value, int32_t n)
{
    // Twips to points: 12240 gives a width of 612. A paper size below 1 or a negative margin is
    // ignored and the earlier value stays. Only an accepted width or height marks the paper as
    // given, which flushPageRange asks when it compares a section's paper.
    const double points = n / 20.0;
    switch (value) {
    case 0: if (n >= 1) pageWidth_ = points, paperSizeGiven_ = true; break;
    case 1: if (n >= 1) pageHeight_ = points, paperSizeGiven_ = true; break;
    case 2: if (n >= 0) documentMargins_.innerOrLeft = points; break;
    case 3: if (n >= 0) documentMargins_.outerOrRight = points; break;
    case 4: if (n >= 0) documentMargins_.top = points; break;
    case 5: if (n >= 0) documentMargins_.bottom = points; break;
    default: break;
    }
    recomputeColumnWidth();
}

void VXRTFIDocumentBuilder::sectionWord(const VXRTFKeyword& row, int32_t n, bool used)
{
    // Note placement; a stream this import made already takes it too (a
    // document's own stream keeps its style).
    if (row.value == 14 || row.value == 15) {
        // The choice is kept even when no stream exists yet, because noteStream reads it when it
        // makes one. The position numbers here and there have to agree: 0 and 1 for footnotes, 2
        // and 3 for endnotes.
        footnotesBelow_ = row.value == 15;
        if (!noteStreamContext_ && footnoteStream_ && footnoteStream_->noteStyle())
            footnoteStream_->noteStyle()->setNotePosition(VXNotePosition::notePositionWithValue(footnotesBelow_ ? 1 : 0));
        return;
    }
    if (row.value == 16 || row.value == 17) {
        endnotesAtSectionEnd_ = row.value == 16;
        if (!noteStreamContext_ && endnoteStream_ && endnoteStream_->noteStyle())
            endnoteStream_->noteStyle()->setNotePosition(VXNotePosition::notePositionWithValue(endnotesAtSectionEnd_ ? 3 : 2));
        return;
    }
    switch (row.value) {
    case 0:
        // The section has to be closed first: terminateSection moves lastSectionStart_ to the end
        // of the text, and flushPageRange covers the text up to that point. How the page range
        // starts is reset only after the range has been written with it.
        terminateSection(false);
        flushPageRange(false);
        pageRangeStartOn_ = 0;
        break;
    case 1:
        // Kind 0 changes the mark that terminateSection left at the end of the section before,
        // from U+F501 to U+F502. One character replaces one, so stored positions stay valid. Kinds
        // from 2 on set how the coming page range starts, as 1 and up; kind 1 changes nothing.
        if (row.parameter == 0) {
            pf::MutableAttributedString* text = mainOutput_->text();
            if (currState_.outputType == 1 && lastSectionStart_ > 0 && lastSectionStart_ <= text->length()
                && text->characterAtIndex(lastSectionStart_ - 1) == QChar(0xF501))
                text->replaceCharactersInRangeWithString(pf::makeRange(lastSectionStart_ - 1, 1), QString(QChar(0xF502)));
        } else if (row.parameter >= 2) {
            pageRangeStartOn_ = row.parameter - 1;
        }
        break;
    case 2:
        // Clearing the flags is enough for the margins: the old numbers stay in pageRangeMargins_,
        // but flushPageRange does not read one whose flag is off. The stored headers and footers
        // and the header and footer distances are left as they are.
        pageRangeMarginsGiven_.fill(false);   // the document's again
        differentFirstPage_ = false;          // a title page is the section's own
        pageRangeIsLandscape_ = false;        // and so is a turned page
        sectionPaperWidth_ = sectionPaperHeight_ = 0;
        numberOfColumns_ = 1;
        gutterWidth_ = 720;
        gutterLineOn_ = false;
        columnOrder_ = 0;
        lineNumberingIncrement_ = 0;
        lineNumberingStart_ = 1;
        lineNumberingRestartMode_ = 0;
        lineNumberingDistance_ = 18;
        recomputeColumnWidth();
        break;
    // The lower bound of 1 keeps a zero or negative count out of the column width, which divides
    // by this number.
    case 3: numberOfColumns_ = std::clamp(n, 1, 32); recomputeColumnWidth(); break;
    case 4: gutterWidth_ = std::max(0, n); recomputeColumnWidth(); break;
    case 5: gutterLineOn_ = true; break;
    case 6: columnOrder_ = row.parameter; break;
    case 7: differentFirstPage_ = true; break;
    case 8:
        // Parameters 1 to 4 are left, right, top and bottom, and parameter - 1 is the flag
        // flushPageRange tests for the same side. A negative margin is ignored and leaves the flag
        // off, so the document's margin is used.
        if (n >= 0 && row.parameter >= 1 && row.parameter <= 4) {
            const double points = n / 20.0;
            (row.parameter == 1 ? pageRangeMargins_.innerOrLeft
             : row.parameter == 2 ? pageRangeMargins_.outerOrRight
             : row.parameter == 3 ? pageRangeMargins_.top
                                  : pageRangeMargins_.bottom) = points;
            pageRangeMarginsGiven_[size_t(row.parameter - 1)] = true;
        }
        break;
    // The word without a number turns the page; only an explicit 0 turns it back.
    case 9: pageRangeIsLandscape_ = n != 0 || !used; break;
    case 18:
    case 19:
        (row.value == 18 ? sectionPaperWidth_ : sectionPaperHeight_) = std::max(0, n);
        // Decided once both sides are known, so the order of the two words does not matter. 15840
        // by 12240 is a turned page and 12240 by 15840 an upright one, whatever the landscape word
        // said before.
        if (sectionPaperWidth_ > 0 && sectionPaperHeight_ > 0)
            pageRangeIsLandscape_ = sectionPaperWidth_ > sectionPaperHeight_;
        break;
    case 10: lineNumberingIncrement_ = 1; break;
    case 11: lineNumberingDistance_ = n == 0 ? 18 : n / 20.0; break;
    case 12: lineNumberingStart_ = n; break;
    case 13: lineNumberingRestartMode_ = row.parameter; break;
    default: break;
    }
}

void VXRTFIDocumentBuilder::terminateSection(bool final)
{
    // Only the main text has sections. A section word inside a note or a header changes neither
    // text nor positions here.
    if (currState_.outputType != 1)
        return;
    pf::MutableAttributedString* text = mainOutput_->text();
    if (lastSectionStart_ > text->length())
        lastSectionStart_ = text->length();
    const uint64_t start = lastSectionStart_;
    // The end mark is pushed before the range is measured, so it belongs to the section it closes
    // and carries its attributes. The last section ends with the plain U+0003 instead of a section
    // mark.
    pushUnicode(final ? char16_t(0x0003) : char16_t(0xF501), nullptr, nullptr, false);
    text = mainOutput_->text();
    const pf::Range range = pf::makeRange(start, text->length() - start);
    if (range.length == 0)
        return;
    // The section's attributes go on in one pass over its runs: a pass a
    // key was most of closing a section of a long table.
    auto section = pf::MutableDictionary::create();
    section->setObjectForKey(defaultSectionStyle_, kSectionStyleKey);
    section->setObjectForKey(pf::Ref<pf::Object>(VXColumnOrder::columnOrderWithValue(columnOrder_)), kColumnOrderKey);
    // Count, gutter and line between columns are written only for more than one column; a section
    // with a single column carries no such overrides. The gutter is turned from twips into points:
    // 720 gives 36.
    if (numberOfColumns_ > 1) {
        section->setObjectForKey(pf::num(numberOfColumns_), kColumnCountOverride);
        section->setObjectForKey(VXFloat::initWithNumber(gutterWidth_ / 20.0), kColumnGutterWidthOverride);
        if (gutterLineOn_)
            section->setObjectForKey(pf::Ref<pf::Object>(VXStrokeType::strokeTypeWithValue(1)), kColumnGutterLineTypeOverride);
    }
    // An increment of 0 means the section numbers no lines, and then distance, start and restart
    // mode are not written either. The start gets a key of its own only when it differs from 1.
    if (lineNumberingIncrement_ != 0) {
        VXLineNumberingAttributes::Values values = VXLineNumberingAttributes::defaultValues();
        values.restartMode = pf::Ref<VXLineNumberingRestartMode>(
            VXLineNumberingRestartMode::lineNumberingRestartModeWithValue(lineNumberingRestartMode_));
        values.increment = pf::num(lineNumberingIncrement_);
        values.numberingDistanceFromLine = VXFloat::initWithNumber(lineNumberingDistance_);
        values.numberingAlignment = pf::Ref<VXLineNumberingAlignment>(VXLineNumberingAlignment::lineNumberingAlignmentWithValue(2));
        section->setObjectForKey(
            VXLineNumbering::initWithLineNumberingAttributes(VXLineNumberingAttributes::initWithValues(values)), kLineNumbering);
        if (lineNumberingStart_ != 1)
            section->setObjectForKey(pf::num(lineNumberingStart_), kLineNumberingStartAt);
    }
    text->addAttributesRange(section.get(), range);
    // The next section starts after the mark just pushed. flushPageRange takes this same position
    // as the end of the page range.
    lastSectionStart_ = text->length();
}

void VXRTFIDocumentBuilder::setHooterText(pf::MutableDictionary* target, const pf::AttributedString* hooter, const QString& part,
                                          bool header, double leastRoom)
{
    const QString which = header ? QStringLiteral("Header") : QStringLiteral("Footer");
    // The header stands in the page's margin from its distance to the edge
    // on; the body starts at the margin, or below the header where that is
    // taller. The pages lay the text out and take the larger of the two.
    target->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), part + which + QStringLiteral("VisibleOverride"));
    // The keys are put together from the page family and the kind. A header for "odd" sets
    // oddHeaderVisibleOverride, oddHeaderHeightOverride, oddAutoHeaderHeightOverride and
    // oddHeaderTextOverride, so the family names passed in are part of the attribute names and
    // cannot be changed alone.
    target->setObjectForKey(VXFloat::initWithNumber(std::max(0.0, leastRoom)), part + which + QStringLiteral("HeightOverride"));
    target->setObjectForKey(pf::Ref<pf::Object>(VXBool::no()), part + QStringLiteral("Auto") + which + QStringLiteral("HeightOverride"));
    target->setObjectForKey(pf::Ref<pf::Object>(const_cast<pf::AttributedString*>(hooter)), part + which + QStringLiteral("TextOverride"));
}

void VXRTFIDocumentBuilder::flushPageRange(bool final)
{
    // The range runs from the last flushed position to the end of the last closed section. It is
    // empty when no section was closed since, and a second call in a row therefore does nothing.
    if (lastPageRangeStart_ >= lastSectionStart_)
        return;
    pf::MutableAttributedString* text = mainOutput_->text();
    if (lastSectionStart_ > text->length())
        return;
    if (!final && lastSectionStart_ > 0 && text->characterAtIndex(lastSectionStart_ - 1) == QChar(0xF501))
        text->replaceCharactersInRangeWithString(pf::makeRange(lastSectionStart_ - 1, 1), QString(QChar(0xF501)));
    const uint64_t start = lastPageRangeStart_, end = lastSectionStart_;
    const pf::Range range = pf::makeRange(start, end - start);
    // Gathered and put on in one pass over the range's runs, as a section's.
    auto page = pf::MutableDictionary::create();
    page->setObjectForKey(defaultPageStyle_, kPageStyleKey);
    // A section's margins are the document's where the section gives none.
    Margins m = pageRangeMargins_;
    if (!pageRangeMarginsGiven_[0])
        m.innerOrLeft = documentMargins_.innerOrLeft;
    if (!pageRangeMarginsGiven_[1])
        m.outerOrRight = documentMargins_.outerOrRight;
    if (!pageRangeMarginsGiven_[2])
        m.top = documentMargins_.top;
    if (!pageRangeMarginsGiven_[3])
        m.bottom = documentMargins_.bottom;
    // Which of the stored headers and footers this range shows.
    auto shown = [&](int index) { return hooters_[index] && hooters_[index]->length() > 0; };
    // Slots 0 and 1 hold the main header and footer, 2 and 3 the first page's, 4 and 5 the left
    // pages', 6 and 7 the right pages'. Where there is no main one, the right pages' stands in, so
    // a file that gives only that still shows it without facing pages.
    const int oddHeader = shown(0) ? 0 : 6, oddFooter = shown(1) ? 1 : 7;
    const bool header = (differentFirstPage_ && shown(2)) || (documentHasFacingPages_ ? shown(4) || shown(6) : shown(oddHeader));
    const bool footer = (differentFirstPage_ && shown(3)) || (documentHasFacingPages_ ? shown(5) || shown(7) : shown(oddFooter));
    // A page with a header has its top margin where the header starts.
    const double top = header ? std::min(m.top, headerDistance_ / 20.0) : m.top;
    const double bottom = footer ? std::min(m.bottom, footerDistance_ / 20.0) : m.bottom;
    pf::Ref<VXPageMarginsAndOrientation> margins =
        VXPageMarginsAndOrientation::initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
            m.facingPages, pageRangeIsLandscape_, top, bottom, m.outerOrRight, m.innerOrLeft);
    // A section on paper other than the document's keeps its own; turned
    // or not, the same paper is the document's.
    if (sectionPaperWidth_ > 0 && sectionPaperHeight_ > 0) {
        // Both papers are compared standing upright. A section of 15840 by 12240 twips is 792 by
        // 612 points, the same paper as a document of 612 by 792, and needs no size of its own.
        // When the document named no paper, the section's is set in any case.
        const pf::Size paper{sectionPaperWidth_ / 20.0, sectionPaperHeight_ / 20.0};
        const auto upright = [](pf::Size size) {
            return pf::Size{std::min(size.width, size.height), std::max(size.width, size.height)};
        };
        if (!paperSizeGiven_ || upright(paper) != upright(pf::Size{pageWidth_, pageHeight_}))
            margins = margins->marginsAndOrientationBySettingPaperSize(paper);
    }
    page->setObjectForKey(margins, kMarginsAndOrientationOverride);
    // The least room is what the margin lost when it was moved to the header's or footer's edge.
    // Slots without text set nothing.
    auto set = [&](int index, const char* family, bool isHeader) {
        if (shown(index))
            setHooterText(page.get(), hooters_[index].get(), QString::fromLatin1(family), isHeader,
                          isHeader ? m.top - top : m.bottom - bottom);
    };
    if (differentFirstPage_) {
        // The flag is set even when the first page has neither header nor footer of its own, which
        // is how a title page without them is told from the pages after it.
        page->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), kDifferentFirstPageOverride);
        set(2, "firstPage", true);
        set(3, "firstPage", false);
    }
    if (documentHasFacingPages_) {
        page->setObjectForKey(pf::Ref<pf::Object>(VXBool::yes()), kDifferentOddAndEvenPagesOverride);
        set(4, "even", true);
        set(5, "even", false);
        set(6, "odd", true);
        set(7, "odd", false);
    } else {
        page->setObjectForKey(pf::Ref<pf::Object>(VXBool::no()), kDifferentOddAndEvenPagesOverride);
        set(oddHeader, "odd", true);
        set(oddFooter, "odd", false);
    }
    if (pageRangeStartOn_ != 0)
        page->setObjectForKey(pf::Ref<pf::Object>(VXPageRangeStartOn::pageRangeStartOnWidthValue(pageRangeStartOn_)),
                              kPageSectionStartOn);
    text->addAttributesRange(page.get(), range);
    // The next range starts where this one ended, so no text belongs to two ranges.
    lastPageRangeStart_ = lastSectionStart_;
}

// ---- notes ----

VXNoteStream* VXRTFIDocumentBuilder::noteStream(bool endnote)
{
    // There is one stream for each kind, made at the first call and returned from then on. Words
    // about numbering may be that first call, before any note was read, so a stream can exist in a
    // file that has no notes.
    pf::Ref<VXNoteStream>& cached = endnote ? endnoteStream_ : footnoteStream_;
    if (cached)
        return cached.get();
    VXNoteStyle::Values values = VXNoteStyle::defaultValues(defaultCharacterStyle_.get(), defaultParagraphStyle_.get());
    const int32_t position = endnote ? (endnotesAtSectionEnd_ ? 3 : 2) : (footnotesBelow_ ? 1 : 0);
    values.notePosition = pf::Ref<VXNotePosition>(VXNotePosition::notePositionWithValue(position));
    values.indexingType = pf::Ref<VXNoteIndexingType>(VXNoteIndexingType::noteIndexingTypeWithValue(0));   // numbered through
    auto style = VXNoteStyle::initWithNameStyleIDValues(endnote ? QStringLiteral("RTF Endnotes") : QStringLiteral("RTF Footnotes"),
                                                        VXGenerateUniqueStyleID(VXStyleKind::Note), values);
    auto stream = VXNoteStream::initWithNameNoteStyle(VXLocalizedString(endnote ? "Endnote" : "Footnote"), style.get());
    // With a context, an existing stream may take the place of the one just built. That stream
    // brings its own style, so the new style is registered only when the new stream is the one
    // kept.
    pf::Ref<VXNoteStream> matched;
    if (noteStreamContext_)
        matched = noteStreamContext_->matchAndRegisterNoteStreamForceMatch(stream.get(), forceMatchNoteStreams_);
    if (endnote)
        setNoteSymbolType(stream.get(), 2);
    if (matched) {
        cached = matched;
    } else {
        cached = stream;
        styleContext_->matchStyleAndRegisterInContext(style.get());
    }
    return cached.get();
}

void VXRTFIDocumentBuilder::noteWord(const VXRTFKeyword& row, int32_t n)
{
    if (row.value == 0) {
        // U+F600 holds the place of the note's number inside its text. closeNote looks for it to
        // find where the text proper begins, so it is pushed only within a footnote or an endnote.
        if (currState_.outputType == 2 || currState_.outputType == 3)
            pushUnicode(0xF600, nullptr, nullptr, false);
        return;
    }
    // Streams from a given context keep the numbering they have, so the words that follow change
    // nothing there.
    if (noteStreamContext_)
        return;
    const bool endnote = row.parameter == 1 || row.value == 5;
    switch (row.value) {
    case 1:
        noteStream(false)->setAttributeForKey(pf::Ref<pf::Object>(VXNoteIndexingType::noteIndexingTypeWithValue(1)),
                                              kIndexingTypeOverride);
        break;
    case 2:
        noteStream(endnote)->setAttributeForKey(pf::Ref<pf::Object>(VXNoteIndexingType::noteIndexingTypeWithValue(2)),
                                                kIndexingTypeOverride);
        break;
    case 3: noteStream(endnote)->setStartingIndex(std::max(0, n)); break;
    case 4:
    case 5: setNoteSymbolType(noteStream(endnote), row.parameter); break;
    default: break;
    }
}

void VXRTFIDocumentBuilder::closeNote(VXRTFIBuilderState& closed)
{
    // The paragraph break at the end is kept, as the note's text needs one.
    pf::Ref<pf::AttributedString> noteText = terminatedText(closed, false);
    if (!noteText)
        return;
    const QString plain = noteText->string();
    uint64_t prefix = 0;
    // Leaves out everything up to the number's place and the blanks after it. From the mark, a
    // space, "Hi" and U+0003, the note keeps "Hi" and U+0003. If nothing but blanks follows, the
    // last character is kept all the same, so the body is not empty.
    const qsizetype mark = plain.indexOf(QChar(0xF600));
    if (mark >= 0) {
        qsizetype after = mark + 1;
        while (after < plain.size() && plain.at(after).isSpace())
            ++after;
        prefix = uint64_t(after >= plain.size() ? plain.size() - 1 : after);
    }
    pf::Ref<pf::AttributedString> body =
        noteText->attributedSubstringFromRange(pf::makeRange(prefix, noteText->length() - prefix));
    const bool endnote = closed.outputType == 3;
    VXNoteStream* stream = noteStream(endnote);
    // The first note's mark says how the stream's note symbols look.
    bool& first = endnote ? didProcessEndnotes_ : didProcessFootnotes_;
    if (!first && mark >= 0 && !noteStreamContext_ && stream) {
        // Starts from an override on the stream if there is one and else from the style, so a
        // symbol type that a word has set is kept while the look changes. Later notes of the same
        // kind do not alter it, even when the first one had no mark.
        auto* current = dynamic_cast<VXNoteSymbolAttributes*>(stream->attributes()->objectForKey(kNoteSymbolAttributesOverride));
        if (!current && stream->noteStyle())
            current = stream->noteStyle()->values().noteSymbolAttributes.get();
        if (current) {
            pf::Ref<pf::Dictionary> markAttributes =
                dictionaryByExtractingCharacterAttributes(noteText->attributesAtIndex(uint64_t(mark), nullptr));
            stream->setAttributeForKey(current->noteSymbolAttributesWithCharacterAttributes(markAttributes.get()),
                                       kNoteSymbolAttributesOverride);
        }
    }
    first = true;
    pf::Ref<VXNote> note = VXNote::initWithTextStreamRuntimeID(body.get(), stream, 0);
    if (!note)
        return;
    // The note goes in as a placeholder where its group stood, with the attributes that hold
    // there.
    pushRaw(note->modelString(resolvedAttributes().get()).get());
}

// ---- fields ----

void VXRTFIDocumentBuilder::closeFieldInstruction(const QString& instructionText)
{
    const QString instruction = trimmedInstruction(instructionText);
    // Clears what the field before left behind. The codes are 1 page number, 2 page count, 3
    // symbol, 4 link and 5 page reference. 0 stays when the instruction is unknown or incomplete,
    // and closeField then puts the stored result in as plain text.
    fieldInstruction_ = 0;
    fieldSymbolCharacter_ = 0;
    fieldSymbolFont_.clear();
    fieldHyperlinkURL_.clear();
    fieldResult_ = nullptr;
    // Tested first, and NUMPAGES before PAGE, because the tests look for the word anywhere in the
    // instruction and "PAGE" is part of both. In another order they would be taken for plain page
    // numbers.
    if (instruction.contains(QStringLiteral("PAGEREF"))) {
        // A reference to the bookmark's page, and the result text after it.
        static const QRegularExpression target(QStringLiteral("PAGEREF\\s+([^\\s\\\\]+)"));
        // The name ends at a blank or a backslash: "PAGEREF chapter2 \h" gives "chapter2". With no
        // name the code stays 0 and the stored result is shown.
        const QString name = target.match(instruction).captured(1).left(256);
        if (!name.isEmpty()) {
            auto format = VXReferenceFormat::initWithFormatElementsFormatName({VXReferenceFormatElement::pageNumberElement()}, QString());
            auto reference = VXReference::initWithTargetIDFormatUniqueIDModelStringLength(
                name, format, VXReference::generateReferenceUniqueID(), 1);
            pushUnicode(0xF6FA, &kInlineReferenceKey, reference, false);
            // The live reference shows the page; the result the writer
            // stored is a page of its own layout and is not kept beside it.
            fieldInstruction_ = 5;
        }
        return;
    }
    if (instruction.contains(QStringLiteral("NUMPAGES"))) {
        fieldInstruction_ = 2;
    } else if (instruction.contains(QStringLiteral("PAGE"))) {
        fieldInstruction_ = 1;
    } else if (instruction.contains(QStringLiteral("SYMBOL"))) {
        // Number, font and size have to come in this order: SYMBOL 183 \f "Symbol" \s 10 gives 183
        // and "Symbol". The size must be above 0 but is not used further. Anything else leaves the
        // code at 0, so the result text stands in for the symbol.
        static const QRegularExpression symbol(
            QStringLiteral("SYMBOL\\s+(\\d+)\\s*\\\\f\\s*\"([^\"]*)\"\\s*\\\\s\\s*(\\d+)"));
        const QRegularExpressionMatch match = symbol.match(instruction);
        if (!match.hasMatch())
            return;
        const int number = match.captured(1).toInt();
        const QString font = match.captured(2);
        if (number <= 0 || number > 255 || font.isEmpty() || match.captured(3).toInt() <= 0)
            return;
        fieldInstruction_ = 3;
        fieldSymbolFont_ = font;
        // For the two known symbol fonts the byte is looked up in the font's own encoding, and
        // taken as it is if that yields no single character. Other fonts get a private use
        // character: 74 becomes U+F04A.
        const uint8_t byte = uint8_t(number);
        char16_t converted[4];
        if (font == QStringLiteral("Symbol") && VXConvertFrom8BitToUnicode(22, &byte, 1, converted, 4) == 1)
            fieldSymbolCharacter_ = converted[0];
        else if (font == QStringLiteral("Zapf Dingbats") && VXConvertFrom8BitToUnicode(32, &byte, 1, converted, 4) == 1)
            fieldSymbolCharacter_ = converted[0];
        else if (font == QStringLiteral("Symbol") || font == QStringLiteral("Zapf Dingbats"))
            fieldSymbolCharacter_ = char16_t(number);
        else
            fieldSymbolCharacter_ = char16_t(0xF000 + number);
    } else if (instruction.contains(QStringLiteral("HYPERLINK"))) {
        // The search starts at the keyword, so a quote before it is not mistaken for the address.
        // Without a quote the code stays 0 and the result is kept as plain text.
        const qsizetype quote = instruction.indexOf(QChar(u'"'), instruction.indexOf(QStringLiteral("HYPERLINK")));
        if (quote < 0)
            return;
        // Inside the quoted argument \" is a quote and \\ a backslash, so
        // an address may hold both; any other backslash stays as it is.
        QString address;
        for (qsizetype i = quote + 1; i < instruction.size(); ++i) {
            const QChar c = instruction[i];
            if (c == u'"')
                break;
            if (c == u'\\' && i + 1 < instruction.size() && (instruction[i + 1] == u'"' || instruction[i + 1] == u'\\'))
                ++i;
            address += instruction[i];
        }
        // The \l switch names a place in the document, not an address.
        const qsizetype keyword = instruction.indexOf(QStringLiteral("HYPERLINK"));
        // Only the part between the keyword and the opening quote is searched for the switch, so
        // the same two characters inside an address do not count. HYPERLINK \l "top" becomes
        // "#top".
        if (instruction.mid(keyword, quote - keyword).contains(QStringLiteral("\\l")))
            address.prepend(QLatin1Char('#'));
        fieldHyperlinkURL_ = linkAddress(address);
        fieldInstruction_ = 4;
    }
}

void VXRTFIDocumentBuilder::closeField()
{
    switch (fieldInstruction_) {
    case 0:
        if (fieldResult_ && fieldResult_->length() > 0)
            pushRaw(fieldResult_.get());
        break;
    // Page number and page count go in as placeholder characters. The result stored in the file is
    // not used, since the layout works out its own.
    case 1: pushUnicode(0xF800, nullptr, nullptr, false); break;
    case 2: pushUnicode(0xF6FF, nullptr, nullptr, false); break;
    case 3: {
        // Without a font of that family the character is still pushed, in the font that holds at
        // this point.
        pf::Ref<VXCharacterFont> font = VXCharacterFont::characterFontWithDefaultFaceOfFamily(fieldSymbolFont_);
        if (font)
            pushUnicode(fieldSymbolCharacter_, &kCharacterMainFontKey, font, false);
        else
            pushUnicode(fieldSymbolCharacter_, nullptr, nullptr, false);
        break;
    }
    case 4:
        if (fieldResult_ && fieldResult_->length() > 0 && !fieldHyperlinkURL_.isEmpty()) {
            pf::Ref<pf::MutableAttributedString> display = fieldResult_->mutableCopy();
            QString plain = display->string();
            // A link's text has to stay within one paragraph, so each break in it becomes a space.
            // One character replaces one, which keeps the positions found in plain valid for
            // display while it is being changed.
            for (qsizetype i = 0; i < plain.size(); ++i)
                if (plain.at(i) == QChar(0x000D) || plain.at(i) == QChar(0x0003))
                    display->replaceCharactersInRangeWithString(pf::makeRange(uint64_t(i), 1), QStringLiteral(" "));
            auto link = VXHyperlink::initWithDisplayTextUrlStringDisplayAsLinkIdentification(display.get(), fieldHyperlinkURL_, true, 0);
            pushRaw(link->modelString(resolvedAttributes().get()).get());
        }
        break;
    case 5: break;   // a page reference, already in the text
    default: break;
    }
    // Cleared so that a following field that closes without an instruction does not repeat this
    // one.
    fieldInstruction_ = 0;
    fieldResult_ = nullptr;
}

// ---- pictures ----

void VXRTFIDocumentBuilder::pictureWord(const VXRTFKeyword& row, int32_t n)
{
    // Picture words count only directly in a picture group; elsewhere they would leave values for
    // the next picture.
    if (currState_.outputType != 5)
        return;
    switch (row.value) {
    case 0: pictureType_ = row.parameter; break;
    // Scales are percentages. Their lower bound of 1 also keeps them from making a divisor in
    // closePicture zero. Crops are in twips and bounded to 14400 points either way; a negative one
    // adds room instead of cutting.
    case 1: pictureXScale_ = std::clamp(n, 1, 10000); break;
    case 2: pictureYScale_ = std::clamp(n, 1, 10000); break;
    case 3: pictureTopCrop_ = std::clamp(n, -288000, 288000); break;
    case 4: pictureBottomCrop_ = std::clamp(n, -288000, 288000); break;
    case 5: pictureLeftCrop_ = std::clamp(n, -288000, 288000); break;
    case 6: pictureRightCrop_ = std::clamp(n, -288000, 288000); break;
    default: break;
    }
}

void VXRTFIDocumentBuilder::closePicture(VXRTFIBuilderState& closed)
{
    const int32_t type = pictureType_;
    const double sx = pictureXScale_ / 100.0, sy = pictureYScale_ / 100.0;
    const int32_t crops[4] = {pictureTopCrop_, pictureBottomCrop_, pictureLeftCrop_, pictureRightCrop_};
    const int32_t goalWidth = pictureGoalWidth_, goalHeight = pictureGoalHeight_;
    // All values are read out and reset before the first return, so a picture that is left out
    // does not pass its scale or crop on to the next.
    pictureGoalWidth_ = pictureGoalHeight_ = 0;
    pictureType_ = 0;
    pictureXScale_ = pictureYScale_ = 100;
    pictureTopCrop_ = pictureBottomCrop_ = pictureLeftCrop_ = pictureRightCrop_ = 0;
    if (!closed.output || closed.output->hex().length() == 0)
        return;
    static const char* const kExtensions[] = {nullptr, "png", "jpeg", "pict", "wmf", "emf"};
    // The check also keeps the index inside kExtensions and off its null entry.
    if (type < 1 || type > 5) {
        VXLog_imp(1, "RTF: unsupported image type");
        return;
    }
    auto data = VXImageData::initWithDataExtensionOriginalFileName(closed.output->hex().buffer(),
                                                                   QString::fromLatin1(kExtensions[type]), QString());
    pf::Ref<VXImage> image = data ? data->image() : nullptr;
    // A picture that cannot be decoded is logged and left out, and reading goes on. pendingPict_
    // is not set then, so the wrapper that closes later has nothing to place.
    if (!image || image->isMissingImage()) {
        VXLog_imp(1, "RTF: a %s picture of %lld bytes left out: %s", kExtensions[type],
                  static_cast<long long>(closed.output->hex().length()),
                  data ? qPrintable(data->imageDecodingError()) : "no image data");
        return;
    }
    // The size the file wants comes first, in twips: 1440 is 72 points. It counts only when both
    // sides are given; otherwise the image's own size is used.
    const pf::Size size = goalWidth > 0 && goalHeight > 0 ? pf::Size{goalWidth / 20.0, goalHeight / 20.0} : image->size();
    // Fitted into the column and the page's text height.
    const double textHeight = pageHeight_ - (documentMargins_.top + documentMargins_.bottom);
    double f = 1;
    // One factor serves both sides, so the proportions hold, and a picture is only made smaller.
    // With a column of 432 and a text height of 648, a picture of 864 by 600 gets 0.5 and becomes
    // 432 by 300. One of 432 by 1296 passes the width, gets 0.5 for its height and becomes 216 by
    // 648.
    if (columnWidth_ < size.width * sx || size.height * sy > textHeight) {
        if (columnWidth_ < size.width * sx && size.width > 0)
            f = columnWidth_ / (size.width * sx);
        if (size.height * sy * f > textHeight && size.height > 0)
            f *= textHeight / (size.height * sy * f);
    }
    if (crops[0] == 0 && crops[1] == 0 && crops[2] == 0 && crops[3] == 0) {
        pendingPict_ = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
            data.get(), {size.width * sx * f, size.height * sy * f}, 0);
        return;
    }
    // Cropped: the image keeps its scale and shows the part inside the crop.
    const double top = crops[0] / 20.0, bottom = crops[1] / 20.0, left = crops[2] / 20.0, right = crops[3] / 20.0;
    VXInlineImage::ImageValues values;
    values.imageData = data;
    values.fittingType = pf::Ref<VXImageFittingType>(VXImageFittingType::imageFittingTypeWithValue(1));
    values.scaling = {sx, sy};
    // The image is shifted left and down by what is cut there, behind a frame of what remains. An
    // image of 200 by 100 at full scale that loses 20 points on the left and 10 at the bottom is
    // offset by -20 and -10 in a frame of 180 by 90. The frame keeps at least 1 point each way.
    values.offsetFromOrigin = {-left * sx, -bottom * sy};
    values.constrainProportions = false;
    VXGraphicObject::Values frame;
    frame.frameSize = {std::max(1.0, (size.width - left - right) * sx), std::max(1.0, (size.height - top - bottom) * sy)};
    frame.frameStrokeType = pf::Ref<VXStrokeType>(VXStrokeType::strokeTypeWithValue(0));
    frame.frameLineWidth = 1;
    frame.frameLineColor = VXColor::colorWithRedGreenBlueAlpha(0, 0, 0, 1);
    frame.fillType = pf::Ref<VXFillType>(VXFillType::fillTypeWithValue(1));
    frame.fillColor = VXColor::colorWithRedGreenBlueAlpha(1, 1, 1, 1);
    frame.adjustLineToFit = true;
    frame.wrapAroundType = pf::Ref<VXWrapAroundType>(VXWrapAroundType::wrapAroundTypeWithValue(0));
    frame.wrapAroundExtraSpace = 1;
    pendingPict_ = VXInlineImage::initWithImageValuesFrameValuesRuntimeID(values, frame, 0);
}

bool VXRTFIDocumentBuilder::insidePictureWrapper() const
{
    // The wrapper may lie several groups further out, so the whole stack is searched. A picture
    // placed too early would miss the line, fill and wrap that placeShape sets on it while it is
    // still pending.
    const auto wraps = [](const VXRTFIBuilderState& state) {
        return state.outputType == 6 || state.outputType == 20 || state.outputType == 21;
    };
    return wraps(currState_) || std::any_of(stateStack_.begin(), stateStack_.end(), wraps);
}

void VXRTFIDocumentBuilder::placePendingPicture()
{
    if (!pendingPict_)
        return;
    // Turned into text with the attributes that hold now, then forgotten, so the closing of an
    // outer wrapper does not place it a second time.
    pushRaw(pf::dynamicCast<VXInlineImage>(pendingPict_)->modelString(resolvedAttributes().get()).get());
    pendingPict_ = nullptr;
}

namespace {

int64_t shapeInteger(const std::map<QString, QString>& properties, const char* name)
{
    // A missing property and one that is not a number both read as 0. Where the difference between
    // missing and 0 matters, placeAtShapeEdges asks for the name itself.
    const auto found = properties.find(QString::fromLatin1(name));
    return found == properties.end() ? 0 : found->second.toLongLong();
}

// Red in the lowest byte, green in the next, blue in the third.
pf::Ref<VXColor> shapeColor(const std::map<QString, QString>& properties, const char* name)
{
    // 255 is pure red and 16711680 pure blue; a missing property gives black.
    const int64_t value = shapeInteger(properties, name);
    return VXColor::colorWithRedGreenBlueAlpha((value & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0,
                                               ((value >> 16) & 0xFF) / 255.0, 1);
}

} // namespace

void VXRTFIDocumentBuilder::placeAtShapeEdges(VXGraphicObject* object) const
{
    const auto& p = shapeProperties_;
    // Edges are in points. Text that is no number gives 0, and the result is held between 0 and
    // 14400.
    const auto edge = [&](const char* name) {
        const auto found = p.find(QString::fromLatin1(name));
        const double points = found == p.end() ? 0.0 : found->second.toDouble();
        return std::isfinite(points) ? std::clamp(points, 0.0, 14400.0) : 0.0;
    };
    const auto has = [&](const char* name) { return p.find(QString::fromLatin1(name)) != p.end(); };
    // The edges count from what "posrelh" and "posrelv" name, else from
    // what the shape's words say, by default its column and paragraph; an
    // alignment ("posh", "posv" other than 0) places it instead. The left
    // edge counts from the margin, the column or the character (which the
    // layout does not keep: its column stands for it); from the page it
    // would need the margins, so the side of its wrap stands for it.
    const int64_t horizontalFrom = has("posrelh") ? shapeInteger(p, "posrelh") : has("shape left from page") ? 1 : 2;
    if (has("shape left") && shapeInteger(p, "posh") == 0
        && (horizontalFrom == 0 || horizontalFrom == 2 || horizontalFrom == 3))
        object->setColumnOffset(edge("shape left"));
    // The top edge counts down from its paragraph or its line, or from the
    // page's top edge or its section's top margin (given before its text).
    const int64_t verticalFrom = has("posrelv")                 ? shapeInteger(p, "posrelv")
                                 : has("shape top from page")   ? 1
                                 : has("shape top from margin") ? 0
                                                                : 2;
    // Here the top edge counts from the paragraph or line, so it can go straight in as an offset
    // below that line.
    if (has("shape top") && shapeInteger(p, "posv") == 0 && (verticalFrom == 2 || verticalFrom == 3))
        object->setOffsetBelowLine(edge("shape top"));
    if (has("shape top") && shapeInteger(p, "posv") == 0 && (verticalFrom == 0 || verticalFrom == 1)) {
        // A top of 36 counted from a margin of 72 stands 108 points below the page's edge; counted
        // from the page it stays 36. The number is read directly and not through edge, because a
        // shape may stand above its margin and edge would raise a negative value to 0.
        const double margin = pageRangeMarginsGiven_[2] ? pageRangeMargins_.top : documentMargins_.top;
        const double top = p.find(QStringLiteral("shape top"))->second.toDouble() + (verticalFrom == 0 ? margin : 0.0);
        if (std::isfinite(top))
            object->setOffsetBelowPageTop(std::clamp(top, -14400.0, 14400.0));
    }
}

void VXRTFIDocumentBuilder::placeShape()
{
    const auto& p = shapeProperties_;
    VXGraphicObject::Values frame;
    if (shapeInteger(p, "fLine") != 0) {
        frame.frameStrokeType = pf::Ref<VXStrokeType>(VXStrokeType::strokeTypeWithValue(1));
        // The file's unit is 12700 to a point: 9525 gives 0.75 points. The width is held between 0
        // and 100.
        frame.frameLineWidth = std::clamp(double(shapeInteger(p, "lineWidth")) / 12700.0, 0.0, 100.0);
        frame.frameLineColor = shapeColor(p, "lineColor");
    } else {
        frame.frameStrokeType = pf::Ref<VXStrokeType>(VXStrokeType::strokeTypeWithValue(0));
        frame.frameLineWidth = 1;
        frame.frameLineColor = VXColor::colorWithRedGreenBlueAlpha(0, 0, 0, 1);
    }
    if (shapeInteger(p, "fFilled") != 0) {
        frame.fillType = pf::Ref<VXFillType>(VXFillType::fillTypeWithValue(1));
        frame.fillColor = shapeColor(p, "fillColor");
    } else {
        frame.fillType = pf::Ref<VXFillType>(VXFillType::fillTypeWithValue(0));
        frame.fillColor = VXColor::colorWithRedGreenBlueAlpha(1, 1, 1, 1);
    }
    const int64_t kind = shapeInteger(p, "shape wrap around type");
    const int64_t side = shapeInteger(p, "shape wrap around side type");
    // 0 remains for combinations not listed. Kind 1 gives 5; kinds 2 and 4 go by the side, so side
    // 0 gives 3 and side 2 gives 2. The range of the side is checked first because it indexes the
    // array.
    int32_t wrap = 0;
    if (kind == 1)
        wrap = 5;
    else if ((kind == 2 || kind == 4) && side >= 0 && side <= 3)
        wrap = std::array<int32_t, 4>{3, 1, 2, 4}[size_t(side)];
    frame.wrapAroundType = pf::Ref<VXWrapAroundType>(VXWrapAroundType::wrapAroundTypeWithValue(wrap));
    // A pending picture goes before a text box. It takes the shape's line, fill and wrap but keeps
    // the size closePicture gave it. All this has to be set before placePendingPicture, which
    // turns the picture into text and lets go of it.
    if (auto picture = pf::dynamicCast<VXInlineImage>(pendingPict_)) {
        picture->setFrameStrokeType(frame.frameStrokeType.get());
        picture->setFrameLineWidth(frame.frameLineWidth);
        picture->setFrameLineColor(frame.frameLineColor.get());
        picture->setFillType(frame.fillType.get());
        picture->setFillColor(frame.fillColor.get());
        picture->setWrapAroundType(frame.wrapAroundType.get());
        if (wrap != 0)
            placeAtShapeEdges(picture.get());
        placePendingPicture();
        return;
    }
    // A shape with neither picture nor text leaves nothing in the document.
    if (!textBoxText_)
        return;
    auto number = [&](const char* name) {
        const auto found = p.find(QString::fromLatin1(name));
        return found == p.end() ? 0.0 : found->second.toDouble();
    };
    // The size is the distance between the edges: 100 and 300 make a width of 200 points. Missing
    // or reversed edges give the smallest size of 4.
    frame.frameSize = {std::clamp(number("shape right") - number("shape left"), 4.0, 14400.0),
                       std::clamp(number("shape bottom") - number("shape top"), 4.0, 14400.0)};
    frame.adjustLineToFit = true;
    frame.wrapAroundExtraSpace = 1;
    auto box = VXTextBox::initWithTextPaddingFrameValuesRuntimeID(textBoxText_.get(), 2, frame, 0);
    // Forgotten once used, so the next shape does not show this text again.
    textBoxText_ = nullptr;
    pushRaw(box->modelString(resolvedAttributes().get()).get());
}

// ---- comments and revisions ----

void VXRTFIDocumentBuilder::addAuthorWithName(const QString& name)
{
    if (tableOfAuthors_.size() >= 4096)
        return;
    const int32_t colors = 8;
    VXAuthorColor* color;
    if (name == defaultAuthorName_ && defaultAuthorColor_) {
        color = defaultAuthorColor_.get();
    } else {
        // Authors go through the 8 colours in turn, so the ninth starts again at the first. The
        // default author's colour is passed over for others: if that is 2, the third author gets
        // 3. Identifiers count from 1 in the order of the table.
        int32_t value = int32_t(tableOfAuthors_.size()) % colors;
        if (defaultAuthorColor_ && VXAuthorColor::authorColorWithValue(value) == defaultAuthorColor_.get())
            value = (value + 1) % colors;
        color = VXAuthorColor::authorColorWithValue(value);
    }
    tableOfAuthors_.push_back(
        VXChangeAuthor::initWithNameColorAuthorIDMarkupVisible(name.trimmed(), color, uint64_t(tableOfAuthors_.size() + 1), true));
}

VXChangeAuthor* VXRTFIDocumentBuilder::authorWithName(const QString& name)
{
    // No name, no author: callers have to expect null. A known name returns its existing entry, so
    // the comments of one person share one author.
    if (name.isEmpty())
        return nullptr;
    for (const auto& author : tableOfAuthors_)
        if (author->name() == name)
            return author.get();
    addAuthorWithName(name);
    return tableOfAuthors_.empty() ? nullptr : tableOfAuthors_.back().get();
}

VXChangeAuthor* VXRTFIDocumentBuilder::authorAt(int32_t index)
{
    // A file may use revision words without an author table, and its changes then have no author.
    // Once there is a table, an index outside it is taken as a broken file and raises an
    // exception. Indexes count from 0.
    if (tableOfAuthors_.empty())
        return nullptr;
    if (index < 0 || size_t(index) >= tableOfAuthors_.size())
        throw pf::Exception(VXRTFInvalid, QStringLiteral("revision author %1 is not in the revision table").arg(index));
    return tableOfAuthors_[size_t(index)].get();
}

void VXRTFIDocumentBuilder::revisionWord(int16_t value, int32_t n)
{
    // Set by any revision word, including those that only give a time. The words without an author
    // index use the table's first author.
    hasTrackChanges_ = true;
    switch (value) {
    case 0: currState_.setInsertionAuthor(authorAt(0)); break;
    case 1: currState_.setInsertionAuthor(authorAt(n)); break;
    case 2: currState_.setInsertionTimeStampDefaultAuthor(VXConvertDTTMToTimeInterval(VXDTTM(n)), authorAt(0)); break;
    case 3: currState_.setDeletionAuthor(authorAt(0)); break;
    case 4: currState_.setDeletionAuthor(authorAt(n)); break;
    case 5: currState_.setDeletionTimeStampDefaultAuthor(VXConvertDTTMToTimeInterval(VXDTTM(n)), authorAt(0)); break;
    default: break;
    }
}

void VXRTFIDocumentBuilder::closeAnnotation(VXRTFIBuilderState& closed)
{
    pf::Ref<pf::MutableAttributedString> content;
    if (closed.output && closed.output->length() > 0) {
        content = closed.output->text()->mutableCopy();
        const pf::Range whole = pf::makeRange(0, content->length());
        // The file's styles are taken off the comment's text, which leaves the attributes set
        // directly on its runs.
        for (const QString& key : {kCharacterStyleKey, kCharacterStyleVariationKey, xml_paragraph_style})
            content->removeAttributeRange(key, whole);
        content->appendStringWithAttributes(QString(QChar(0x0003)),
                                            closed.resolvedAttributesDefaultEncodingFrameWidth(defaultFont_.get(),
                                                                                               defaultFontEncoding_, columnWidth_));
        // The change marks come off only after the terminator is appended, because that character
        // brings the group's attributes and may carry them too. The range is measured anew for the
        // same reason, being one character longer.
        const pf::Range all = pf::makeRange(0, content->length());
        content->removeAttributeRange(kCharacterInsertionKey, all);
        content->removeAttributeRange(kCharacterDeletionKey, all);
    }
    auto found = hasLastAnnotation_ ? annotations_.find(lastAnnotationID_) : annotations_.end();
    if (!hasLastAnnotation_) {
        VXLog_imp(1, "setAnnotationContent: no curren annotation");
        return;
    }
    if (found == annotations_.end()) {
        VXLog_imp(1, "applyAnnotation no annotation dictionary");
        hasLastAnnotation_ = false;
        return;
    }
    Annotation& a = found->second;
    pf::Ref<VXChangeAuthor> author = a.author;
    // The default author's name steps in, or "unknown" when there is none. The name goes through
    // authorWithName, so several such comments share one entry.
    if (!author) {
        VXLog_imp(1, "applyAnnotation: missing author");
        author = pf::Ref<VXChangeAuthor>(authorWithName(defaultAuthorName_.isEmpty() ? QStringLiteral("unknown") : defaultAuthorName_));
    }
    if (!a.hasDate)
        VXLog_imp(1, "applyAnnotation: missing date");
    const double date = a.hasDate ? a.date : secondsSinceReferenceDate();
    if (!content) {
        VXLog_imp(1, "applyAnnotation: missing content");
        // A comment without text still needs one paragraph, so it gets a lone terminator with a
        // direction.
        content = pf::MutableAttributedString::create(
            QString(QChar(0x0003)),
            pf::Dictionary::withStringKeys({{xml_direction, pf::Ref<pf::Object>(VXParagraphDirection::leftToRight())}}));
    }
    auto annotation = VXAnnotation::initWithAuthorTimeStampContent(author, date, content.get());
    pf::MutableAttributedString* text = currState_.output ? currState_.output->text() : nullptr;
    // The positions were taken in the text of the enclosing group and are checked against the text
    // as it is now. An empty, reversed or overlong range is logged, and the comment is then not
    // attached.
    if (text && a.hasStart && a.hasEnd && a.start < a.end && a.end <= text->length())
        annotationBottleneckWithAnnotationOperationRange(text, annotation.get(), VXAnnotationOperationAdd,
                                                         pf::makeRange(a.start, a.end - a.start));
    else
        VXLog_imp(1, "applyAnnotation: bad start or end (%d,%d)", int(a.start), int(a.end));
    // The entry is used up whether or not the comment was attached, and a and found are invalid
    // from here on. Author and date groups that follow need a new end mark first.
    annotations_.erase(found);
    hasLastAnnotation_ = false;
    hasTrackChanges_ = true;
}
