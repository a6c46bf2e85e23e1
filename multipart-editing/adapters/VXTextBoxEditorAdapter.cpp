/*
 * Builds the box's string on the first request, keeps it and registers as its client, so each edit
 * comes back as a damage and goes into the document as one replacement. The adapter is also a
 * client of the document and hears of changes there. A counter raised for the length of a write
 * tells reports of its own edits from foreign ones, which drop the string and raise the
 * generation. The next request then reads the box again.
 */
#include "multipart-editing/adapters/VXTextBoxEditorAdapter.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "structures/objects/VXTextBox.h"

VXTextBoxEditorAdapter::VXTextBoxEditorAdapter(pf::Ref<VXDocumentTextRange> location,
                                               VXTarsinDocumentModel* documentEditor)
    : documentEditor_(documentEditor), textBoxLocation_(std::move(location))
{
    // The model is kept as a plain pointer and must outlive this adapter, because the destructor
    // calls it again to resign.
    if (documentEditor_)
        documentEditor_->registerDocumentEditorClient(this);
}

VXTextBoxEditorAdapter::~VXTextBoxEditorAdapter()
{
    if (editableString_)
        editableString_->unregisterClient(this);
    if (documentEditor_)
        documentEditor_->resignDocumentEditorClient(this);
}

pf::Ref<VXTextBoxEditorAdapter> VXTextBoxEditorAdapter::initWithTextBoxLocationDocumentEditor(
    pf::Ref<VXDocumentTextRange> location, VXTarsinDocumentModel* documentEditor)
{
    return pf::make<VXTextBoxEditorAdapter>(std::move(location), documentEditor);
}

pf::Ref<VXDocumentTextRange> VXTextBoxEditorAdapter::textBoxInlineLocation() const
{
    return textBoxLocation_ ? textBoxLocation_->locationByMakingInline(kILT_TextBox) : nullptr;
}

VXTextBox* VXTextBoxEditorAdapter::textBox() const
{
    pf::Ref<VXDocumentTextRange> at = textBoxInlineLocation();
    return at && documentEditor_ ? pf::as<VXTextBox>(documentEditor_->inlineAtLocation(at.get()).get()) : nullptr;
}

VXString* VXTextBoxEditorAdapter::provideStringModelForObject(pf::Object*)
{
    if (editableString_)
        return editableString_.get();
    VXTextBox* box = textBox();
    if (!box)
        return nullptr;
    editableString_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(box->text(), nullptr, false, false);
    editableString_->setNoAtomicReplace(true);
    editableString_->registerClient(this);
    return editableString_.get();
}

void VXTextBoxEditorAdapter::underlyingModelChanged()
{
    if (editableString_)
        editableString_->unregisterClient(this);
    // Unregistering comes first, while the string is still held. The generation rises even if no
    // string had been made.
    editableString_ = nullptr;
    ++editableStringGeneration_;
}

void VXTextBoxEditorAdapter::vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage)
{
    if (string != editableString_.get() || demage.isCosmetic || !documentEditor_)
        return;
    // The box went away under the editor: its edit has nowhere to go.
    if (!textBox()) {
        VXLog_imp(1, "%s", "VXTextBoxEditorAdapter: no text box at the location; the change is not written");
        return;
    }
    ++blockChanges_;
    const uint64_t start = demage.start;
    // The damage's end counts in the old text and delta is the change in length. With start 4, end
    // 6 and delta 3, newEnd is 9: two old characters give way to five new ones. The sum is signed
    // because delta may be negative: with delta -2, newEnd is 4 and the replacement is empty.
    const uint64_t newEnd = uint64_t(int64_t(demage.end) + demage.delta);
    pf::Ref<VXDocumentTextRange> target =
        textBoxInlineLocation()->locationBySettingFineRange(pf::makeRange(start, demage.end - start));
    pf::Ref<pf::AttributedString> replacement = string->attributedSubstringFromRange(pf::makeRange(start, newEnd - start));
    documentEditor_->replaceTextInRangeWithAttributedString(target.get(), replacement.get());
    --blockChanges_;
}

void VXTextBoxEditorAdapter::documentEditorChangedInRangeDelta(VXDocumentEditor*, VXDocumentTextRange*, int64_t)
{
    // A report that arrives during this adapter's own write is passed over; dropping the string
    // then would take it from under the editor that is typing in it.
    if (blockChanges_ == 0)
        underlyingModelChanged();
}

void VXTextBoxEditorAdapter::documentEditorUnderlyingDocumentStringChanged(VXDocumentEditor*, bool)
{
    underlyingModelChanged();
}
