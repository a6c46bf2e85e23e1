// Per-cell overrides turned into per-cell-type style overrides and back,
// and attributes read and set over a selection of many cells.
#include "table-editing/grid/VXEditableTable.h"
#include "table-editing/grid/VXFullSpanAttributes.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "attributes/styles/table/VXTableStyle.h"

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Null.h"
#include "pf/String.h"

namespace {

// One side of a cell and how its line is named in a style.
struct SideRule {
    // The key under which a cell's own overrides hold this side. It is taken out of the answer
    // once its value has moved to the style key.
    QString borderKey;
    // A pointer to member, so that one loop can read a different field of the record for each
    // side.
    VXTableCellType VXTableCellTypeRecord::*neighbour;
    // The end of the style key, its hyphen included. A top or bottom line runs across the cell, so
    // it counts as horizontal.
    const char* orientation;
};

const SideRule kSideRules[] = {
    {QStringLiteral("cell-border-top"), &VXTableCellTypeRecord::topType, "-horizontal"},
    {QStringLiteral("cell-border-bottom"), &VXTableCellTypeRecord::bottomType, "-horizontal"},
    {QStringLiteral("cell-border-leading"), &VXTableCellTypeRecord::leadingType, "-vertical"},
    {QStringLiteral("cell-border-trailing"), &VXTableCellTypeRecord::trailingType, "-vertical"},
};

// Equality is tested before the none case, so a missing neighbour means "outer" only for a cell
// that has a type itself. A neighbour of another type gives "intertype".
QString lineKind(VXTableCellType type, VXTableCellType neighbour)
{
    if (neighbour == type)
        return QStringLiteral("inner");
    if (neighbour == VXTableCellTypeNone)
        return QStringLiteral("outer");
    return QStringLiteral("intertype");
}

// Copies the keys out first, so callers can remove entries from the same dictionary while they
// loop over the result. A null dictionary gives an empty list, which spares callers a check of
// their own.
QStringList keysOf(const pf::Dictionary* dictionary)
{
    QStringList keys;
    if (dictionary)
        for (const auto& entry : *dictionary)
            keys << pf::stringValue(entry.key);
    return keys;
}

// The outer paddings of a cell count for a selection only on the sides the
// cell shares with the selection's edge.
bool passesOuterPaddingFilter(const QString& key, uint32_t sharedEdges)
{
    if (key == QLatin1String("outer-padding-top"))
        return sharedEdges & VXGridEdgeFirstRow;
    if (key == QLatin1String("outer-padding-bottom"))
        return sharedEdges & VXGridEdgeLastRow;
    if (key == QLatin1String("outer-padding-leading"))
        return sharedEdges & VXGridEdgeFirstColumn;
    if (key == QLatin1String("outer-padding-trailing"))
        return sharedEdges & VXGridEdgeLastColumn;
    // Keys other than the four outer paddings pass whatever edges the cell shares.
    return true;
}

// Merges one cell's style-form overrides into the set common to the cells
// seen so far: plain keys survive only where equal, border keys collect the
// one value all cells agree on (a null marks disagreement).
void intersectCommon(pf::MutableDictionary* common, const pf::Dictionary* cell)
{
    const QStringList& borderKinds = allCellBorderStyleAttributeKeys();
    // Only removes: a plain key that first turns up in a later cell is never added, because an
    // earlier cell lacked it. {a: 1, b: 2} met by {a: 1, b: 3, c: 4} leaves {a: 1}.
    for (const QString& key : keysOf(common)) {
        if (borderKinds.contains(key))
            continue;
        pf::Object* value = cell->objectForKey(key);
        if (!value || !value->isEqual(common->objectForKey(key)))
            common->removeObjectForKey(key);
    }
    // A null is sticky: any real value met later differs from it, so the key stays null. A cell
    // without the border key leaves the common value as it is, since such a line may simply not
    // occur for that cell.
    for (const QString& key : borderKinds) {
        pf::Object* mine = common->objectForKey(key);
        pf::Object* theirs = cell->objectForKey(key);
        if (mine && theirs && !mine->isEqual(theirs))
            common->setObjectForKey(pf::Null::null(), key);
        else if (!mine && theirs)
            common->setObjectForKey(pf::Ref<pf::Object>(theirs), key);
    }
}

// Run only after the last cell of a type. With border values red, blue, blue the second cell sets
// null and the third keeps it; dropping nulls in between would let the third cell's blue pass as
// common.
void removeNulls(pf::MutableDictionary* dictionary)
{
    for (const QString& key : keysOf(dictionary))
        if (pf::isNull(dictionary->objectForKey(key)))
            dictionary->removeObjectForKey(key);
}

} // namespace

pf::Ref<pf::Dictionary> VXFullSpanOfOverridesAndStyle(const pf::AttributedString* string, const QStringList& keys,
                                                      const QString& styleKey)
{
    // An empty text has no index 0 to ask about, so it answers null just as a text without a
    // full-span key does.
    if (!string || string->length() == 0)
        return nullptr;
    const pf::Range whole = pf::makeRange(0, string->length());
    pf::Ref<pf::MutableDictionary> answer;
    auto consider = [&](const QString& key) {
        pf::Range longest{};
        // Asking at index 0 is enough, since a value that covers the whole string must cover its
        // first character. In a text of length 3, a value over the first two characters reports
        // length 2 and is left out.
        pf::Object* value = string->attributeAtIndexLongestEffectiveRangeInRange(key, 0, &longest, whole);
        if (!value || longest.location != 0 || longest.length != whole.length)
            return;
        // Created on the first hit, so that null and not an empty dictionary stands for "nothing
        // spans the text".
        if (!answer)
            answer = pf::MutableDictionary::create();
        answer->setObjectForKey(pf::Ref<pf::Object>(value), key);
    };
    for (const QString& key : keys)
        consider(key);
    consider(styleKey);
    return answer;
}

pf::Ref<pf::Dictionary> VXFullSpanCharacterAttributes(const pf::AttributedString* string)
{
    return VXFullSpanOfOverridesAndStyle(string, allCharacterOverrideKeys(), kCharacterStyleKey);
}

pf::Ref<pf::Dictionary> VXFullSpanParagraphAttributes(const pf::AttributedString* string)
{
    return VXFullSpanOfOverridesAndStyle(string, allParagraphOverrideKeys(), xml_paragraph_style);
}

pf::Ref<pf::Dictionary> VXEditableTable::styleOverridesForCellCellTypeRecord(const VXNewTableCell* cell,
                                                                            const VXTableCellTypeRecord& record) const
{
    // Works on a copy, because the loop below renames border keys and the cell's own overrides
    // must stay as they are.
    auto answer = cell->overrides() ? cell->overrides()->mutableCopy() : pf::MutableDictionary::create();
    for (const SideRule& rule : kSideRules) {
        // Puts the style key together from the kind of line and its direction: a top neighbour of
        // the same type gives "cell-border-inner-horizontal", no leading neighbour gives
        // "cell-border-outer-vertical".
        const QString styleKey = QStringLiteral("cell-border-") + lineKind(record.type, record.*rule.neighbour)
                                 + QLatin1String(rule.orientation);
        pf::Object* value = answer->objectForKey(rule.borderKey);
        // A side without an override is stored as null rather than left out. Otherwise
        // intersectCommon would take the key as not yet seen and adopt the border of the next
        // cell, although this cell does not share it.
        answer->setObjectForKey(value ? pf::Ref<pf::Object>(value) : pf::Ref<pf::Object>(pf::Null::null()), styleKey);
        answer->removeObjectForKey(rule.borderKey);
    }
    // Text attributes join only when they span the cell's entire contents; a partly styled text
    // adds nothing here.
    if (auto character = VXFullSpanCharacterAttributes(cell->contents()))
        answer->addEntriesFromDictionary(character.get());
    if (auto paragraph = VXFullSpanParagraphAttributes(cell->contents()))
        answer->addEntriesFromDictionary(paragraph.get());
    return answer;
}

pf::Ref<pf::Dictionary> VXEditableTable::tableStyleOverrides() const
{
    auto answer = pf::MutableDictionary::create();
    if (!tableDefinition_)
        return answer;
    const VXGridSize size = gridSize();
    for (const QString& typeKey : allCellTypeAttributeKeys()) {
        // A type that has no cells at this grid size yields an empty rectangle and is passed over.
        const VXGridRect rect = tableDefinition_->gridRectForCellTypeInGridSize(VXTableCellTypeForKey(typeKey), size);
        if (rect.size.width <= 0 || rect.size.height <= 0)
            continue;
        // Null until the first cell is seen. That cell's overrides become the starting set, which
        // the later cells then narrow.
        pf::Ref<pf::MutableDictionary> common;
        for (VXNewTableCell* cell : cellsInGridRect(rect)) {
            // Looked up for each cell, because cells of one type can have different neighbours and
            // so different kinds of border line.
            const auto record = tableDefinition_->cellTypeRecordForCellGridRectInGridSize(cell->gridRect(), size);
            auto overrides = styleOverridesForCellCellTypeRecord(cell, record);
            if (!common)
                common = overrides->mutableCopy();
            else
                intersectCommon(common.get(), overrides.get());
            if (common->isEmpty())
                break;
        }
        removeNulls(common.get());
        if (!common->isEmpty())
            answer->setObjectForKey(common, typeKey);
    }
    // A more specific type need not repeat what the type it inherits from
    // says already.
    for (const auto& entry : *cellTypeDependencyMap()) {
        auto* general = pf::as<pf::Dictionary>(answer->objectForKey(entry.key));
        if (!general)
            continue;
        for (const pf::Ref<pf::Object>& dependant : *pf::as<pf::Array>(entry.value))
            if (auto* specific = pf::as<pf::MutableDictionary>(answer->objectForKey(dependant)))
                for (const QString& key : keysOf(general))
                    specific->removeObjectForKey(key);
    }
    // Drops types left with no keys, so that an entry in the answer stands for at least one
    // override.
    for (const QString& key : keysOf(answer.get()))
        if (pf::as<pf::Dictionary>(answer->objectForKey(key))->isEmpty())
            answer->removeObjectForKey(key);
    if (auto current = tableDefinition_->styleOverrides())
        answer->addEntriesFromDictionary(current.get());
    return answer;
}

void VXEditableTable::clearAllCellOverrides(const pf::Dictionary* textOverridesByType)
{
    const VXGridSize size = gridSize();
    for (const auto& cell : cells_) {
        QStringList textKeys;
        // Without a dictionary or a table definition the key list stays empty. A type with no
        // entry in the dictionary ends the same way, through keysOf.
        if (textOverridesByType && tableDefinition_) {
            const auto record = tableDefinition_->cellTypeRecordForCellGridRectInGridSize(cell->gridRect(), size);
            textKeys = keysOf(pf::as<pf::Dictionary>(textOverridesByType->objectForKey(VXTableCellTypeKey(record.type))));
        }
        cell->clearOverridesWithTextOverrides(textKeys);
    }
}

void VXEditableTable::applyTableStyleOverrides(const pf::Dictionary* overrides)
{
    // The same dictionary goes to the cells and to the definition, so the text keys handed to each
    // cell are those given for its own type.
    clearAllCellOverrides(overrides);
    if (tableDefinition_)
        tableDefinition_->applyStyleOverrides(overrides);
}

void VXEditableTable::applyTableStyle(VXTableStyle* style)
{
    // Null means that no text override keys are named for any cell. The cells are cleared even
    // when no style is given; only the definition is then left alone.
    clearAllCellOverrides(nullptr);
    if (tableDefinition_ && style)
        tableDefinition_->addStylingAttributes(
            pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), pf::Ref<pf::Object>(style)}}).get());
}

pf::Ref<pf::Dictionary> VXEditableTable::multicellAttributesInGridRectExcludeInnerEdges(VXGridRect rect,
                                                                                       bool excludeInnerEdges) const
{
    auto answer = pf::MutableDictionary::create();
    for (VXNewTableCell* cell : cellsInGridRect(rect)) {
        const uint32_t shared = VXGridRectsIntersectingEdges(rect, cell->gridRect());
        const pf::Ref<pf::Dictionary> resolved = resolvedAttributesForCell(cell)->attributes();
        for (const auto& entry : *resolved) {
            const QString key = pf::stringValue(entry.key);
            if (excludeInnerEdges && !passesOuterPaddingFilter(key, shared))
                continue;
            // Each key maps to an array of the different values found: 4, 4 and 6 in three cells
            // give [4, 6]. A cell that lacks the key leaves no trace, so a single value does not
            // prove that all cells have it.
            auto* values = pf::as<pf::MutableArray>(answer->objectForKey(key));
            if (!values) {
                auto fresh = pf::MutableArray::create();
                answer->setObjectForKey(fresh, key);
                // The raw pointer is used after the local reference is gone, so this relies on the
                // dictionary holding this very array.
                values = fresh.get();
            }
            if (!values->containsObject(entry.value.get()))
                values->addObject(entry.value);
        }
    }
    return answer;
}

void VXEditableTable::addMulticellAttributesInGridRectExcludeInnerEdges(const pf::Dictionary* attributes,
                                                                        VXGridRect rect, bool excludeInnerEdges)
{
    if (!attributes)
        return;
    for (VXNewTableCell* cell : cellsInGridRect(rect)) {
        // Worked out per cell: over a selection three columns wide, a leading outer padding
        // reaches only cells at its first column, while other keys reach every cell.
        const uint32_t shared = VXGridRectsIntersectingEdges(rect, cell->gridRect());
        for (const auto& entry : *attributes) {
            const QString key = pf::stringValue(entry.key);
            if (!excludeInnerEdges || passesOuterPaddingFilter(key, shared))
                cell->setOverrideForKey(entry.value, key);
        }
    }
}
