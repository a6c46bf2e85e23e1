// The wrapper of the text part that encloses a text location: a table cell's
// text made editable as part of the enclosing text, a note's own wrapper, and
// the one-off wrapper over a copy of a cell's shown text that writes itself
// back.

#include "text/parts/VXDocumentPart.h"
#include "foundation/logging/VXLog.h"
#include "text/editing/VXString.h"
#include "text/editing/VXStringEnclosing.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"

namespace {

// A null result means no usable table; callers test for it before they go on.
VXTableRowGroupInterface* rowGroupOf(pf::Object* object)
{
    return pf::as<VXTableRowGroupInterface>(object);
}

// Gives the cell's own text, not a copy, so writing to it changes the row group. Null comes back
// when the object is no row group, the index is past the end (with 6 cells, 5 is the last valid
// index) or the cell has no contents.
pf::MutableAttributedString* cellContents(pf::Object* rowGroup, uint64_t cellIndex)
{
    VXTableRowGroupInterface* group = rowGroupOf(rowGroup);
    if (!group || cellIndex >= group->cellCount())
        return nullptr;
    VXTableCellInterface* cell = group->cellAtIndex(cellIndex);
    return cell ? cell->contents() : nullptr;
}

// Whether the cache records this text, table offset and row group.
bool cacheHolds(const VXTextLocationAccessCache* cache, const pf::AttributedString* text, uint64_t tableOffset,
                const pf::Object* rowGroup)
{
    // The row group compared is the one found in the text just now, so the entry stops matching as
    // soon as another row group object takes its place, and a new copy is made. Without a cache
    // nothing matches, and each call copies.
    return cache && cache->string == text && cache->tableOffset == tableOffset && cache->rowGroup == rowGroup;
}

} // namespace

// The counterpart for a bare text without a wrapper: the copied row group is set straight on the
// text, so neither undo nor damage is recorded here. A cell location that leads to no row group or
// no cell gives null.
pf::MutableAttributedString* mutableAttributedStringEnclosingTextLocationAccessCache(pf::MutableAttributedString* text,
                                                                                    VXTextLocation location,
                                                                                    VXTextLocationAccessCache* cache)
{
    if (!location.inTableCell)
        return text;
    pf::Object* rowGroup = tableAtTextLocation(text, location);
    const uint64_t tableOffset = VXTextLocationGetTableOffset(location);
    if (!rowGroupOf(rowGroup))
        return nullptr;
    if (!cacheHolds(cache, text, tableOffset, rowGroup)) {
        // The cell is edited in a copy, so whatever else still holds the old row group keeps its
        // contents. The raw pointer is used after this local reference ends and relies on the
        // text's attribute to keep the copy alive.
        pf::Ref<pf::Object> copy = rowGroupOf(rowGroup)->copyRowGroup();
        text->addAttributeValueRange(kInlineTableRowGroupKey, copy, pf::makeRange(tableOffset, 1));
        rowGroup = copy.get();
        // The copy is recorded, not the original, because the next lookup finds the copy in the
        // text. Editing cells 0, 1 and 2 of a table at offset 40 with one cache copies the row
        // group once; without a cache it is copied three times.
        if (cache)
            *cache = {text, tableOffset, rowGroup};
    }
    return cellContents(rowGroup, VXTextLocationGetCellIndex(location));
}

void VXString::setRowGroupShallow(const pf::Ref<pf::Object>& rowGroup, uint64_t tableOffset)
{
    // The row group goes in as an attribute change of its placeholder, put
    // back through copy and replace: one undoable change with its damage.
    const pf::Range placeholder = pf::makeRange(tableOffset, 1);
    pf::Ref<pf::MutableAttributedString> copy = copyEffectedRangeForRange(placeholder);
    // The copy has its own offsets, so a placeholder at 40 in the text is reached from 0 here.
    copy->addAttributeValueRange(kInlineTableRowGroupKey, rowGroup, pf::makeRange(0, copy->length()));
    applyEffectedRangeForRangeForceEOTDemage(copy.get(), placeholder, false);
}

pf::Ref<VXString> VXString::editableVXStringEnclosingTextLocationAccessCache(VXTextLocation location,
                                                                            VXTextLocationAccessCache* cache)
{
    if (!location.inTableCell)
        return pf::Ref<VXString>(this);
    pf::Object* rowGroup = tableAtTextLocation(text_.get(), location);
    const uint64_t tableOffset = VXTextLocationGetTableOffset(location);
    if (!rowGroupOf(rowGroup))
        return nullptr;
    if (!cacheHolds(cache, text_.get(), tableOffset, rowGroup)) {
        pf::Ref<pf::Object> copy = rowGroupOf(rowGroup)->copyRowGroup();
        // This must come before the cell's contents are fetched: the caller has to edit the row
        // group now in the text, while the old one stays unchanged for undo to put back.
        setRowGroupShallow(copy, tableOffset);
        rowGroup = copy.get();
        if (cache)
            *cache = {text_.get(), tableOffset, rowGroup};
    }
    pf::MutableAttributedString* contents = cellContents(rowGroup, VXTextLocationGetCellIndex(location));
    // The new wrapper works on the cell's text itself, so its edits land in the row group without
    // being written back.
    return contents ? initByAttachingMutableAttributedStringInsideTable(contents, true) : nullptr;
}

pf::Ref<VXString> VXString::editableVXStringEnclosingDocumentPartTextLocationAccessCache(const VXDocumentPart* part,
                                                                                        VXTextLocation location,
                                                                                        VXTextLocationAccessCache* cache)
{
    pf::Ref<VXString> wrapper(this);
    if (part && part->type() == kDP_Note) {
        VXDocumentPartNoteFinder* finder = VXDocumentPartNoteFinder::registeredFinder();
        auto* note = finder ? pf::as<VXNoteInterface>(
                                  finder->noteObjectWithDocumentPart(text_.get(), const_cast<VXDocumentPart*>(part)))
                            : nullptr;
        // The location is then resolved in the note's text, whose address differs from this
        // text's, so a cache entry made for this text does not match there.
        wrapper = note ? pf::Ref<VXString>(note->vxStringWrapper()) : nullptr;
    } else if (!part || !part->isMainColumn()) {
        VXLog_imp(1, "enclosingVXStringForDocumentPart:textLocation: unexpected document part %d",
                  part ? part->type() : 0);
    }
    return wrapper ? wrapper->editableVXStringEnclosingTextLocationAccessCache(location, cache) : nullptr;
}

pf::Ref<VXString> VXString::oneOffAutoUpdatingVXStringEnclosingTextLocation(VXTextLocation location)
{
    if (!location.inTableCell)
        return pf::Ref<VXString>(this);
    VXTableRowGroupInterface* rowGroup = rowGroupOf(tableAtTextLocation(text_.get(), location));
    const uint64_t cellIndex = VXTextLocationGetCellIndex(location);
    if (!rowGroup || cellIndex >= rowGroup->cellCount())
        return nullptr;
    VXTableCellInterface* rendered = rowGroup->renderedCellAtIndex(cellIndex);
    if (!rendered)
        return nullptr;
    // The copy gets no undo manager, so its edits register nothing themselves; the undoable step
    // is made by this wrapper when the changed text is written back.
    pf::Ref<VXString> wrapper =
        initWithTextStringUndoManagerHasPageAndSectionInsideTable(rendered->contents(), nullptr, false, true);
    wrapper->registerClient(this);
    // The location is stored as it is now and looked up again at each write-back, so the table
    // must keep its offset while the wrapper is in use.
    wrapper->setCookieForKey(VXTextLocationValue::valueWithTextLocation(location), VXOneOffCellWrapperCookieKey);
    return wrapper;
}

// Writes the one-off wrapper's whole text back once per outermost modification. A wrapper without
// the location cookie is ignored.
void VXString::vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage)
{
    auto* cookie = string ? pf::as<VXTextLocationValue>(string->cookieForKey(VXOneOffCellWrapperCookieKey)) : nullptr;
    if (!cookie)
        return;
    const VXTextLocation location = cookie->textLocationValue();
    VXTableRowGroupInterface* rowGroup = rowGroupOf(tableAtTextLocation(text_.get(), location));
    if (!rowGroup)
        return;
    const uint64_t cellIndex = VXTextLocationGetCellIndex(location);
    // A changed row group is built and swapped in instead of altering the present one, which undo
    // needs intact. When none is returned, the text stays as it was.
    pf::Ref<pf::Object> changed = rowGroup->tableRowGroupByModifyingCellContentsInRangeWithBlock(
        pf::makeRange(cellIndex, 1), [string](uint64_t, pf::MutableAttributedString* contents) {
            contents->setAttributedString(string->attributedString());
            return true;
        });
    if (changed)
        setRowGroupShallow(changed, VXTextLocationGetTableOffset(location));
}

void VXString::vxStringClientflushChangesWithoutUndo(VXString* string)
{
    auto* cookie = string ? pf::as<VXTextLocationValue>(string->cookieForKey(VXOneOffCellWrapperCookieKey)) : nullptr;
    if (!cookie)
        return;
    const VXTextLocation location = cookie->textLocationValue();
    pf::Object* rowGroup = tableAtTextLocation(text_.get(), location);
    const uint64_t cellIndex = VXTextLocationGetCellIndex(location);
    if (pf::MutableAttributedString* contents = cellContents(rowGroup, cellIndex)) {
        // Direct changes carry no undo or damage, so the cell is altered in place, unlike the
        // write-back above, which replaces the row group.
        contents->setAttributedString(string->attributedString());
        rowGroupOf(rowGroup)->unrenderCellAtIndex(cellIndex);
    }
}
