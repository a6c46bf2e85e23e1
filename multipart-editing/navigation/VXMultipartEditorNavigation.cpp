// Moving the selection across the document for the user: the element a
// selection covers exactly, Return and Tab passed up by the text editors,
// stepping from table cell to table cell (a row added after the last),
// jumps to cross-reference targets and references, and the counts of the
// selection.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "multipart-editing/adapters/VXAutotitleInlineEditorAdapter.h"
#include "multipart-editing/adapters/VXNewTableCellEditorAdapter.h"
#include "multipart-editing/adapters/VXRenderedInlineEditorAdapter.h"
#include "multipart-editing/adapters/VXTextBoxEditorAdapter.h"

#include "multipart-editing/tablecell/VXTableCellEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "table-editing/editor/VXNewTableEditorAdapter.h"
#include "table-editing/grid/VXEditableTable.h"
#include "foundation/logging/VXLog.h"
#include "layout/maps/VXXrefMapItem.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXGraphicObject.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXReference.h"
#include "structure-operations/statistics/VXTextStatistics.h"
#include "structures/tables/VXCellSpec.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/locations/VXTextLocationAccess.h"
#include "text/parts/VXDocumentPart.h"
#include "text/ranges/VXQuantizing.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/editing/VXString.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"

namespace {

// A range without a document part counts as lying in the main column, and so does a null range, so
// the callers below can go straight on to look up text by part.
pf::Ref<VXDocumentPart> partOrMain(const VXDocumentTextRange* range)
{
    return range && range->documentPart() ? pf::Ref<VXDocumentPart>(range->documentPart())
                                          : VXDocumentPart::mainColumnPart();
}

} // namespace

// ---- the element a selection covers ----

pf::Ref<VXDocumentTextRange> VXMultipartEditor::selectedInlineLocation()
{
    // Starts from a plain text selection only; a range that already has an inline type gives null.
    // The element is recognised by the attributes of the first selected character and accepted
    // only when its extent equals the selection. With a link at offsets 10 to 15, selecting 10 to
    // 15 finds it, while 10 to 16 or 11 to 15 gives null.
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current || current->inlineType() != kILT_None)
        return nullptr;
    // A floating element is selected whole; its part has no text to look in.
    if (current->documentPart() && current->documentPart()->type() == kDP_FloatingElement)
        return nullptr;
    // The string is indexed with the selection's own fine offset, so it has to be the whole
    // enclosing text and not a cut-out of the selection. A caret at the very end has an offset
    // equal to the length, where there is no character whose attributes could be read.
    pf::Ref<pf::AttributedString> text = documentEditor_->attributedStringAtRange(current.get());
    const uint64_t at = current->fineOffset();
    if (!text || at >= text->length())
        return nullptr;
    const pf::Dictionary* attributes = text->attributesAtIndex(at, nullptr);
    static const std::pair<const QString*, VXInlineLocationType> runs[] = {
        {&kInlineAutotitleKey, kILT_Autotitle}, {&kHyperlinkKey, kILT_Hyperlink},
        {&kInlineExternalCitationKey, kILT_Citation}, {&kInlineReferenceKey, kILT_XRef},
        {&kInlineBookmarkKey, kILT_Bookmark}, {&kInlineNoteKey, kILT_NoteReference},
    };
    // The first key present decides and the later ones are not tried. Where a character is in a
    // hyperlink and in a bookmark, the hyperlink is compared with the selection; if its extent
    // differs, the result is null even though the bookmark might have matched. The order of the
    // table above is therefore an order of precedence.
    for (const auto& [key, type] : runs) {
        if (!attributes->objectForKey(*key))
            continue;
        // The candidate is a location inside the inline, and the run is the extent of that inline
        // in the enclosing text. The run only serves the comparison; callers receive the
        // candidate, whose inline type tells them what was selected and which steps out again to
        // the enclosing text.
        pf::Ref<VXDocumentTextRange> candidate = current->startLocation()->locationByMakingInline(type);
        pf::Ref<VXDocumentTextRange> run = documentEditor_->rangeOfTextInlineAtLocation(candidate.get());
        return run && run->isEqual(current.get()) ? candidate : nullptr;
    }
    // An object stands in the text as a single character, so a selection of any other length
    // covers more than the object, or is only a caret beside it.
    if (auto* object = pf::as<VXGraphicObject>(attributes->objectForKey(kInlineElementObjectKey))) {
        if (current->length() != 1)
            return nullptr;
        // Without a wrap type, or with one whose value is 0, the object counts as placed in its
        // line. The distinction matters because the location's inline type has to agree with the
        // kind of object that gets selected.
        const bool wraps = object->wrapAroundType() && object->wrapAroundType()->value() != 0;
        return current->startLocation()->locationByMakingInline(wraps ? kILT_WrappableInline : kILT_InlineElement);
    }
    // The attribute belongs to one row group, and a table can run over several of them. The
    // selection is therefore compared with the range of the whole table around the offset, so that
    // selecting some of its row groups does not pass for selecting the table.
    if (attributes->objectForKey(kInlineTableRowGroupKey)) {
        const pf::Range table = tableRangeForOffsetDocumentPart(at, partOrMain(current.get()).get());
        pf::Ref<VXDocumentTextRange> whole = VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
            partOrMain(current.get()), table);
        // The length is set to 0 because the result names the table as an object and no longer a
        // stretch of text.
        return whole->isEqual(current.get()) ? whole->locationByMakingInline(kILT_TableObject)->locationBySettingRangeLength(0)
                                             : nullptr;
    }
    return nullptr;
}

// Gives the extent of the whole table around an offset in the part's text. A part without text
// gives the location NotFound with length 0, which switchToAdjacentCellForward tests for before it
// computes with the range.
pf::Range VXMultipartEditor::tableRangeForOffsetDocumentPart(uint64_t offset, const VXDocumentPart* part)
{
    pf::Ref<VXString> text = documentEditor_->textWrapperForDocumentPartUnsafeTemp(const_cast<VXDocumentPart*>(part), false);
    return text ? text->getTableRangeAtOffset(offset) : pf::makeRange(pf::NotFound, 0);
}

// ---- table cells ----

pf::Ref<VXCellSpec> VXMultipartEditor::cellSpecFromDocumentTextRange(const VXDocumentTextRange* range)
{
    // Turns a text position in a cell into the cell's place in the table grid. The range's table
    // offset finds the row group's character in the part's text, and its cell index picks the cell
    // within that group. The resulting spec keeps the table offset as counted from the start of
    // the part. The range must not be null: partOrMain accepts that, but the offsets are read from
    // it directly.
    pf::Ref<VXString> text = documentEditor_->textWrapperForDocumentPartUnsafeTemp(partOrMain(range).get(), false);
    if (!text || range->tableOffset() >= text->length())
        return nullptr;
    auto* group = pf::as<VXNewTableRowGroup>(text->attributesAtIndex(range->tableOffset())->objectForKey(kInlineTableRowGroupKey));
    // The index counts from 0 within the one row group, so in a group of 4 cells an index of 4
    // already gives null.
    auto* cell = group && group->cells() && range->cellIndex() < group->cells()->count()
        ? pf::as<VXNewTableCell>(group->cells()->objectAtIndex(range->cellIndex()))
        : nullptr;
    return cell ? VXCellSpec::cellSpecWithTableOffsetGridRect(range->tableOffset(), cell->gridRect()) : nullptr;
}

// The way back from cellSpecFromDocumentTextRange: a grid place becomes a caret at the start of
// the cell's text. The spec's table offset must count from the start of the part's text, not from
// the start of the table; switchToAdjacentCellForward converts it before calling.
pf::Ref<VXDocumentTextRange> VXMultipartEditor::documentTextRangeFromCellSpecDocumentPart(const VXCellSpec* spec,
                                                                                          const VXDocumentPart* part)
{
    pf::Ref<VXString> text = documentEditor_->textWrapperForDocumentPartUnsafeTemp(const_cast<VXDocumentPart*>(part), false);
    if (!text || !spec)
        return nullptr;
    const VXTableCellLocation cell = tableCellLocationForCellSpec(text->attributedString(), spec);
    if (cell.tableOffset == pf::NotFound)
        return nullptr;
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        pf::Ref<VXDocumentPart>(const_cast<VXDocumentPart*>(part)),
        VXTextLocationRangeMake(VXTextLocationMakeTableCell(cell.tableOffset, cell.cellIndex, 0), 0));
}

// Finds the neighbour on an editable copy of the table's structure, reached through an adapter,
// and then selects the whole content of that cell. Offsets are relative to the table while the
// editable table is asked, and relative to the part before and after. Each lookup that fails ends
// the move with the selection where it was.
void VXMultipartEditor::switchToAdjacentCellForward(const VXDocumentTextRange* cell, bool forward)
{
    if (!cell || !cell->inTableCell())
        return;
    const pf::Ref<VXDocumentPart> part = partOrMain(cell);
    const pf::Range run = tableRangeForOffsetDocumentPart(cell->tableOffset(), part.get());
    pf::Ref<VXCellSpec> spec = cellSpecFromDocumentTextRange(cell);
    if (run.location == pf::NotFound || !spec)
        return;
    // The cell's location lies inside the table, so it is first stepped out to the enclosing text;
    // only there does the table's range mean anything. The adapter needs the whole table, not just
    // the row group that holds the cell.
    pf::Ref<VXDocumentTextRange> tableRange = cell->locationBySteppingOutOfTable()->documentTextRangeBySettingFineRange(run);
    pf::Ref<VXNewTableEditorAdapter> adapter = VXNewTableEditorAdapter::initWithDocumentModelTableRange(documentEditor_, tableRange.get());
    VXEditableTable* table = adapter ? adapter->editableTable() : nullptr;
    if (!table)
        return;
    // The editable table counts offsets from its own start. With the table at 120 and the cell's
    // row group at 123, the relative offset is 3.
    pf::Ref<VXCellSpec> relative = spec->cellSpecWithOffset(cell->tableOffset() - run.location);
    pf::Ref<VXCellSpec> next;
    if (forward) {
        next = table->getNextCell(relative.get());
        if (!next) {
            // Past the last cell the table grows by a row.
            table->insertRowOrColumnAtIndexCountHorizontalLeanForward(uint64_t(table->gridSize().height), 1, true, false);
            // The new row has to reach the document before a cell in it can be selected, since the
            // target is looked up in the document's text further down. The table is fetched again
            // after the flush instead of relying on the earlier pointer.
            if (!adapter->flushChangesInEditableTable() || !(table = adapter->editableTable()))
                return;
            // The row was added behind the starting cell, so the same relative spec still names
            // that cell and now has a successor.
            next = table->getNextCell(relative.get());
        }
    } else {
        // Going backward leaves the table as it is; rows are added in the forward direction only.
        next = table->getPrevCellRollOver(relative.get(), true);
    }
    if (!next)
        return;
    // Undoes the conversion above: a relative offset of 3 in a table at 120 becomes 123 again. The
    // start comes from the adapter's range and not from the run measured earlier, which is older
    // than a row that may have been added.
    pf::Ref<VXCellSpec> absolute = next->cellSpecWithOffset(next->tableOffset() + adapter->tableRange()->fineOffset());
    pf::Ref<VXDocumentTextRange> target = documentTextRangeFromCellSpecDocumentPart(absolute.get(), part.get());
    // Selecting the target makes its editor the current one, and selectAll below acts on whichever
    // editor is current. If the selection failed and the code went on, the content of the old cell
    // would be selected.
    if (!target || !selectDocumentTextRangeScroll(target.get(), 1) || !currentEditor_)
        return;
    currentEditor_->selectAll();
    scrollToShowSelection(1);
}

// ---- Return and Tab ----

bool VXMultipartEditor::textEditorDoCommand(VXTextEditor* editor, VXCommand command)
{
    // The owner is asked first and can take over any command, including Tab and Return. A result
    // of true means the command is dealt with; false leaves it to the caller.
    if (owner_ && owner_->doCommandForMultipartEditor(command, this))
        return true;
    switch (command) {
    case VXCommand::InsertTab:
        if (editor == annotationEditor_.get() && documentEditor_->annotationOverride()) {
            // The caret goes just outside the comment.
            VXDocumentTextRange* comment = documentEditor_->annotationOverride();
            selectDocumentTextRangeScroll(comment->endLocation().get(), 1);
            return true;
        }
        // Reports the command as handled even when there is no cell to go to, for instance on a
        // backward step that finds none. The Ref holds on to the cell's location during the call,
        // which changes the very selection the adapter belongs to.
        if (editor == tableCellEditor_.get() && tableCellEditorAdapter_) {
            switchToAdjacentCellForward(pf::Ref<VXDocumentTextRange>(tableCellEditorAdapter_->tableCellLocation()).get(), true);
            return true;
        }
        return false;
    case VXCommand::InsertBacktab:
        if (editor == tableCellEditor_.get() && tableCellEditorAdapter_) {
            switchToAdjacentCellForward(pf::Ref<VXDocumentTextRange>(tableCellEditorAdapter_->tableCellLocation()).get(), false);
            return true;
        }
        return false;
    case VXCommand::InsertNewline:
        // With no element selected or being edited this is false, and Return stays with the text
        // editor as ordinary typing.
        return returnOnSelectedElement();
    default:
        return false;
    }
}

// Goes from an autotitle selected as a whole into the editing of its title. It is true only if
// this call brought the title editor up: a title already being edited gives false at the start,
// and the last line checks that the selection really arrived there.
bool VXMultipartEditor::enterSelectedAutotitleTitle()
{
    if (!documentEditor_ || (currentEditor_ && currentEditor_ == autotitleEditor_.get()))
        return false;
    pf::Ref<VXDocumentTextRange> selected = selectedInlineLocation();
    if (!selected || selected->inlineType() != kILT_Autotitle || partOrMain(selected.get())->isHooterType())
        return false;
    // The autotitle object is an attribute of its character in the enclosing text, so the inline
    // location has to be stepped out of before the object can be read. The selected location
    // itself is kept, as the title's range is set on it later.
    pf::Ref<VXDocumentTextRange> placeholder = selected->locationBySteppingOutOfInline();
    pf::Ref<pf::AttributedString> text = documentEditor_->attributedStringAtRange(placeholder.get());
    auto* autotitle = text && placeholder->fineOffset() < text->length()
        ? pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, placeholder->fineOffset(), nullptr))
        : nullptr;
    const VXAutotitleConfiguration* configuration = owner_ ? owner_->autotitleConfigurationForMultipartEditor(this) : nullptr;
    VXAutotitleStream* stream = autotitle && configuration ? configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
    // Only a stream whose main format is known to show no title stops the move. If the
    // configuration, the stream or the format is absent, the title can still be entered.
    if (!autotitle || (stream && stream->mainFormat() && !stream->mainFormat()->containsTitleElement()))
        return false;
    // The last character of the stored title stays out of the selection: a stored length of 9
    // selects offsets 0 to 8. A length of 0 or 1 gives a caret at 0, and the test keeps the
    // unsigned subtraction from wrapping around.
    const uint64_t title = autotitle->attributedTitle() ? autotitle->attributedTitle()->length() : 0;
    selectDocumentTextRangeScroll(selected->locationBySettingFineRange(pf::makeRange(0, title > 0 ? title - 1 : 0)).get(), 1);
    return currentEditor_ && currentEditor_ == autotitleEditor_.get();
}

// Handles three situations in a fixed order: a title being edited, a link or citation being
// edited, and an element selected as a whole. The first two leave the element, the third enters
// it. The editors are tested first because selectedInlineLocation deals only with selections in
// plain text.
bool VXMultipartEditor::returnOnSelectedElement()
{
    if (currentEditor_ && currentEditor_ == autotitleEditor_.get() && autotitleAdapter_) {
        // Return leaves the title being edited, after the autotitle; at the
        // end of the title of a heading that ends its paragraph it also
        // starts the next paragraph, as after any typed line.
        const pf::Range run = autotitleAdapter_->autotitleRange();
        // The typed range and the title's length are read before the selection moves, because
        // afterwards the current editor is a different one.
        const pf::Range typed = currentEditor_->selectedRange();
        VXString* title = currentEditor_->stringModel();
        // The title's last stored character counts as lying behind the end. In a title stored with
        // 9 characters a caret at 8 is at the end, one at 7 is not. A selection of some of the
        // title never counts as being at its end.
        const bool atTitleEnd = typed.length == 0 && title && typed.location + 1 >= title->length();
        if (run.location != pf::NotFound) {
            selectDocumentTextRangeScroll(VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                                              VXDocumentPart::mainColumnPart(), pf::makeRange(pf::maxRange(run), 0))
                                              .get(),
                                          2);
            const pf::AttributedString* main = documentEditor_->mainTextString();
            const uint64_t after = pf::maxRange(run);
            // A value of 0 stands for the end of the text, so the lookup never reads past the last
            // character.
            const char16_t next = main && after < main->length() ? main->characterAtIndex(after).unicode() : 0;
            // The break goes in at the main flow editor's caret, so that editor must have become
            // active through the selection just made. If more text follows the autotitle in its
            // paragraph, the caret merely stops in front of that text and no paragraph is started.
            if (atTitleEnd && isEditingMainFlow() && (VXUDBCharacterIsParagraphBreak(next) || next == 0x0003))
                mainFlowEditor_->insertBreak(u'\r');
        }
        return true;
    }
    if (VXRenderedInlineEditorAdapter* adapter = currentRenderedInlineAdapter()) {
        // Return leaves the element being edited, after its run.
        const VXInlineLocationType type = currentEditor_ == citationEditor_.get() ? kILT_Citation : kILT_Hyperlink;
        pf::Ref<VXDocumentTextRange> run =
            documentEditor_->rangeOfTextInlineAtLocation(adapter->location()->locationByMakingInline(type).get());
        if (run)
            selectDocumentTextRangeScroll(run->endLocation().get(), 2);
        // Handled even if no run was found, so that Return does not go on to the text of the link
        // or citation.
        return true;
    }
    pf::Ref<VXDocumentTextRange> selected = selectedInlineLocation();
    if (!selected)
        return false;
    // Citations, cross-references, bookmarks and note references reach the default and give false,
    // although selectedInlineLocation recognises them.
    switch (selected->inlineType()) {
    case kILT_Autotitle: {
        pf::Ref<VXDocumentPart> part = partOrMain(selected.get());
        // Autotitles in these parts are not opened for editing, as in enterSelectedAutotitleTitle;
        // here Return is handed back to the caller.
        if (part->isHooterType())
            return false;
        pf::Ref<VXDocumentTextRange> placeholder = selected->locationBySteppingOutOfInline();
        pf::Ref<pf::AttributedString> text = documentEditor_->attributedStringAtRange(placeholder.get());
        auto* autotitle = text && placeholder->fineOffset() < text->length()
            ? pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, placeholder->fineOffset(), nullptr))
            : nullptr;
        const VXAutotitleConfiguration* configuration = owner_ ? owner_->autotitleConfigurationForMultipartEditor(this) : nullptr;
        VXAutotitleStream* stream = autotitle && configuration ? configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
        // A format that shows no title has nothing to edit.
        if (!autotitle || (stream && stream->mainFormat() && !stream->mainFormat()->containsTitleElement())) {
            if (owner_)
                owner_->beepForMultipartEditor(this);
            // The beep counts as handling the command. A result of false would hand Return back
            // while the whole autotitle is still selected.
            return true;
        }
        // Selects the same range as enterSelectedAutotitleTitle, again without the last stored
        // character; the two have to stay in step.
        const uint64_t title = autotitle->attributedTitle() ? autotitle->attributedTitle()->length() : 0;
        selectDocumentTextRangeScroll(selected->locationBySettingFineRange(pf::makeRange(0, title > 0 ? title - 1 : 0)).get(), 1);
        return true;
    }
    case kILT_Hyperlink: {
        pf::Ref<VXDocumentTextRange> placeholder = selected->locationBySteppingOutOfInline();
        pf::Ref<pf::AttributedString> text = documentEditor_->attributedStringAtRange(placeholder.get());
        auto* link = text && placeholder->fineOffset() < text->length()
            ? pf::as<VXHyperlink>(text->attributeAtIndex(kHyperlinkKey, placeholder->fineOffset(), nullptr))
            : nullptr;
        // The length comes from the text the link shows, and its last character is left out here
        // too: 12 characters select 0 to 11. If no link object is found the length is 0, and the
        // result is a caret at the start.
        const uint64_t shown = link ? link->renderedString()->length() : 0;
        selectDocumentTextRangeScroll(selected->locationBySettingFineRange(pf::makeRange(0, shown > 0 ? shown - 1 : 0)).get(), 2);
        return true;
    }
    // So far the selection was a stretch of text that happens to cover the object. Selecting the
    // inline location instead addresses the object itself.
    case kILT_TableObject:
    case kILT_InlineElement:
    case kILT_WrappableInline:
        // The object's own editor takes it over.
        selectDocumentTextRangeScroll(selected.get(), 1);
        return true;
    default:
        return false;
    }
}

// ---- cross-references ----

VXXRefMap* VXMultipartEditor::xrefMap()
{
    // Null without an owner, and the navigation methods below test for it before they use the map.
    return owner_ ? owner_->xrefMapForMultipartEditor(this) : nullptr;
}

// Selects the place in the document that a map entry stands for, be it a target or a reference. It
// takes an untyped object so that elements of the map's arrays can be passed directly; one that is
// not a map item is ignored. An entry without a part belongs to the main column.
void VXMultipartEditor::navigateToXRefItem(pf::Object* item)
{
    auto* entry = pf::as<VXXrefMapItem>(item);
    if (!entry)
        return;
    pf::Ref<VXDocumentPart> part = entry->documentPart() ? pf::Ref<VXDocumentPart>(entry->documentPart())
                                                         : VXDocumentPart::mainColumnPart();
    const VXTextLocation location = entry->textLocation();
    // A floating element has no position in a text, so the part alone identifies it and the range
    // has the location NotFound. This must come before the text lookup, which needs a real offset.
    if (part->type() == kDP_FloatingElement) {
        selectDocumentTextRangeScroll(
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(part, pf::makeRange(pf::NotFound, 0)).get(), 2);
        return;
    }
    const int32_t type = entry->xRefItemType();
    if (type == VXXRefItemTypeWrappedImage || type == VXXRefItemTypeInlineImage) {
        // The entry's location is that of the image's character in the text. It becomes a location
        // on the image itself, with the inline type that matches how the image is placed.
        const VXTextLocation object = VXTextLocationMakeByMakingInline(
            type == VXXRefItemTypeWrappedImage ? kILT_WrappableInline : kILT_InlineElement, 0, location);
        selectDocumentTextRangeScroll(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(part, VXTextLocationRangeMake(object, 0)).get(), 2);
        return;
    }
    const pf::AttributedString* root = nullptr;
    // A note keeps its own text, separate from the main text, and the entry's offsets count within
    // it. Every other part that gets this far is looked up in the main text.
    if (part->isNoteType()) {
        VXNote* note = documentEditor_->noteObjectWithDocumentPart(part.get());
        root = note ? note->text() : nullptr;
    } else {
        root = documentEditor_->mainTextString();
    }
    // The location may be nested, for example in a table cell, and its fine offset then counts in
    // the innermost text. The enclosing string must be found first, or the offset would be applied
    // to the wrong text.
    const pf::AttributedString* text = root ? attributedStringEnclosingTextLocation(root, location) : nullptr;
    if (!text)
        return;
    // Only the length of the unit found at the offset is used; the start remains the entry's own
    // location. The selection thus covers the item instead of being a caret in front of it.
    const pf::Range unit = getQuantizedRangeForOffsetForward(text, VXTextLocationGetFineOffset(location), true);
    selectDocumentTextRangeScroll(
        VXDocumentTextRange::documentTextRangeWithDocumentPartRange(part, VXTextLocationRangeMake(location, unit.length)).get(), 2);
}

// Jumps to a target by its key in the map. A key the map does not know is passed over silently,
// whereas a known target that has no place in the text brings up an alert.
void VXMultipartEditor::navigateToTarget(const QString& key)
{
    VXXRefMap* map = xrefMap();
    auto* item = map ? pf::as<VXXrefMapItem>(map->xRefItemForKey(key)) : nullptr;
    if (!item)
        return;
    switch (item->xRefItemType()) {
    case VXXRefItemTypeVirtualTarget:
        if (owner_)
            owner_->runWarningAlertForMultipartEditor(
                QStringLiteral("Reference without a Target"),
                QStringLiteral("Cannot jump to target because this Reference points to a Target that does not exist in "
                               "the text (a Virtual Target)."),
                this);
        return;
    case VXXRefItemTypeBookmark:
    case VXXRefItemTypeAutotitle:
    case VXXRefItemTypeInlineImage:
    case VXXRefItemTypeWrappedImage:
    case VXXRefItemTypeFloatingElement:
        navigateToXRefItem(item);
        return;
    default:
        // An entry of another type is only logged, and the selection stays where it is.
        VXLog_imp(1, "%s", "navigateToTarget: bad target type");
    }
}

// Goes to the first reference in the map's sorted order, and beeps if the target has none.
// navigateToNextReferenceForTargetWithReference continues from one reference to the next.
void VXMultipartEditor::navigateToReferenceToTarget(const QString& targetID)
{
    VXXRefMap* map = xrefMap();
    pf::Ref<pf::Array> references = map ? map->sortedArrayOfReferencesToTarget(targetID) : nullptr;
    if (!references || references->count() == 0) {
        if (owner_)
            owner_->beepForMultipartEditor(this);
        return;
    }
    navigateToXRefItem(references->objectAtIndex(0));
}

void VXMultipartEditor::navigateToNextReferenceForTargetWithReference(const VXReference* reference)
{
    VXXRefMap* map = xrefMap();
    pf::Ref<pf::Array> references = map && reference ? map->sortedArrayOfReferencesToTarget(reference->xRefTargetID()) : nullptr;
    // A single reference would be the given one itself, so there is nowhere to go. Past this test
    // both the map and the reference are known to exist, since without either of them the array
    // would be null.
    if (!references || references->count() < 2) {
        if (owner_)
            owner_->beepForMultipartEditor(this);
        return;
    }
    pf::Object* own = map->xRefItemForKey(reference->uniqueID());
    uint64_t at = 0;
    // The map's own entry for the reference is compared by identity with those in the array. If it
    // is not among them, the position stays 0 and the jump goes to the entry at index 1.
    for (uint64_t i = 0; i < references->count(); ++i)
        if (references->objectAtIndex(i) == own)
            at = i;
    // The remainder closes the circle: with 3 references, index 2 leads to (2 + 1) % 3 = 0, the
    // first one again.
    navigateToXRefItem(references->objectAtIndex((at + 1) % references->count()));
}

// ---- counts ----

void VXMultipartEditor::collectStatisticsInSelectionOptions(VXDocumentStatistics* statistics, uint32_t options)
{
    // Notes are left out of the selection's counts whatever options the caller passes.
    options |= VXStatisticsSkipNotes;
    // Without a selection the statistics are left untouched, not set to zero, so the values the
    // caller put there remain.
    if (!currentEditor_ || !statistics || currentEditor_->selectedRange().length == 0)
        return;
    // The selected range counts in the text of the current editor, so the string must be the one
    // that editor works on. Comments and text boxes have theirs in separate wrappers, which take
    // precedence over the editor's string model.
    pf::Ref<pf::AttributedString> text;
    if (currentEditor_ == annotationEditor_.get() && documentEditor_->annotationOverrideTextWrapper())
        text = pf::Ref<pf::AttributedString>(documentEditor_->annotationOverrideTextWrapper()->attributedString());
    else if (currentEditor_ == textBoxEditor_.get() && textBoxAdapter_ && textBoxAdapter_->textWrapper())
        text = pf::Ref<pf::AttributedString>(textBoxAdapter_->textWrapper()->attributedString());
    else if (currentEditor_->stringModel())
        text = pf::Ref<pf::AttributedString>(currentEditor_->stringModel()->attributedString());
    if (!text)
        return;
    // Counted into a structure of its own, because the collector fills the general counts. Only
    // the three selection fields are copied over, so counts the caller already holds for the
    // document are not overwritten.
    VXDocumentStatistics counted;
    collectGeneralStatisticsInRangeAutotitleConfigurationOptionsScanPageRanges(
        text.get(), &counted, currentEditor_->selectedRange(), documentEditor_->autotitleConfiguration(), options, false);
    statistics->selectionCharacters = counted.characters;
    statistics->selectionWords = counted.words;
    statistics->selectionParagraphs = counted.paragraphs;
}
