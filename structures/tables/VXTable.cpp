/*
 * Implements a table as a flat list of cells placed on a grid, each cell holding its grid
 * rectangle, styled text, borders, fill and padding. Setters that change a cell drop its cached
 * rendering, so a cached rendering never outlives the values it was made from. Copies are made
 * cell by cell, and edits to a run of cells work on such a copy, leaving the source table
 * untouched. Cells are written to and read from XML under fixed keys, while cells, tables and
 * grids are also decoded from sequential archives, where values are identified by their position
 * alone and the order of reads is therefore part of the format.
 */
#include "structures/tables/VXTable.h"

#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Format.h"
#include "pf/Number.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// These three name the child elements of a cell. The encoder, the decoder and the builder table in
// xmlBuilder must agree on them, or the part under a changed tag is no longer found on reading.
const QString kLegacyCellGridRect = QStringLiteral("grid-rect");
const QString kLegacyCellContents = QStringLiteral("contents");
const QString kLegacyCellAttributes = QStringLiteral("attributes");

// The keys of a cell attribute set that an older cell fills.
const QString kLegacyCellVerticalAlignment = QStringLiteral("vertical-alignment");
// Spelled with an underscore, unlike its neighbours. The string is written and looked up as it
// stands, so tidying it would make the padding of existing documents unreadable.
const QString kLegacyCellPadding = QStringLiteral("inner_padding");
const QString kLegacyCellBackground = QStringLiteral("cell-background-color");
const QString kLegacyCellTopBorder = QStringLiteral("cell-border-top");
const QString kLegacyCellBottomBorder = QStringLiteral("cell-border-bottom");
const QString kLegacyCellLeadingBorder = QStringLiteral("cell-border-leading");
const QString kLegacyCellTrailingBorder = QStringLiteral("cell-border-trailing");
const QString kLegacyCellAscendingDiagonal = QStringLiteral("ascending-diagonal");
const QString kLegacyCellDescendingDiagonal = QStringLiteral("descending-diagonal");

double legacyBleedOf(const VXCellBorder* border) { return border ? border->calculateBleed() : 0; }

// Starts from 0, so an empty list, missing borders or negative bleeds all give 0.
double legacyLargestBleed(std::initializer_list<const VXCellBorder*> borders)
{
    double bleed = 0;
    for (const VXCellBorder* border : borders)
        bleed = std::max(bleed, legacyBleedOf(border));
    return bleed;
}

// Two missing borders count as equal, a missing and a present one as different. The pointer test
// comes first so that isEqualToCellBorder is never called on null.
bool legacyBordersEqual(const VXCellBorder* a, const VXCellBorder* b)
{
    return a == b || (a && b && a->isEqualToCellBorder(b));
}

VXCellVerticalAlignment* legacyAlignmentOrTop(VXCellVerticalAlignment* alignment)
{
    return alignment ? alignment : VXCellVerticalAlignment::cellVerticalAlignmentWithValue(0);
}

} // namespace

// ---- cells ----

VXTableCell::VXTableCell(const Values& values, const pf::AttributedString* contents, bool cleanupContents)
    : values_(values), contents_(contents ? contents->mutableCopy() : pf::MutableAttributedString::create())
{
    // A cell built without an alignment gets the one of value 0, so cells read from XML without
    // that key still have one.
    values_.verticalAlignment = pf::Ref<VXCellVerticalAlignment>(legacyAlignmentOrTop(values_.verticalAlignment.get()));
    // The flag is true for cells from sequential archives, whose text may still carry page
    // attributes. Copying and XML reading pass false and keep the text's attributes as they are.
    if (cleanupContents)
        removePageAttributesInRange(contents_.get(), pf::makeRange(0, contents_->length()));
}

// Clears the cache before handing out the live text, because edits made through the pointer are
// not seen by the cell. Ask again for each round of edits: a pointer kept until after a new
// rendering is cached would change the text under that cache.
pf::MutableAttributedString* VXTableCell::willChangeContents()
{
    clearCache();
    return contents_.get();
}

// Takes a copy, so later edits to the caller's string do not reach the cell, and null leaves an
// empty text. Page attributes are always removed here, whereas text edited through
// willChangeContents is not filtered.
void VXTableCell::setContents(const pf::AttributedString* contents)
{
    clearCache();
    contents_ = contents ? contents->mutableCopy() : pf::MutableAttributedString::create();
    removePageAttributesInRange(contents_.get(), pf::makeRange(0, contents_->length()));
}

void VXTableCell::setGridRect(VXGridRect rect)
{
    if (VXGridRectsEqual(rect, values_.gridRect))
        return;
    values_.gridRect = rect;
    clearCache();
}

// Compares by identity. Null is stored as given, without the constructor's substitute; the encoder
// then leaves the key out and reading the cell back puts the alignment of value 0 in its place.
void VXTableCell::setVerticalAlignment(VXCellVerticalAlignment* alignment)
{
    if (alignment == values_.verticalAlignment.get())
        return;
    values_.verticalAlignment = pf::Ref<VXCellVerticalAlignment>(alignment);
    clearCache();
}

void VXTableCell::setCellPadding(double padding)
{
    if (padding == values_.cellPadding)
        return;
    values_.cellPadding = padding;
    clearCache();
}

void VXTableCell::setBackgroundColor(VXBackgroundColor* color)
{
    // An equal colour in a different object is not taken over: the old object and the cached
    // rendering both stay. Null skips the isEqual call and removes the fill if there is one.
    if (color == values_.backgroundColor.get() || (color && color->isEqual(values_.backgroundColor.get())))
        return;
    values_.backgroundColor = pf::Ref<VXBackgroundColor>(color);
    clearCache();
}

// Shared by the six line setters. The field must be one of this cell's own, since it is this
// cell's cache that gets cleared. Returns false, keeping the old object and the cache, when the
// new border is the same or equal; null removes a border.
bool VXTableCell::setBorder(pf::Ref<VXCellBorder>& field, VXCellBorder* border)
{
    if (border == field.get() || (border && border->isEqual(field.get())))
        return false;
    field = pf::Ref<VXCellBorder>(border);
    clearCache();
    return true;
}

void VXTableCell::setTopLine(VXCellBorder* border) { setBorder(values_.topLine, border); }
void VXTableCell::setBottomLine(VXCellBorder* border) { setBorder(values_.bottomLine, border); }
void VXTableCell::setLeadingLine(VXCellBorder* border) { setBorder(values_.leadingLine, border); }
void VXTableCell::setTrailingLine(VXCellBorder* border) { setBorder(values_.trailingLine, border); }
void VXTableCell::setAscendingDiagonal(VXCellBorder* border) { setBorder(values_.ascendingDiagonal, border); }
void VXTableCell::setDescendingDiagonal(VXCellBorder* border) { setBorder(values_.descendingDiagonal, border); }

// Stores a rendering together with the width, change count and page strings it was made for, so
// that a reader can tell whether it still fits. Nothing is compared here.
void VXTableCell::setRenderingCacheOriginalWidthVariableProviderChangeCountPageNumberStringTotalPageNumberString(
    pf::Ref<pf::Object> rendering, double originalWidth, uint64_t changeCount, const QString& pageNumber,
    const QString& totalPageNumber)
{
    cacheRendering_ = std::move(rendering);
    cacheOriginalWidth_ = originalWidth;
    cacheVariableProviderChangeCount_ = changeCount;
    cachePageNumberString_ = pageNumber;
    cacheTotalPageNumberString_ = totalPageNumber;
}

void VXTableCell::clearCache()
{
    cacheRendering_ = nullptr;
    cachePageNumberString_.clear();
    cacheTotalPageNumberString_.clear();
    // Resets the recorded conditions along with the rendering: no real width equals -1, and the
    // largest 64-bit value stands for no change count.
    cacheOriginalWidth_ = -1;
    cacheVariableProviderChangeCount_ = UINT64_MAX;
}

// The leading and trailing lines count as well, as they run up to the top edge and their thickness
// shows there. With bleeds of 1 for the top, 3 for the leading and 2 for the trailing line the
// result is 3. The other three sides follow the same pattern, each leaving out the opposite line.
double VXTableCell::calculateTopBleed() const
{
    return legacyLargestBleed({topLine(), leadingLine(), trailingLine()});
}

double VXTableCell::calculateBottomBleed() const
{
    return legacyLargestBleed({bottomLine(), leadingLine(), trailingLine()});
}

double VXTableCell::calculateLeadBleed() const
{
    return legacyLargestBleed({leadingLine(), topLine(), bottomLine()});
}

double VXTableCell::calculateTrailBleed() const
{
    return legacyLargestBleed({trailingLine(), topLine(), bottomLine()});
}

// The text is duplicated by the constructor, while the borders, colour and cached rendering are
// shared by reference. The cache can come along because the copy starts with the same values; a
// later setter on either cell clears only that cell's own reference.
pf::Ref<pf::Object> VXTableCell::copy() const
{
    auto copied = pf::make<VXTableCell>(values_, contents_.get(), false);
    copied->setRenderingCacheOriginalWidthVariableProviderChangeCountPageNumberStringTotalPageNumberString(
        cacheRendering_, cacheOriginalWidth_, cacheVariableProviderChangeCount_, cachePageNumberString_,
        cacheTotalPageNumberString_);
    return copied;
}

bool VXTableCell::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXTableCell*>(other);
    if (!o)
        return false;
    const Values& a = values_;
    const Values& b = o->values_;
    const bool backgroundsEqual =
        a.backgroundColor == b.backgroundColor || (a.backgroundColor && a.backgroundColor->isEqual(b.backgroundColor.get()));
    // Cached renderings take no part in the comparison. The text comes last, so the costly deep
    // comparison runs only when everything else matches.
    return a.verticalAlignment == b.verticalAlignment && a.cellPadding == b.cellPadding &&
           VXGridRectsEqual(a.gridRect, b.gridRect) && legacyBordersEqual(a.topLine.get(), b.topLine.get()) &&
           legacyBordersEqual(a.bottomLine.get(), b.bottomLine.get()) &&
           legacyBordersEqual(a.leadingLine.get(), b.leadingLine.get()) &&
           legacyBordersEqual(a.trailingLine.get(), b.trailingLine.get()) &&
           legacyBordersEqual(a.ascendingDiagonal.get(), b.ascendingDiagonal.get()) &&
           legacyBordersEqual(a.descendingDiagonal.get(), b.descendingDiagonal.get()) && backgroundsEqual &&
           VXAttributedStringsDeeplyEqual(contents_.get(), o->contents_.get(), ignoreStyleIDs);
}

void VXTableCell::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(contents_.get(), styleSet, false);
}

QString VXTableCell::description() const
{
    return pf::stringWithFormat("<VXTableCell: %p> %@ %@", this, describeGridRect(values_.gridRect), contents_->string());
}

// Writes the rectangle and the text inside the cell and the remaining attributes as a reference
// into a pool. Missing objects are skipped, and a missing key reads back as null.
void VXTableCell::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    const VXDocumentFormat& format = VXDocumentFormat::shared();
    encoder->startChildWithTag(kLegacyCellGridRect);
    VXGridRectXMLEncode(values_.gridRect, encoder);
    encoder->endChild();
    encoder->startChildWithTag(kLegacyCellContents);
    format.encodeText(contents_.get(), encoder, VXStringCodingParagraphsAndLists);
    encoder->endChild();
    auto attributes = pf::MutableDictionary::create();
    const auto put = [&](const QString& key, pf::Object* value) {
        if (value)
            attributes->setObjectForKey(pf::Ref<pf::Object>(value), key);
    };
    put(kLegacyCellVerticalAlignment, values_.verticalAlignment.get());
    // Always written, even when 0, and narrowed to single precision: a padding of 0.1 becomes
    // about 0.100000001, so a cell may not compare equal to itself after a round trip.
    attributes->setObjectForKey(pf::Number::withFloat(float(values_.cellPadding)), kLegacyCellPadding);
    put(kLegacyCellBackground, values_.backgroundColor.get());
    put(kLegacyCellTopBorder, values_.topLine.get());
    put(kLegacyCellBottomBorder, values_.bottomLine.get());
    put(kLegacyCellLeadingBorder, values_.leadingLine.get());
    put(kLegacyCellTrailingBorder, values_.trailingLine.get());
    put(kLegacyCellAscendingDiagonal, values_.ascendingDiagonal.get());
    put(kLegacyCellDescendingDiagonal, values_.descendingDiagonal.get());
    encoder->encodePooledObjectReferenceForTypeWithTag(format.pooledTableCellAttributes(attributes.get()).get(),
                                                       VXTableCellAttributesPooledTag, kLegacyCellAttributes);
}

pf::Ref<pf::Object> VXTableCell::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    Values v;
    v.gridRect = VXGridRectFromDictionary(pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kLegacyCellGridRect)));
    // Without an attribute set the cell keeps the defaults of Values, and the constructor supplies
    // the alignment. A value of another class is treated as if it were absent.
    if (auto* attributes = pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kLegacyCellAttributes))) {
        v.verticalAlignment = pf::Ref<VXCellVerticalAlignment>(
            pf::as<VXCellVerticalAlignment>(attributes->objectForKey(kLegacyCellVerticalAlignment)));
        v.cellPadding = pf::doubleValue(attributes->objectForKey(kLegacyCellPadding));
        v.backgroundColor = pf::Ref<VXBackgroundColor>(pf::as<VXBackgroundColor>(attributes->objectForKey(kLegacyCellBackground)));
        const auto border = [&](const QString& key) {
            return pf::Ref<VXCellBorder>(pf::as<VXCellBorder>(attributes->objectForKey(key)));
        };
        v.topLine = border(kLegacyCellTopBorder);
        v.bottomLine = border(kLegacyCellBottomBorder);
        v.leadingLine = border(kLegacyCellLeadingBorder);
        v.trailingLine = border(kLegacyCellTrailingBorder);
        v.ascendingDiagonal = border(kLegacyCellAscendingDiagonal);
        v.descendingDiagonal = border(kLegacyCellDescendingDiagonal);
    }
    return pf::make<VXTableCell>(v, pf::as<pf::AttributedString>(decoder->decodeObjectForKey(kLegacyCellContents)), false);
}

const VXXMLClass* VXTableCell::xmlClass()
{
    // Holds the address of xmlBuilder without calling it, so the two functions can refer to each
    // other without recursing while this static is being set up.
    static const VXXMLClass c{"VXTableCell", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXTableCell::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {
                        {kLegacyCellGridRect, VXGridRectDictionaryBuilder()},
                        {kLegacyCellContents, VXDocumentFormat::shared().textDecoderWithFlags(
                                                  VXStringCodingParagraphsAndLists | VXStringCodingTerminateWithEOT)},
                        {kLegacyCellAttributes, VXXMLPooledReferenceBuilder()},
                    });
}

// The reads must stay in this order: rectangle, text, alignment, background, six borders, padding.
// Nothing in the data names a value, so a skipped or swapped read would shift all that follow. The
// version selects the text's compatibility processing and the form of the background.
pf::Ref<pf::Object> VXTableCell::initWithCoder(VXSequentialArchiveReader& coder)
{
    const int64_t version = VXArchivedClassVersion(coder, "VXTableCell", kSequentialArchiveVersion);
    Values v;
    v.gridRect = decodeTableGridRect(coder);
    pf::Ref<pf::AttributedString> contents =
        VXDecodeObjectOfClassOr<pf::AttributedString>(coder, "cell contents", pf::AttributedString::create());
    contents = VXDocumentFormat::shared().compatibilityProcessTextForTypeVersion(contents.get(), VXTextTypeLegacyTableCell,
                                                                                 version);
    v.verticalAlignment = pf::Ref<VXCellVerticalAlignment>(VXCellVerticalAlignment::cellVerticalAlignmentWithValue(coder.decodeInt()));
    if (version < 2) {
        // Older cells kept a platform colour, white for no fill.
        pf::Ref<VXColor> color = VXDecodePlatformColor(coder, "cell background", VXColor::whiteColor());
        v.backgroundColor = color->isWhite() ? VXBackgroundColor::clearColor() : VXBackgroundColor::backgroundColorWithColor(color);
    } else {
        v.backgroundColor = VXDecodeObjectOfClassOr<VXBackgroundColor>(coder, "cell background", VXBackgroundColor::clearColor());
    }
    // The order of this list is the archive's order of borders; rearranging it would put lines on
    // the wrong sides.
    for (pf::Ref<VXCellBorder>* border : {&v.topLine, &v.bottomLine, &v.leadingLine, &v.trailingLine, &v.ascendingDiagonal,
                                          &v.descendingDiagonal})
        *border = VXDecodeObjectOfClass<VXCellBorder>(coder, "cell border");
    v.cellPadding = coder.decodeFloat();
    return pf::make<VXTableCell>(v, contents.get(), true);
}

// ---- tables ----

namespace {

// Null becomes an empty array, so the table's methods can use cells_ without a null check.
pf::Ref<pf::Array> legacyTableCellsCopy(const pf::Array* cells)
{
    return cells ? pf::dynamicCast<pf::Array>(cells->copy()) : pf::Array::create();
}

} // namespace

VXTable::VXTable(const pf::Array* cells, const VXTableGrid* grid, double leadingBleed, double trailingBleed,
                 uint64_t identification)
    : cells_(legacyTableCellsCopy(cells)),
      grid_(grid ? grid->copyGrid() : VXTableGrid::create()),
      leadingBleed_(leadingBleed),
      trailingBleed_(trailingBleed),
      identification_(identification)
{
}

// Seeds the counter once per process with the seconds since the start of 2001 UTC, then counts up.
// If 700000000 seconds have passed, the first call returns 700000001 and the next 700000002. A
// later run starts from a higher seed, so its numbers stay clear of an earlier run's unless that
// one handed out more than one per second on average.
uint64_t VXTable::getUniqueIdentification()
{
    static std::mutex lock;
    static uint64_t counter = 0;
    // Covers the seeding as well as the increment; otherwise two threads could both seed and
    // return the same number.
    std::lock_guard<std::mutex> guard(lock);
    if (counter == 0) {
        const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        // A clock set before 2001 would give a negative difference, which would wrap to a huge
        // unsigned number; it is held at 0 instead, and the first identification is then 1.
        counter = uint64_t(std::max<qint64>(0, referenceDate.secsTo(QDateTime::currentDateTimeUtc())));
    }
    return ++counter;
}

VXTableCellInterface* VXTable::cellAtIndex(uint64_t index) const
{
    return index < cells_->count() ? pf::as<VXTableCell>(cells_->objectAtIndex(index)) : nullptr;
}

// Walks the cells in array order, so the first match wins if rectangles overlap. A point that no
// cell covers gives null.
VXTableCell* VXTable::getCellAtGridPoint(VXGridPoint point) const
{
    for (const auto& member : *cells_)
        if (auto* cell = pf::as<VXTableCell>(member))
            if (VXGridPointInRect(point, cell->gridRect()))
                return cell;
    return nullptr;
}

// The position just after the last character of the last cell. With three cells, the last holding
// five characters, that is offset 5 in cell 2. An empty table gives a default location.
VXTableCellLocation VXTable::lastTableTextLocation() const
{
    if (cells_->count() == 0)
        return {};
    auto* last = pf::as<VXTableCell>(cells_->objectAtIndex(cells_->count() - 1));
    return {last ? last->contents()->length() : 0, cells_->count() - 1};
}

// Searches cell by cell, never across a boundary between cells. Forwards a match may start at the
// offset; backwards it must end at or before it. For "abc" in "abcabc", forwards from 1 finds 3,
// while backwards from 5 finds 0, because the match at 3 ends at 6. A failed search is told by a
// cell index of pf::NotFound, not by the offset.
VXTableCellLocation VXTable::searchStringLocationSearchBackCaseSensitive(const QString& string, VXTableCellLocation location,
                                                                        bool searchBack, bool caseSensitive) const
{
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto cellText = [this](uint64_t index) {
        auto* cell = pf::as<VXTableCell>(cells_->objectAtIndex(index));
        return cell ? cell->contents()->string() : QString();
    };
    uint64_t index = location.cellIndex;
    uint64_t offset = location.tableOffset;
    if (!searchBack) {
        if (index >= cells_->count())
            return {offset, pf::NotFound};
        // The offset applies only to the starting cell; each following cell is searched from its
        // beginning.
        for (; index < cells_->count(); ++index, offset = 0) {
            const QString text = cellText(index);
            // An offset past the end of the text counts as no match here, and the search goes on
            // with the next cell.
            const qsizetype found = offset <= uint64_t(text.size()) ? text.indexOf(string, qsizetype(offset), sensitivity) : -1;
            if (found >= 0)
                return {uint64_t(found), index};
        }
        return {0, pf::NotFound};
    }
    if (index >= cells_->count())
        return {offset, pf::NotFound};
    for (;;) {
        const QString text = cellText(index);
        const qsizetype end = qsizetype(std::min<uint64_t>(offset, uint64_t(text.size())));
        // Cutting the text at the end position is what keeps a match from reaching beyond it.
        const qsizetype found = end >= string.size() ? text.left(end).lastIndexOf(string, -1, sensitivity) : -1;
        if (found >= 0)
            return {uint64_t(found), index};
        // Must be tested before the decrement, since an unsigned index would wrap below 0.
        if (index == 0)
            return {uint64_t(end), pf::NotFound};
        --index;
        // The largest value is clamped to the text's length on the next pass, so earlier cells are
        // searched whole.
        offset = UINT64_MAX;
    }
}

// Drops the table's own rendering only; the caches held by its cells stay.
void VXTable::clearRenderingCache()
{
    renderingCache_ = nullptr;
    pageNumberStringForCache_.clear();
    totalPageNumberStringForCache_.clear();
    widthForCache_ = -1;
    variableProviderChangeCountForCache_ = UINT64_MAX;
}

// Offers each cell's text in the range to the block as a scratch copy, and keeps it only if the
// block returns true. The table is copied at the first accepted change, so the result is null when
// nothing changed, which callers must expect. The range is cut at the last cell: location 2 and
// length 3 over four cells visits cells 2 and 3.
pf::Ref<pf::Object> VXTable::tableRowGroupByModifyingCellContentsInRangeWithBlock(
    pf::Range range, const std::function<bool(uint64_t, pf::MutableAttributedString*)>& block) const
{
    pf::Ref<VXTable> copied;
    for (uint64_t i = range.location; i < range.location + range.length && i < cells_->count(); ++i) {
        auto* cell = pf::as<VXTableCell>(cells_->objectAtIndex(i));
        if (!cell)
            continue;
        auto contents = cell->contents()->mutableCopy();
        if (!block(i, contents.get()))
            continue;
        if (!copied)
            copied = pf::dynamicCast<VXTable>(copy());
        // The copied cell brought the original's cached rendering with it, and willChangeContents
        // drops that before the new text goes in.
        pf::as<VXTableCell>(copied->cells_->objectAtIndex(i))->willChangeContents()->setAttributedString(contents.get());
    }
    return copied;
}

pf::Ref<pf::Object> VXTable::copy() const
{
    auto cells = pf::MutableArray::create();
    // Copies each cell and not just the array, so that edits to the copy cannot reach this table.
    // The identification is kept, while the table's own cached rendering is not passed on.
    for (const auto& cell : *cells_)
        cells->addObject(cell ? cell->copy() : cell);
    return pf::make<VXTable>(cells.get(), grid_.get(), leadingBleed_, trailingBleed_, identification_);
}

bool VXTable::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXTable*>(other);
    // The identification takes part, so tables with the same content but numbers of their own are
    // not equal. Equal counts are settled here because the loop below indexes both arrays with one
    // counter.
    if (!o || o->identification_ != identification_ || o->leadingBleed_ != leadingBleed_ ||
        o->trailingBleed_ != trailingBleed_ || !grid_->isEqualToTableGrid(o->grid_.get()) ||
        o->cells_->count() != cells_->count())
        return false;
    for (uint64_t i = 0; i < cells_->count(); ++i) {
        auto* cell = pf::as<VXTableCell>(cells_->objectAtIndex(i));
        if (!cell || !cell->isDeeplyEqualIgnoreStyleIDs(o->cells_->objectAtIndex(i), ignoreStyleIDs))
            return false;
    }
    return true;
}

void VXTable::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    for (const auto& member : *cells_)
        if (auto* cell = pf::as<VXTableCell>(member))
            cell->addRelatedStylesToStyleSet(styleSet);
}

QString VXTable::description() const
{
    QStringList parts{pf::Object::description()};
    for (const auto& cell : *cells_)
        parts << pf::describe(cell.get());
    parts << grid_->description();
    return parts.join(QLatin1Char('\n'));
}

// Reads cells, grid, leading bleed, trailing bleed and identification in the archive's fixed
// order. Each member is checked to be a cell first, since the accessors turn other objects into
// null. The identification is 32 bits wide in the archive and widened to 64 in memory.
pf::Ref<pf::Object> VXTable::initWithCoder(VXSequentialArchiveReader& coder)
{
    pf::Ref<pf::Array> cells = VXDecodeObjectOfClassOr<pf::Array>(coder, "table cells", pf::Array::create());
    for (const auto& cell : *cells)
        if (!pf::as<VXTableCell>(cell))
            VXFailArchivedValueOfWrongClass(coder, "table cell", cell.get());
    pf::Ref<VXTableGrid> grid = VXDecodeObjectOfClassOr<VXTableGrid>(coder, "table grid", VXTableGrid::create());
    const double leadingBleed = coder.decodeFloat();
    const double trailingBleed = coder.decodeFloat();
    const uint32_t identification = coder.decodeUnsignedInt();
    return pf::make<VXTable>(cells.get(), grid.get(), leadingBleed, trailingBleed, identification);
}

// ---- grids ----

namespace {

// Reads one array of numbers; the given name labels both the array and a faulty member in
// failures. The failure call must not return, as the number is used right after it.
std::vector<double> legacyGridLengths(VXSequentialArchiveReader& coder, const char* what)
{
    pf::Ref<pf::Array> array = VXDecodeObjectOfClassOr<pf::Array>(coder, what, pf::Array::create());
    std::vector<double> lengths;
    lengths.reserve(array->count());
    for (const auto& member : *array) {
        auto* number = pf::as<pf::Number>(member);
        if (!number)
            VXFailArchivedValueOfWrongClass(coder, what, member.get());
        lengths.push_back(number->doubleValue());
    }
    return lengths;
}

} // namespace

// Columns come before rows in the archive. Both are decoded by the same helper, so swapping the
// two calls would raise no error and silently transpose the grid.
pf::Ref<pf::Object> VXTableGridArchive::initWithCoder(VXSequentialArchiveReader& coder)
{
    std::vector<double> columns = legacyGridLengths(coder, "grid columns");
    std::vector<double> rows = legacyGridLengths(coder, "grid rows");
    const double leadingSpace = coder.decodeFloat();
    const bool isRTL = coder.decodeChar() != 0;
    return VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL(std::move(columns), std::move(rows), leadingSpace, isRTL);
}
