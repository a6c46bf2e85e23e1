// What the palettes read and write through the table editor: the text
// attributes of the selected cells, the table's configuration, styling,
// borders and multi-cell attributes, and its table style.
#include "table-editing/editor/VXTableEditorImp.h"
#include "table-editing/editor/VXTableStyleChanges.h"
#include "table-editing/grid/VXEditableTable.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structure-operations/deepattributes/VXDeepAttributeCollection.h"
#include "structure-operations/statistics/VXTextStatistics.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/editing/VXString.h"
#include "attributes/values/VXCellBorder.h"
#include "structures/tables/VXNewTableCell.h"

#include "pf/Array.h"
#include "pf/String.h"

// Null means that no author is attached: there is no owner, or the owner supplies no track changes
// provider. The attribute methods below ask once per command, before they loop over the cells, and
// hand the result on without testing it.
VXChangeAuthor* VXTableEditorImp::changeAuthor()
{
    VXTrackChangesInfoProvider* tracking = owner_ ? owner_->trackChangesInfoProviderForTableEditor(this) : nullptr;
    return tracking ? tracking->changeAuthor() : nullptr;
}

// Common end of the attribute edits. The edit has already been made in the editable table, and the
// flush carries it over to the model. Triggers stay off during both the flush and the status
// adjustment, so the disable and enable calls must remain a pair around them.
void VXTableEditorImp::changeTail()
{
    disableEditorTriggers();
    model_->flushChangesInEditableTable();
    triggerStatusAdjust();
    enableEditorTriggers();
}

// Gives the block each selected cell's text with a range that leaves out the last character: a
// text of length 6 yields location 0, length 5. Texts of length 0 or 1 are skipped, so a block
// never has to cope with an empty range.
void VXTableEditorImp::modifySelectedTexts(const std::function<void(VXString*, pf::Range)>& block)
{
    modifySelectedCellsContents([&](VXString* text) {
        if (text->length() > 1)
            block(text, pf::makeRange(0, text->length() - 1));
    });
}


// ---- text attributes ----

void VXTableEditorImp::setCurrentCharacterAttributeValueSmart(const QString& key, const pf::Ref<pf::Object>& value,
                                                              bool smart)
{
    // Both lookups happen once, outside the loop, so all cells of one command are changed with the
    // same autotitle configuration and author. Without an owner both are null and are passed on
    // that way.
    const VXAutotitleConfiguration* autotitles = owner_ ? owner_->autotitleConfigurationForTableEditor(this) : nullptr;
    VXChangeAuthor* author = changeAuthor();
    modifySelectedTexts([&](VXString* text, pf::Range range) {
        applyCharacterAttributeValueRangeAutotitleConfigurationSmartCharacterStyleApplicationChangeAuthor(
            text, key, value, range, autotitles, smart, author);
    });
}

void VXTableEditorImp::setCurrentParagraphAttributeValueSmart(const QString& key, const pf::Ref<pf::Object>& value,
                                                              bool smart)
{
    const VXAutotitleConfiguration* autotitles = owner_ ? owner_->autotitleConfigurationForTableEditor(this) : nullptr;
    VXChangeAuthor* author = changeAuthor();
    modifySelectedTexts([&](VXString* text, pf::Range range) {
        // The literal true asks for the paragraph style's associated character style to be applied
        // as well; the caller's flag only decides how smartly that is done.
        applyParagraphAttributeValueRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationChangeAuthor(
            text, key, value, range, autotitles, true, smart, author);
    });
}

// A null language means removal, not a null value: the key is taken out of the texts. A real
// language takes the ordinary character attribute path and returns early. In the removal branch
// the last character of each cell keeps its attribute, because modifySelectedTexts leaves it out
// of the range.
void VXTableEditorImp::setCurrentTextLanguage(const pf::Ref<pf::Object>& language)
{
    if (language) {
        setCurrentCharacterAttributeValue(kTextLanguageKey, language);
        return;
    }
    const VXAutotitleConfiguration* autotitles = owner_ ? owner_->autotitleConfigurationForTableEditor(this) : nullptr;
    VXChangeAuthor* author = changeAuthor();
    modifySelectedTexts([&](VXString* text, pf::Range range) {
        removeAttributeRangeAutotitleConfigurationChangeAuthor(text, kTextLanguageKey, range, autotitles, author);
    });
}

// Follows the same rule as the language setter: a marker object is set as a character attribute,
// and null strips kMarkerKey from the selected texts.
void VXTableEditorImp::applyMarker(const pf::Ref<pf::Object>& marker)
{
    if (marker) {
        setCurrentCharacterAttributeValue(kMarkerKey, marker);
        return;
    }
    const VXAutotitleConfiguration* autotitles = owner_ ? owner_->autotitleConfigurationForTableEditor(this) : nullptr;
    VXChangeAuthor* author = changeAuthor();
    modifySelectedTexts([&](VXString* text, pf::Range range) {
        removeAttributeRangeAutotitleConfigurationChangeAuthor(text, kMarkerKey, range, autotitles, author);
    });
}

// Only the bold side of the face is requested here. The conversion runs on each cell's text
// separately, so cells with different fonts are each converted from their own font rather than
// given a common one.
void VXTableEditorImp::convertCurrentFontFaceToBold(bool bold)
{
    const VXAutotitleConfiguration* autotitles = owner_ ? owner_->autotitleConfigurationForTableEditor(this) : nullptr;
    VXChangeAuthor* author = changeAuthor();
    modifySelectedTexts([&](VXString* text, pf::Range range) {
        convertFontFaceToBoldRangeApplyByResolvingAutotitleConfigurationChangeAuthor(text, bold, range, true, autotitles,
                                                                                    author);
    });
}

void VXTableEditorImp::convertCurrentFontFaceToItalic(bool italic)
{
    const VXAutotitleConfiguration* autotitles = owner_ ? owner_->autotitleConfigurationForTableEditor(this) : nullptr;
    VXChangeAuthor* author = changeAuthor();
    modifySelectedTexts([&](VXString* text, pf::Range range) {
        convertFontFaceToItalicRangeApplyByResolvingAutotitleConfigurationChangeAuthor(text, italic, range, true,
                                                                                      autotitles, author);
    });
}

bool VXTableEditorImp::performKeyEquivalent(QChar keycap, bool command)
{
    if (!command || !tableRepresentation(false))
        return false;
    pf::Ref<pf::Dictionary> first = firstCellTextAttributes();
    VXCharacterFont* font = first ? resolveMainFont(first.get()) : nullptr;
    // Without readable text or a font the traits count as 0, so the toggles below switch bold or
    // italic on.
    const uint32_t traits = font ? font->fontTraits() : 0;
    // Folding to lower case makes the shortcut work with Shift or Caps Lock too.
    switch (keycap.toLower().unicode()) {
    case u'b':
        convertCurrentFontFaceToBold(!(traits & VXCharacterFontBoldTrait));
        return true;
    case u'i':
        convertCurrentFontFaceToItalic(!(traits & VXCharacterFontItalicTrait));
        return true;
    case u'u': {
        // A missing attribute, or an object of another type, gives null here and counts as not
        // underlined.
        auto* line = first ? dynamic_cast<const VXLineType*>(first->objectForKey(kCharacterLineTypeKey)) : nullptr;
        // Only line type 1 counts as underlined. From 1 the command goes to 0; from any other
        // value, 2 for example, it goes to 1. Switching off stores an explicit 0 and does not
        // remove the key.
        const bool underlined = line && line->value() == 1;
        setCurrentCharacterAttributeValue(kCharacterLineTypeKey,
                                          pf::Ref<pf::Object>(VXLineType::lineTypeWithValue(underlined ? 0 : 1)));
        return true;
    }
    default:
        return false;
    }
}

void VXTableEditorImp::setCellCharacterAttributes(const pf::Dictionary* attributes)
{
    if (!attributes || !tableRepresentation(false))
        return;
    // All keys in one change: the cells are written back once per key, but
    // the undo step is one.
    for (const auto& entry : *attributes)
        setCurrentCharacterAttributeValue(pf::stringValue(entry.key), entry.value);
    // Runs once after the loop, so the status is adjusted for the finished set of attributes.
    changeTail();
}

// Paragraph counterpart of setCellCharacterAttributes. It passes false for the smart flag, so
// character styles that come with a paragraph style are not applied in the smart way here.
void VXTableEditorImp::setCellParagraphAttributes(const pf::Dictionary* attributes)
{
    if (!attributes || !tableRepresentation(false))
        return;
    for (const auto& entry : *attributes)
        setCurrentParagraphAttributeValueSmart(pf::stringValue(entry.key), entry.value, false);
    changeTail();
}

// Samples the selection: the attributes at index 0 of the first selected cell stand for all of it.
// Null is returned when there is no table, the selection has no area, or the cell renders to empty
// text, so callers must test the result.
pf::Ref<pf::Dictionary> VXTableEditorImp::firstCellTextAttributes()
{
    VXEditableTable* table = tableRepresentation(false);
    const VXGridRect s = selectionGridRect();
    // This test has to come before the cell lookup, since the origin of an empty selection need
    // not lie on a cell.
    if (!table || s.size.width <= 0 || s.size.height <= 0)
        return nullptr;
    VXNewTableCell* cell = table->cellAtGridPoint(s.origin);
    // The contents are rendered through the cell's resolved attributes first. Reading
    // cell->contents() directly would report only what the text itself carries, not what the table
    // contributes to its look.
    pf::Ref<pf::MutableAttributedString> shown = table->resolvedAttributesForCell(cell)->renderCellContents(cell->contents());
    return shown && shown->length() ? pf::Ref<pf::Dictionary>(shown->attributesAtIndex(0, nullptr)) : nullptr;
}

// Filters the sampled dictionary down to its character keys. A null sample stays null, which
// callers can tell from a dictionary without entries.
pf::Ref<pf::Dictionary> VXTableEditorImp::cellCharacterAttributes()
{
    auto attributes = firstCellTextAttributes();
    return attributes ? dictionaryByExtractingCharacterAttributes(attributes.get()) : nullptr;
}

VXStyleEnvironment* VXTableEditorImp::styleEnvironment()
{
    return owner_ ? owner_->styleEnvironmentForTableEditor(this) : nullptr;
}

// The paragraph half of the same sample, with the same null result.
pf::Ref<pf::Dictionary> VXTableEditorImp::cellParagraphAttributes()
{
    auto attributes = firstCellTextAttributes();
    return attributes ? dictionaryByExtractingParagraphAttributes(attributes.get()) : nullptr;
}

// Markers are appended cell by cell in scan order without removing duplicates: a marker present in
// two selected cells is listed twice.
std::vector<pf::Ref<pf::Object>> VXTableEditorImp::selectedMarkings()
{
    std::vector<pf::Ref<pf::Object>> markings;
    VXEditableTable* table = tableRepresentation(false);
    if (!table)
        return markings;
    scanSelectedCells([&](VXNewTableCell* cell) {
        // Searches the rendered contents, as firstCellTextAttributes does, so markers are found in
        // the text as shown.
        auto shown = table->resolvedAttributesForCell(cell)->renderCellContents(cell->contents());
        if (auto found = deepCollectGenericAttributeRangeDigInTables(shown.get(), kMarkerKey,
                                                                      pf::makeRange(0, shown->length()), false))
            for (const pf::Ref<pf::Object>& marker : *found)
                markings.push_back(marker);
    });
    return markings;
}

// ---- table attributes ----

pf::Ref<pf::Dictionary> VXTableEditorImp::tableConfigurationAttributes()
{
    // Readers pass false to tableRepresentation; methods that change the table pass true, which
    // announces the edit to the owner. Using true here would report an edit for a mere query.
    VXEditableTable* table = tableRepresentation(false);
    return table && table->tableDefinition() ? table->tableDefinition()->configurationAttributes() : nullptr;
}

void VXTableEditorImp::addTableConfigurationAttributes(const pf::Dictionary* attributes)
{
    // With null attributes the editing representation is never requested, so a call without data
    // announces no edit.
    VXEditableTable* table = attributes ? tableRepresentation(true) : nullptr;
    if (!table)
        return;
    table->addTableConfigurationAttributes(attributes);
    changeTail();
}

pf::Ref<pf::Dictionary> VXTableEditorImp::tableStylingAttributes()
{
    VXEditableTable* table = tableRepresentation(false);
    return table && table->tableDefinition() ? table->tableDefinition()->stylingAttributes() : nullptr;
}

void VXTableEditorImp::addTableStylingAttributes(const pf::Dictionary* attributes)
{
    VXEditableTable* table = attributes ? tableRepresentation(true) : nullptr;
    if (!table || !table->tableDefinition())
        return;
    // Styling is written straight to the table definition, whereas configuration attributes go
    // through the table itself. Both need the changeTail that follows to reach the model.
    table->tableDefinition()->addStylingAttributes(attributes);
    changeTail();
}

// Both pointers are written unconditionally, so they must be valid. The answers start as false and
// stay so unless the selection holds more than one cell, since a single cell has no inner borders.
void VXTableEditorImp::hasEdgesVerticalHorizontal(bool* vertical, bool* horizontal)
{
    *vertical = *horizontal = false;
    VXEditableTable* table = tableRepresentation(false);
    const VXGridRect s = selectionGridRect();
    if (table && table->hasMultipleCellsInGridRect(s))
        table->hasInnerBordersInGridRect(s, vertical, horizontal);
}

// Without a table the result is an empty vector, so callers can iterate over it without a test.
std::vector<pf::Ref<VXCellBorder>> VXTableEditorImp::cellBordersInBorderSet(VXTableBorderSet set)
{
    VXEditableTable* table = tableRepresentation(false);
    return table ? table->bordersInGridRectBorderSet(selectionGridRect(), set) : std::vector<pf::Ref<VXCellBorder>>{};
}

void VXTableEditorImp::applyCellBordersOnBordersInSet(
    const std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>& modification, VXTableBorderSet set)
{
    // The selection and a reading representation are checked first, so that an empty selection or
    // a vanished table ends here without announcing an edit.
    const VXGridRect s = selectionGridRect();
    if (s.size.width <= 0 || s.size.height <= 0 || !tableRepresentation(false))
        return;
    // The horizontal position is read before the edit and written back after the flush, so the
    // table stays where it was even if the new borders alter its layout. Reading it later would
    // save the altered position.
    const double position = relativeTablePosition();
    tableRepresentation(true)->applyBordersInGridRectBorderSet(s, set, modification);
    changeTail();
    setRelativeTablePosition(position);
}

pf::Ref<pf::Dictionary> VXTableEditorImp::multicellAttributes()
{
    // Inner edges are excluded here and in addMulticellAttributes alike. Keep the two flags equal,
    // so that what a palette reads matches what it writes back.
    VXEditableTable* table = tableRepresentation(false);
    return table ? table->multicellAttributesInGridRectExcludeInnerEdges(selectionGridRect(), true) : nullptr;
}

void VXTableEditorImp::addMulticellAttributes(const pf::Dictionary* attributes)
{
    const VXGridRect s = selectionGridRect();
    if (!attributes || s.size.width <= 0 || s.size.height <= 0 || !tableRepresentation(false))
        return;
    // The editing representation is requested only now, after all the checks above have passed.
    tableRepresentation(true)->addMulticellAttributesInGridRectExcludeInnerEdges(attributes, s, true);
    changeTail();
}

// ---- table style ----

VXTableStyle* VXTableEditorImp::tableStyle()
{
    // The returned pointer is borrowed. A caller that keeps the style beyond the table's next
    // change should hold its own reference, as saveTableStyleChanges does for its undo step.
    VXEditableTable* table = tableRepresentation(false);
    return table && table->tableDefinition() ? table->tableDefinition()->tableStyle() : nullptr;
}

// Overrides are what the table sets differently from its style, so a non-empty dictionary means
// there is something saveTableStyleChanges could write into the style.
bool VXTableEditorImp::hasTableStyleChanges()
{
    VXEditableTable* table = tableRepresentation(false);
    return table && !table->tableStyleOverrides()->isEmpty();
}

void VXTableEditorImp::applyTableStyle(VXTableStyle* style)
{
    VXEditableTable* table = style ? tableRepresentation(true) : nullptr;
    if (!table)
        return;
    // The null test above comes before the request for the editing representation, so a null style
    // leaves the table untouched and announces nothing.
    table->applyTableStyle(style);
    model_->flushChangesInEditableTable();
    triggerStatusAdjust();
}

// A table has one style, so the array holds one entry or none; it is empty, not null, without a
// style. The overridden argument is optional and is cleared first, so no stale value survives an
// early return.
pf::Ref<pf::Array> VXTableEditorImp::selectedTableStyles(pf::Ref<pf::Array>* overridden)
{
    if (overridden)
        *overridden = nullptr;
    VXTableStyle* style = tableStyle();
    if (!style)
        return pf::Array::create();
    pf::Ref<pf::MutableArray> styles = pf::MutableArray::create();
    styles->addObject(pf::Ref<pf::Object>(style));
    // Both results then refer to the same array object, not to two copies.
    if (overridden && hasTableStyleChanges())
        *overridden = styles;
    return styles;
}

pf::Ref<pf::Array> VXTableEditorImp::privateTableStyles()
{
    VXTableStyle* style = tableStyle();
    VXStyleSet* set = styleSet();
    // A style counts as private when the set does not contain it, and also when there is no set or
    // it has no table styles array. A null result means there is nothing private to show.
    if (!style || (set && set->tableStylesArray() && set->tableStylesArray()->containsStyle(style)))
        return nullptr;
    pf::Ref<pf::MutableArray> styles = pf::MutableArray::create();
    styles->addObject(pf::Ref<pf::Object>(style));
    return styles;
}

void VXTableEditorImp::showLockedStyleSetAlert()
{
    if (owner_)
        owner_->showLockedStyleSetAlertForTableEditor(this);
}

// Folds the table's overrides into its shared style. The order matters: copy the old attributes,
// apply the overrides, register the undo with both states, flush, then notify. True is returned
// only when the style was really changed.
bool VXTableEditorImp::saveTableStyleChanges()
{
    // The style belongs to the set: a locked set keeps it as it is.
    if (alertIfStyleSetLocked(styleSet()))
        return false;
    VXEditableTable* table = tableRepresentation(false);
    pf::Ref<pf::Dictionary> overrides = table ? table->tableStyleOverrides() : nullptr;
    VXTableStyle* style = table && table->tableDefinition() ? table->tableDefinition()->tableStyle() : nullptr;
    // Nothing to save ends here, before the editing representation is requested, so no edit or
    // undo step arises.
    if (!overrides || overrides->isEmpty() || !style)
        return false;
    // The style is shared by every table of it and lives beyond the table's
    // row groups: its change is undone in the same step as theirs.
    pf::Ref<pf::Dictionary> previous = pf::dynamicCast<pf::Dictionary>(style->attributes()->copy());
    tableRepresentation(true)->applyTableStyleOverrides(overrides.get());
    // The new state is copied only after the overrides were applied, and the old one before. Undo
    // needs two separate snapshots, because the live style's attributes go on changing.
    VXSetTableStyleAttributesUndoably(model_->documentModel()->undoManager(), pf::Ref<VXTableStyle>(style),
                                    pf::dynamicCast<pf::Dictionary>(style->attributes()->copy()), previous);
    model_->flushChangesInEditableTable();
    // The library writes the set and every document lays the style's
    // tables out again; what that does to this document's text belongs to
    // the same step, so that undo restores the text exactly.
    VXTarsinDocumentModel* document = model_->documentModel();
    // The flag must be set around postStylesModified and cleared right after it, otherwise later
    // style changes would be counted into an undo step too.
    document->setStyleChangesInUndoStep(true);
    postStylesModified();
    document->setStyleChangesInUndoStep(false);
    triggerStatusAdjust();
    return true;
}

// Adds each selected cell's figures to the same statistics object. It counts the stored contents
// over their full length, last character included, unlike modifySelectedTexts.
void VXTableEditorImp::collectGeneralStatisticsInSelection(VXDocumentStatistics* statistics,
                                                           const VXAutotitleConfiguration* configuration, uint32_t options)
{
    if (!statistics)
        return;
    scanSelectedCells([&](VXNewTableCell* cell) {
        const pf::AttributedString* text = cell->contents();
        collectGeneralStatisticsInRangeAutotitleConfigurationOptionsScanPageRanges(
            text, statistics, pf::makeRange(0, text->length()), configuration, options, false);
    });
}
