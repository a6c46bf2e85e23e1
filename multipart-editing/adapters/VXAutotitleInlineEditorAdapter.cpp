/*
 * Gives an editor a separate string holding one autotitle's title and writes each non-cosmetic
 * edit back into the parent string as a rebuilt autotitle. The adapter is a client of both
 * strings, and the notification's string pointer decides the direction: an edit of the title
 * rebuilds, a foreign change of the parent discards the title string. A counter held above zero
 * during the adapter's own write keeps that write from discarding the string being edited. The
 * autotitle is known only by its offset, so it is looked up again for each operation.
 */
#include "multipart-editing/adapters/VXAutotitleInlineEditorAdapter.h"

#include "document/maps/VXXRefKimboaInfo.h"
#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "text/helpers/VXModelTextHelpers.h"

#include "pf/MutableAttributedString.h"

#include <optional>

namespace {

VXAutotitle* autotitleAdapterAutotitleAt(const VXString* parent, uint64_t offset)
{
    // An offset equal to the length is already outside: a text of 10 units has its last attributes
    // at offset 9.
    if (!parent || offset >= parent->length())
        return nullptr;
    return pf::as<VXAutotitle>(parent->attributedString()->attributeAtIndex(kInlineAutotitleKey, offset, nullptr));
}

} // namespace

VXAutotitleInlineEditorAdapter::VXAutotitleInlineEditorAdapter(pf::Ref<VXString> parentString, uint64_t autotitleOffset,
                                                               VXAutotitleInlineEditorAdapterDelegate* delegate)
    : delegate_(delegate), parentString_(std::move(parentString)), autotitleOffset_(autotitleOffset)
{
    if (!parentString_)
        return;
    parentString_->registerClient(this);
    // The author is read once, while the offset still points at the autotitle as it was given;
    // without a tracked insertion there it stays null.
    if (autotitleOffset_ < parentString_->length())
        if (auto* insertion = pf::as<VXCharacterInsertionDeletion>(
                parentString_->attributedString()->attributeAtIndex(kCharacterInsertionKey, autotitleOffset_, nullptr)))
            autotitleInsertionAuthor_ = insertion->author();
}

VXAutotitleInlineEditorAdapter::~VXAutotitleInlineEditorAdapter()
{
    // Both strings are reference counted and may outlive the adapter, so neither may keep it as a
    // client.
    if (editableString_)
        editableString_->unregisterClient(this);
    if (parentString_)
        parentString_->unregisterClient(this);
}

pf::Ref<VXAutotitleInlineEditorAdapter> VXAutotitleInlineEditorAdapter::initWithParentStringAutotitleOffsetDelegate(
    pf::Ref<VXString> parentString, uint64_t autotitleOffset, VXAutotitleInlineEditorAdapterDelegate* delegate)
{
    return pf::make<VXAutotitleInlineEditorAdapter>(std::move(parentString), autotitleOffset, delegate);
}

pf::Range VXAutotitleInlineEditorAdapter::autotitleRange() const
{
    // The length is checked on each call because the parent may have shrunk since the offset was
    // set; NotFound with length 0 means no autotitle can be there.
    if (!parentString_ || autotitleOffset_ >= parentString_->length())
        return pf::makeRange(pf::NotFound, 0);
    return getAutotitleRangeAtOffset(parentString_->attributedString(), autotitleOffset_);
}

uint64_t VXAutotitleInlineEditorAdapter::autotitleIdentification() const
{
    VXAutotitle* autotitle = autotitleAdapterAutotitleAt(parentString_.get(), autotitleOffset_);
    return autotitle ? autotitle->identification() : 0;
}

void VXAutotitleInlineEditorAdapter::clearEditableString()
{
    if (editableString_)
        editableString_->unregisterClient(this);
    editableString_ = nullptr;
    // The generation rises even when no string was held, so whoever compares generations knows to
    // ask for the string again.
    ++editableStringGeneration_;
}

VXString* VXAutotitleInlineEditorAdapter::provideStringModelForObject(pf::Object*)
{
    // The same string is handed out until it is dropped, so that repeated requests during editing
    // do not lose its state.
    if (editableString_)
        return editableString_.get();
    VXAutotitle* autotitle = autotitleAdapterAutotitleAt(parentString_.get(), autotitleOffset_);
    if (!autotitle || !autotitle->attributedTitle())
        return nullptr;
    // The editor works on a mutable copy; the autotitle itself changes only through the rebuild.
    pf::Ref<pf::MutableAttributedString> title = autotitle->attributedTitle()->mutableCopy();
    editableString_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(title.get(), nullptr, false, true);
    editableString_->registerClient(this);
    return editableString_.get();
}

void VXAutotitleInlineEditorAdapter::vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage)
{
    if (string == parentString_.get()) {
        // While the counter is above zero the change comes from buildAutotitle, and the title
        // string already holds the newer text.
        if (inhibitStringUpdate_ == 0)
            clearEditableString();
        return;
    }
    if (string == editableString_.get() && !demage.isCosmetic)
        buildAutotitle();
}

void VXAutotitleInlineEditorAdapter::buildAutotitle()
{
    VXAutotitle* autotitle = autotitleAdapterAutotitleAt(parentString_.get(), autotitleOffset_);
    if (!autotitle || !editableString_) {
        // The autotitle went away under the editor: the title has nowhere to go.
        VXLog_imp(1, "%s", "VXAutotitleInlineEditorAdapter: no autotitle at the offset; the title is not written");
        return;
    }
    pf::Ref<pf::AttributedString> title = editableString_->attributedString()->mutableCopy();
    const VXAutotitleConfiguration* configuration = delegate_ ? delegate_->autotitleConfiguration() : nullptr;
    // Without a delegate, a configuration or a computed length the old model length is kept: if it
    // was 5 and nothing is computed, the rebuilt autotitle also gets 5.
    const std::optional<uint64_t> length =
        configuration ? configuration->mainFormatModelStringLengthWithTitle(autotitle->streamIdentification(), title.get())
                      : std::nullopt;
    pf::Ref<VXAutotitle> rebuilt =
        autotitle->autotitleByReplacingAttributedTitleModelStringLength(title.get(), length.value_or(autotitle->modelStringLength()));
    if (!rebuilt)
        return;
    // Raised only after the last early return, so that every path that raises the counter also
    // lowers it.
    ++inhibitStringUpdate_;
    // The attributes must be taken before the insertion, which replaces the run they are read
    // from.
    pf::Ref<pf::Dictionary> attributes(parentString_->attributedString()->attributesAtIndex(autotitleOffset_, nullptr));
    rawInsertAttributedCharactersRange(parentString_.get(), rebuilt->modelString(attributes.get()).get(), autotitleRange());
    if (!rebuilt->xRefTargetID().isEmpty()) {
        // References to the autotitle show its new title at once.
        auto targets = pf::MutableDictionary::create();
        targets->setObjectForKey(pf::Ref<pf::Object>(VXXRefKimboaInfo::kimboaInfoWithAutotitle(rebuilt.get())),
                                 rebuilt->xRefTargetID());
        // The adapter passes itself as client so that length changes of references move
        // autotitleOffset_ along; the counter is still raised, as these updates change the parent
        // too.
        updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(parentString_.get(), targets.get(), configuration, this);
    }
    --inhibitStringUpdate_;
}

pf::Ref<VXDocumentTextRange> VXAutotitleInlineEditorAdapter::getLengthChangeReferencePointRange() const
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(),
                                                                          pf::makeRange(autotitleOffset_, 0));
}

void VXAutotitleInlineEditorAdapter::setLengthChangeReferencePointRange(const VXDocumentTextRange* range)
{
    // A null range leaves the offset as it is.
    if (range && range->startLocation()->fineOffset() != autotitleOffset_)
        autotitleOffset_ = range->startLocation()->fineOffset();
}

void VXAutotitleInlineEditorAdapter::elementLengthChangedAtTextLocationRangeDelta(const VXDocumentTextRange* range,
                                                                                 int64_t delta)
{
    // The offset is wrapped in an empty range, the range object applies the change to itself, and
    // the result is read back as the new offset.
    pf::Ref<VXDocumentTextRange> reference = getLengthChangeReferencePointRange();
    reference->elementLengthChangedAtTextLocationRangeDelta(range, delta);
    setLengthChangeReferencePointRange(reference.get());
}
