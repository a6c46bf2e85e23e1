/*
 * Lets the shown text of an inline element be edited as a string of its own, with subclasses
 * deciding which element it is and how it is rebuilt. An edit becomes a new element that replaces
 * the old run in the containing string, which is the parent string or, inside a table, a separate
 * string for the cell. A change of the cell string is then carried on into the row group stored in
 * the parent. The nesting counter marks these writes, so that the notifications they cause do not
 * discard the strings in use.
 */
#include "multipart-editing/adapters/VXRenderedInlineEditorAdapter.h"

#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/locations/VXTextLocationAccess.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"

#include "pf/MutableAttributedString.h"

namespace {

VXTableRowGroupInterface* rowGroupAt(const VXString* text, VXTextLocation location)
{
    // Null text, no table at the location and an object without the row group interface all give
    // null, so callers need one check.
    return text ? dynamic_cast<VXTableRowGroupInterface*>(tableAtTextLocation(text->attributedString(), location)) : nullptr;
}

} // namespace

VXRenderedInlineEditorAdapter::VXRenderedInlineEditorAdapter(pf::Ref<VXString> parentString,
                                                             pf::Ref<VXDocumentTextRange> location)
{
    setParentStringLocation(std::move(parentString), std::move(location));
}

VXRenderedInlineEditorAdapter::~VXRenderedInlineEditorAdapter()
{
    // The strings may be held elsewhere after the adapter is gone, so it resigns as client from
    // each of the three.
    dropEditableString();
    dropCellString();
    if (parentString_)
        parentString_->unregisterClient(this);
}

void VXRenderedInlineEditorAdapter::setParentStringLocation(pf::Ref<VXString> parentString,
                                                            pf::Ref<VXDocumentTextRange> location)
{
    // The old parent is released before it is replaced; otherwise it would go on reporting to an
    // adapter that no longer serves it.
    if (parentString_)
        parentString_->unregisterClient(this);
    parentString_ = std::move(parentString);
    if (parentString_)
        parentString_->registerClient(this);
    setLocation(std::move(location));
}

void VXRenderedInlineEditorAdapter::setLocation(pf::Ref<VXDocumentTextRange> location)
{
    location_ = std::move(location);
    // The cell string must go before containingString is called below, or the author would be
    // looked up in the text of the previous cell.
    dropCellString();
    dropEditableString();
    // Who inserted the element, when its insertion is a tracked change.
    insertionAuthor_ = nullptr;
    VXString* containing = containingString();
    if (containing && fineOffset() < containing->length())
        if (auto* insertion = pf::as<VXCharacterInsertionDeletion>(
                containing->attributedString()->attributeAtIndex(kCharacterInsertionKey, fineOffset(), nullptr)))
            insertionAuthor_ = insertion->author();
}

VXTextLocation VXRenderedInlineEditorAdapter::textLocation() const
{
    return location_ ? location_->location() : VXTextLocation{};
}

void VXRenderedInlineEditorAdapter::dropEditableString()
{
    if (editableString_)
        editableString_->unregisterClient(this);
    editableString_ = nullptr;
    // Only this string has a generation, because it is the one handed to the editor; the cell
    // string is internal.
    ++editableStringGeneration_;
}

void VXRenderedInlineEditorAdapter::dropCellString()
{
    if (cellString_)
        cellString_->unregisterClient(this);
    cellString_ = nullptr;
}

VXString* VXRenderedInlineEditorAdapter::cellString()
{
    // containingString asks only for locations inside a cell, so this message appears only when
    // the method is called directly for other text.
    if (!location_ || !location_->inTableCell()) {
        VXLog_imp(1, "%s: cellString not inside cell", className());
        return nullptr;
    }
    if (cellString_)
        return cellString_.get();
    VXTableRowGroupInterface* group = rowGroupAt(parentString_.get(), location_->location());
    VXTableCellInterface* cell = group ? group->renderedCellAtIndex(location_->cellIndex()) : nullptr;
    if (!cell || !cell->contents())
        return nullptr;
    cellString_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(cell->contents(), nullptr, false, true);
    // Being a client of the cell string is what carries its changes on to the parent, whether they
    // come from here or from elsewhere.
    cellString_->registerClient(this);
    return cellString_.get();
}

VXString* VXRenderedInlineEditorAdapter::containingString()
{
    return location_ && location_->inTableCell() ? cellString() : parentString_.get();
}

pf::Range VXRenderedInlineEditorAdapter::elementRange()
{
    VXString* containing = containingString();
    // The offset counts in the containing string: for an element at 3 in a cell it is 3 in the
    // cell's text, whatever the table's place in the parent.
    return containing ? elementRangeInText(containing->attributedString(), fineOffset()) : pf::makeRange(pf::NotFound, 0);
}

pf::Range VXRenderedInlineEditorAdapter::parentStringRange()
{
    if (!location_ || !location_->inTableCell())
        return elementRange();
    // From the parent's side an element in a cell has no range of its own, so the whole table
    // around it is given.
    return parentString_ ? parentString_->getTableRangeAtOffset(location_->tableOffset()) : pf::makeRange(pf::NotFound, 0);
}

pf::Ref<pf::AttributedString> VXRenderedInlineEditorAdapter::renderedString()
{
    VXString* containing = containingString();
    // An offset at the end has no attributes to read, so an empty containing string ends here as
    // well.
    if (!containing || fineOffset() >= containing->length())
        return nullptr;
    pf::Dictionary* attributes = containing->attributesAtIndex(fineOffset());
    auto* element = dynamic_cast<VXRenderedInlineInterface*>(attributes ? attributes->objectForKey(elementKey()) : nullptr);
    if (!element)
        return nullptr;
    pf::Ref<pf::AttributedString> shown = element->renderedString();
    // Text of length 0 or of 2 and more is returned as the element renders it; only length 1 is
    // restyled.
    if (!shown || shown->length() != 1)
        return shown;
    // A lone end mark is shown in the placeholder's character attributes.
    pf::Ref<pf::MutableAttributedString> styled = shown->mutableCopy();
    styled->setAttributesRange(dictionaryByExtractingCharacterAttributes(attributes), pf::makeRange(0, styled->length()));
    return styled;
}

VXString* VXRenderedInlineEditorAdapter::provideStringModelForObject(pf::Object*)
{
    if (editableString_)
        return editableString_.get();
    pf::Ref<pf::AttributedString> shown = renderedString();
    if (!shown)
        return nullptr;
    editableString_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(shown.get(), nullptr, false, true);
    editableString_->registerClient(this);
    return editableString_.get();
}

void VXRenderedInlineEditorAdapter::vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage)
{
    if (string == editableString_.get()) {
        // Trace for an element in a cell: writing raises the counter to 1, the cell string reports
        // back and is propagated, which raises it to 2, and the parent's report is then ignored.
        // The editor's string survives the whole round.
        writeEditedText();
    } else if (string == cellString_.get()) {
        if (blockUpdateNesting_ > 0) {
            propagateCellChangesToParent();
            return;
        }
        // Someone else changed the cell: carry it over, then start afresh.
        blockUpdateNesting_ = 1;
        propagateCellChangesToParent();
        blockUpdateNesting_ = 0;
        // The cell string stays, but the editor's string may show an element that has changed, so
        // it is read again on the next request.
        dropEditableString();
    } else if (string == parentString_.get() && blockUpdateNesting_ == 0) {
        dropCellString();
        dropEditableString();
    }
}

void VXRenderedInlineEditorAdapter::writeEditedText()
{
    VXString* containing = containingString();
    if (!containing || fineOffset() >= containing->length()) {
        VXLog_imp(1, "%s: the element is gone; the change is not written", className());
        return;
    }
    // Range, attributes and element are all read before the insertion, which replaces the run they
    // describe.
    const pf::Range range = elementRangeInText(containing->attributedString(), fineOffset());
    pf::Dictionary* attributes = containing->attributesAtIndex(fineOffset());
    pf::Object* element = attributes ? attributes->objectForKey(elementKey()) : nullptr;
    if (!element || range.location == pf::NotFound) {
        VXLog_imp(1, "%s: the element is gone; the change is not written", className());
        return;
    }
    pf::Ref<pf::Object> edited = elementBySettingRenderedString(element, editableString_->attributedString());
    // Null means that the subclass could not make a new element; the old one then stays in the
    // text.
    if (!edited)
        return;
    ++blockUpdateNesting_;
    pf::Ref<pf::AttributedString> placeholders = modelStringOfElement(edited.get(), attributes);
    // The whole old run is replaced, so the new run may be longer or shorter than the old one.
    rawInsertAttributedCharactersRange(containing, placeholders.get(), range);
    --blockUpdateNesting_;
}

void VXRenderedInlineEditorAdapter::propagateCellChangesToParent()
{
    if (!cellString_ || !location_)
        return;
    VXTableRowGroupInterface* group = rowGroupAt(parentString_.get(), location_->location());
    if (!group)
        return;
    const pf::AttributedString* text = cellString_->attributedString();
    pf::Ref<pf::Object> changed = group->tableRowGroupByModifyingCellContentsInRangeWithBlock(
        pf::makeRange(location_->cellIndex(), 1), [text](uint64_t, pf::MutableAttributedString* contents) {
            // The cell's contents are replaced as a whole, not just the edited element; returning
            // true reports the cell as modified.
            contents->setAttributedString(text);
            return true;
        });
    if (!changed)
        return;
    ++blockUpdateNesting_;
    // The row group sits as an attribute on a single unit of the parent, so replacing its value
    // there leaves the parent's length and all offsets as they were.
    applyInlineAttributeValueRange(parentString_.get(), kInlineTableRowGroupKey, changed,
                                   pf::makeRange(location_->tableOffset(), 1));
    --blockUpdateNesting_;
}
