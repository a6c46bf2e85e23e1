// Sorting the rows or columns of a table selection: groups joined by merged
// cells move as one item, keyed by one cell's plain text, ordered by the
// sorting engine the text editor uses too.
#include "table-editing/editor/VXTableEditorImp.h"
#include "table-editing/grid/VXEditableTable.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/language/VXTextLanguage.h"
#include "structure-operations/sorting/VXSortItem.h"
#include "structure-operations/sorting/VXSortingEngine.h"
#include "structure-operations/sorting/VXSortingOptions.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/tables/VXNewTableCell.h"

namespace {

// The private use range U+E000 to U+F8FF. Private characters beyond the 16-bit range arrive as
// surrogates, which lie below U+E000, and are not caught.
bool isPlaceholder(QChar c)
{
    return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF;
}

// The key cell's language names the collation its text sorts in.
QString collationLanguageOf(const pf::AttributedString* contents)
{
    // The first character's attributes speak for the whole cell. An empty text has no index 0 to
    // ask, hence the length test.
    VXTextLanguage* language = contents->length() ? resolveTextLanguage(contents->attributesAtIndex(0, nullptr)) : nullptr;
    if (!language)
        return QString();
    const QString spelling = language->spellingLanguage();
    // "any" names no particular language and is answered like a missing one, which leaves the
    // language of the sorting options in force.
    return spelling == QLatin1String("any") ? QString() : spelling;
}

} // namespace

QString VXTableEditorImp::convertCellContentsToPlainText(const pf::AttributedString* contents)
{
    QString plain;
    const QString text = contents->string();
    // Stops one short of the end to leave out the end-of-text character. Written as i + 1 < size,
    // the test also holds for an empty text, where the loop does not run. Tracked deletions are
    // skipped, so "Ab", a deleted "c" and the end mark give the key "Ab".
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (!isPlaceholder(text[i]) && !contents->attributeAtIndex(kCharacterDeletionKey, uint64_t(i), nullptr))
            plain += text[i];
    return plain;
}

bool VXTableEditorImp::canSort() const
{
    // The table's editable form is made on first need and kept: asking for
    // it changes no state a caller sees.
    auto* self = const_cast<VXTableEditorImp*>(this);
    VXEditableTable* table = self->tableRepresentation(false);
    return table && table->hasMultipleCellsInGridRect(self->selectionGridRect());
}

// A selection one grid column wide has nothing but rows to exchange, so rows are answered. Every
// other case, a selection that cannot be sorted included, answers columns.
int32_t VXTableEditorImp::preferredSortItemDelimiter() const
{
    if (!canSort())
        return VXSortItemTableColumn;
    return const_cast<VXTableEditorImp*>(this)->selectionGridRect().size.width == 1 ? VXSortItemTableRow
                                                                                     : VXSortItemTableColumn;
}

// Walks the selection in divisions, the smallest runs of rows or columns that no merged cell
// crosses, and makes one item of each. The key is the cell at the selection's top edge for columns
// and at its left edge for rows. Missing options mean rows; a selection with fewer than two rows
// or columns to sort gives an empty array.
pf::Ref<pf::MutableArray> VXTableEditorImp::fetchSelectedSortItemsWithOptions(const VXSortingOptions* options)
{
    auto items = pf::MutableArray::create();
    VXEditableTable* table = tableRepresentation(false);
    VXGridRect s = selectionGridRect();
    if (!table || s.size.width <= 0 || s.size.height <= 0)
        return items;
    // The item refers to the cell's own text and not to a copy, which
    // applySortItemsOnSelectionOptions relies on when it compares pointers.
    auto itemFor = [&](VXNewTableCell* key, VXGridRect division) {
        items->addObject(VXSortItem::tableSortItemWithPlainTextContentTextCellGridRectDivisionRect(
            convertCellContentsToPlainText(key->contents()), pf::Ref<pf::AttributedString>(key->contents()),
            key->gridRect(), division));
    };
    const bool columns = options && options->sortItemDelimterType() == VXSortItemTableColumn;
    if (columns) {
        if (s.size.width < 2)
            return items;
        // Steps from division to division, not column by column: four columns with a merge over
        // the second and third give three items.
        for (int64_t x = s.origin.x; x < VXGridRectMaxX(s);) {
            const VXGridRect division = table->getMinDivisibleColumnRectForLocation(uint64_t(x));
            itemFor(table->cellAtGridPoint({x, s.origin.y}), division);
            x = VXGridRectMaxX(division);
        }
        return items;
    }
    // Header and footer rows keep their places above and below the body.
    if (const VXNewTableDefinition* definition = table->tableDefinition()) {
        // Cuts the selection down to the body. With six rows, one header and one footer row the
        // body runs from row 1 up to but not including row 5, so a selection of all six becomes
        // origin 1, height 4. The max calls keep the height from going negative when the selection
        // lies in the header or the header and footer fill the table.
        const int64_t rows = table->gridSize().height;
        const int64_t bodyTop = std::min<int64_t>(int64_t(definition->headerRowCount()), rows);
        const int64_t bodyEnd = std::max<int64_t>(bodyTop, rows - int64_t(definition->footerRowCount()));
        const int64_t top = std::max(s.origin.y, bodyTop), end = std::min(VXGridRectMaxY(s), bodyEnd);
        s.origin.y = top;
        s.size.height = std::max<int64_t>(0, end - top);
    }
    // Tested after the cut, so a header row selected with a single body row gives nothing to sort.
    if (s.size.height < 2)
        return items;
    for (int64_t y = s.origin.y; y < VXGridRectMaxY(s);) {
        const VXGridRect division = table->getMinDivisibleRowRectForLocation(uint64_t(y));
        // A run that reaches out of the body cannot move within it.
        if (division.origin.y < s.origin.y || VXGridRectMaxY(division) > VXGridRectMaxY(s))
            return pf::MutableArray::create();
        itemFor(table->cellAtGridPoint({s.origin.x, y}), division);
        y = VXGridRectMaxY(division);
    }
    return items;
}

void VXTableEditorImp::sortSelectionWithOptions(const VXSortingOptions* options)
{
    if (!options)
        return;
    pf::Ref<pf::MutableArray> items = fetchSelectedSortItemsWithOptions(options);
    if (items->count() < 2)
        return;
    // The first key cell that names its language collates the whole
    // selection, as the words of the table are written in it.
    pf::Ref<VXSortingOptions> used(const_cast<VXSortingOptions*>(options));
    auto* first = pf::as<VXSortItem>(items->objectAtIndex(0));
    const QString language = first && first->contentText() ? collationLanguageOf(first->contentText()) : QString();
    // The caller's options stay unchanged: the language goes into a second options object for the
    // engine.
    if (!language.isEmpty())
        used = options->sortingOptionsBySetting([&](VXSortingOptions::Values& v) { v.languageIdentifier = language; });
    applySortItemsOnSelectionOptions(VXSortingEngine::sharedEngine().sortItemsWithOptions(items.get(), used.get()).get(),
                                     options);
}

// The order of the items is the new order of the rows or columns. Their rects still describe the
// table before the move, so the cells have to be looked up before it is rearranged.
void VXTableEditorImp::applySortItemsOnSelectionOptions(const pf::Array* items, const VXSortingOptions* options)
{
    VXEditableTable* table = items && items->count() > 0 ? tableRepresentation(true) : nullptr;
    if (!table)
        return;
    std::vector<VXGridRect> divisions;
    for (uint64_t i = 0; i < items->count(); ++i) {
        auto* item = pf::as<VXSortItem>(items->objectAtIndex(i));
        if (!item)
            return;
        VXNewTableCell* cell = table->cellAtGridPoint(item->cellGridRect().origin);
        // Items made by fetchSelectedSortItemsWithOptions hold the cell's own text and write
        // nothing here; an item that brings another text replaces the cell's contents, which then
        // move with its division.
        if (item->contentText() && cell->contents() != item->contentText())
            cell->contents()->setAttributedString(item->contentText());
        divisions.push_back(item->divisionRect());
    }
    const bool rows = !options || options->sortItemDelimterType() != VXSortItemTableColumn;
    const VXGridRect covered = table->rearrangeTableWithGridRectsUseRows(divisions, rows);
    // An empty rect means that nothing was rearranged, so flush and selection are skipped.
    if (covered.size.width <= 0 || covered.size.height <= 0)
        return;
    // Triggers stay off until the selection has followed the moved rows or columns, so that
    // nothing reacts while the two disagree.
    disableEditorTriggers();
    model_->flushChangesInEditableTable();
    selectGridRect(covered);
    enableEditorTriggers();
}
