// The pane as the autotitle palette's client while it is current: the
// document's streams, insertions and level changes at the selection, and
// the popover that edits the autotitle the selection is. Every change goes
// to the document model, one undo step each.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/settings/VXWriterStyleSet.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXTextEditor.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "palettes/autotitles/VXAutotitleEditController.h"
#include "palettes/autotitles/VXAutotitlePalette.h"
#include "window/outline/VXBookmarkEditController.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/AttributedString.h"
#include "pf/String.h"
#include "pf/ui/Application.h"
#include "pf/ui/Menu.h"
#include "pf/ui/ScrollView.h"

namespace {

// Accepts null, so a caller can pass on an editor's range unchecked: no range or no document part
// counts as being outside the main text.
bool dapInMainText(const VXDocumentTextRange* range)
{
    return range && range->documentPart() && range->documentPart()->type() == kDP_MainColumn;
}

} // namespace

// ---- what the palette reads ----

const VXAutotitleConfiguration* VXDocumentAspect::autotitleConfiguration()
{
    return documentModel_ ? documentModel_->autotitleConfiguration() : nullptr;
}

bool VXDocumentAspect::canInsertStructureAutotitles()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editingEnabled() && editor->canInsertStructureAutotitles();
}

bool VXDocumentAspect::canInsertCaptionAutotitles()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editingEnabled() && editor->canInsertCaptionAutotitles();
}

bool VXDocumentAspect::canBatchInsertAutotitles()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editingEnabled() && dapInMainText(editor->currentDocumentTextRange().get());
}

// Returns flags, with 0 meaning that autoindent does not apply here. The right-to-left flag is
// added to VXAutoindentApplies and does not come without it.
uint32_t VXDocumentAspect::autoindentStatus()
{
    const VXAutotitleConfiguration* configuration = autotitleConfiguration();
    VXMultipartEditor* editor = multipartEditor();
    const pf::Ref<VXDocumentTextRange> current = editor ? editor->currentDocumentTextRange() : nullptr;
    if (!configuration || !configuration->autoIndent() || !dapInMainText(current.get()))
        return 0;
    uint32_t status = VXAutoindentApplies;
    const pf::Ref<pf::AttributedString> text = documentModel_->attributedStringAtRange(current.get());
    const uint64_t at = current->fineOffset();
    // With the caret at the end of the text the offset equals the length and no character carries
    // attributes there. The direction is then left unread and the status is VXAutoindentApplies
    // alone.
    if (text && at < text->length()) {
        const auto* direction = pf::as<VXParagraphDirection>(text->attributeAtIndex(xml_direction, at, nullptr));
        if (direction && direction->isRTL())
            status |= VXAutoindentRightToLeft;
    }
    return status;
}

QStringList VXDocumentAspect::selectedAutotitleStreams()
{
    QStringList streams;
    VXMultipartEditor* editor = multipartEditor();
    const pf::Ref<pf::Array> selected = editor ? editor->selectedAutotitleStreams() : nullptr;
    // A null array gives an empty list. Entries that are not strings are skipped, so the result
    // can be shorter than the array.
    for (uint64_t i = 0; selected && i < selected->count(); ++i)
        if (auto* identification = pf::as<pf::String>(selected->objectAtIndex(i)))
            streams << identification->value();
    return streams;
}

// Finds the autotitle in one of two ways: as the selected inline, or as the one whose title holds
// the caret. The second is tried when no inline at all is selected, so a selected inline of
// another kind gives null even if the caret test might have matched.
pf::Ref<VXDocumentTextRange> VXDocumentAspect::selectedAutoTitleLocationForAutotitlePalette()
{
    VXMultipartEditor* editor = multipartEditor();
    if (!editor)
        return nullptr;
    pf::Ref<VXDocumentTextRange> location = editor->selectedInlineLocation();
    if (!location) {
        // The caret in the autotitle's title edits the same autotitle.
        pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
        // The title's range is turned into the place of the autotitle itself: out of the inline to
        // the surrounding text, down to the start of that range, then marked as an autotitle
        // location. The model can look up the inline with the result.
        if (current && current->inlineType() == kILT_Autotitle)
            location = current->locationBySteppingOutOfInline()->startLocation()->locationByMakingInline(kILT_Autotitle);
    }
    return location && location->inlineType() == kILT_Autotitle ? location : nullptr;
}

// Null both when the selection gives no autotitle location and when the inline found there turns
// out not to be an autotitle.
pf::Ref<VXAutotitle> VXDocumentAspect::selectedAutoTitleForAutotitlePalette()
{
    const pf::Ref<VXDocumentTextRange> location = selectedAutoTitleLocationForAutotitlePalette();
    return location ? pf::Ref<VXAutotitle>(pf::as<VXAutotitle>(documentModel_->inlineAtLocation(location.get()).get()))
                    : nullptr;
}

// ---- what the palette sends ----

void VXDocumentAspect::insertAutotitleForStreamIdentification(const QString& streamIdentification)
{
    // One command with two results: with an autotitle selected, that autotitle changes stream and
    // nothing is inserted; otherwise a new one goes in at the current range and is selected.
    VXMultipartEditor* editor = multipartEditor();
    const VXAutotitleConfiguration* configuration = autotitleConfiguration();
    // The order matters. The editor and the configuration are tested before they are used, and the
    // stream must be known to the configuration because its main format is read further down
    // without another test of the stream.
    if (!editor || !configuration || !editingEnabled() || !configuration->hasStreamWithIdentification(streamIdentification)
        || !editor->canInsertAutotitleWithStreamIdentification(streamIdentification)) {
        VXInterfaceServices::shared().beep();
        return;
    }
    // The owner is told after the checks and before the first change, so a refused command ends in
    // the beep without the owner hearing of it.
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXAutotitleStream* stream = configuration->streamWithIdentification(streamIdentification);
    VXUndoManager* undo = documentModel_->undoManager();
    // Closing the groups here ends whatever step was still open, such as typing; closing them
    // again after the change keeps the next edit out of this step.
    undo->closeAllOpenGroups();
    // A selected autotitle moves to the stream.
    if (pf::Ref<VXAutotitle> selected = selectedAutoTitleForAutotitlePalette()) {
        const pf::Ref<VXDocumentTextRange> location = selectedAutoTitleLocationForAutotitlePalette();
        // Null when the autotitle's former stream is no longer in the configuration; the
        // conversion below is then given a null old format.
        const VXAutotitleStream* old = configuration->streamWithIdentification(selected->streamIdentification());
        const pf::Ref<pf::AttributedString> text = documentModel_->attributedStringAtRange(location.get());
        pf::Ref<pf::Dictionary> surrounding(text ? text->attributesAtIndex(location->fineOffset(), nullptr) : nullptr);
        // The length depends on the format together with the title, so it is worked out anew for
        // the target stream. A stream without a main format leaves the autotitle's present length
        // in place.
        const uint64_t length = stream->mainFormat() ? stream->mainFormat()->modelStringLengthWithTitle(selected->attributedTitle().get())
                                                     : selected->modelStringLength();
        pf::Ref<VXAutotitle> moved =
            selected->autotitleByReplacingStreamIdentificationSurroundingAttributesNewFormatOldFormatModelStringLength(
                streamIdentification, surrounding.get(), stream->mainFormat(), old ? old->mainFormat() : nullptr, length);
        // The marker is read from the attributes around the autotitle and handed back with the
        // replacement. It is null when there are no attributes or they hold no marker.
        documentModel_->replaceAutotitleAtLocationWithAutotitleMarker(
            location.get(), moved.get(), pf::as<VXMarkerType>(surrounding ? surrounding->objectForKey(kMarkerKey) : nullptr));
        undo->closeAllOpenGroups();
        return;
    }
    const pf::Ref<VXDocumentTextRange> current = editor->currentDocumentTextRange();
    const pf::Ref<pf::AttributedString> text = documentModel_->attributedStringAtRange(current.get());
    // The caret may stand after the last character, where there are no attributes to read, so the
    // index is held to the last one. In a text of 10 characters, offset 10 becomes 9 and offset 4
    // stays 4. An empty text gives 0, and the attributes below are then null.
    const uint64_t at = text && text->length() > 0 ? std::min<uint64_t>(current->fineOffset(), text->length() - 1) : 0;
    pf::Ref<pf::Dictionary> surrounding(text && text->length() > 0 ? text->attributesAtIndex(at, nullptr) : nullptr);
    VXAutotitle::Values values;
    values.streamIdentification = streamIdentification;
    // There is no initial string for a new autotitle: its title is compiled from the stream's
    // format and the surrounding attributes alone.
    values.attributedTitle = VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(
        nullptr, stream->mainFormat(), surrounding.get());
    values.modelStringLength = stream->mainFormat() ? stream->mainFormat()->modelStringLengthWithTitle(values.attributedTitle.get())
                                                    : VXAutotitle::defaultModelStringLength();
    pf::Ref<VXAutotitle> autotitle = VXAutotitle::initWithValues(std::move(values));
    // The result is the place of the new autotitle. It is null when the model placed none, and the
    // selection then stays where it was.
    pf::Ref<VXDocumentTextRange> placed = documentModel_->insertAutotitleAtLocation(autotitle.get(), current.get());
    undo->closeAllOpenGroups();
    if (placed)
        editor->selectDocumentTextRangeScroll(placed.get(), 1);
}

void VXDocumentAspect::batchInsertAutotitlesForStream(const QString& streamIdentification)
{
    VXMultipartEditor* editor = multipartEditor();
    const VXAutotitleConfiguration* configuration = autotitleConfiguration();
    const pf::Ref<VXDocumentTextRange> current = editor ? editor->currentDocumentTextRange() : nullptr;
    // canBatchInsertAutotitles also vouches for the range: it is false without an editor, without
    // a range, or outside the main text. A configuration in turn implies a document model. Both
    // are used below without further tests.
    if (!configuration || !canBatchInsertAutotitles() || !configuration->hasStreamWithIdentification(streamIdentification)) {
        VXInterfaceServices::shared().beep();
        return;
    }
    // The paragraphs that start in the selection's character style.
    const pf::Ref<pf::AttributedString> text = documentModel_->attributedStringAtRange(current.get());
    const uint64_t at = current->fineOffset();
    // The style is read at one offset, so other styles further along in a selection play no part.
    // It is null at the end of the text or where no character style is set, and the model is given
    // that null.
    const auto* style = text && at < text->length()
                            ? pf::as<VXCharacterStyle>(text->attributeAtIndex(kCharacterStyleKey, at, nullptr))
                            : nullptr;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXUndoManager* undo = documentModel_->undoManager();
    undo->closeAllOpenGroups();
    documentModel_->batchInsertAutotitlesForStreamCharacterStyle(
        configuration->streamWithIdentification(streamIdentification), style);
    undo->closeAllOpenGroups();
}

void VXDocumentAspect::applyAutotitleLevelManipulationType(int32_t type)
{
    // The empty identification stands for a request that names no stream; the fuller method passes
    // it to the editor as it is.
    applyAutotitleLevelManipulationTypeStreamIdentification(type, QString());
}

void VXDocumentAspect::applyAutotitleLevelManipulationTypeStreamIdentification(int32_t type,
                                                                              const QString& streamIdentification)
{
    VXMultipartEditor* editor = multipartEditor();
    // The edit itself happens inside this condition. It is tried once there is an editor and
    // editing is on, and a false result from the editor beeps just like a failed check.
    if (!editor || !editingEnabled() || !editor->applyAutotitleLevelManipulationTypeStreamIdentification(type, streamIdentification))
        VXInterfaceServices::shared().beep();
}

bool VXDocumentAspect::canApplyHeadingLevel(int level)
{
    if (!multipartEditor() || !documentModel_ || !editingEnabled())
        return false;
    // Level 0 asks for body text, which needs no stream. Another level needs a stream in the
    // configuration: if none is found for level 3, say, that level cannot be applied.
    return level == 0 || !VXHeadingStreamForLevel(autotitleConfiguration(), level).isEmpty();
}

bool VXDocumentAspect::applyHeadingLevel(int level)
{
    // Refusal is silent here, unlike in the palette's commands: the caller learns of it from the
    // result.
    if (!canApplyHeadingLevel(level))
        return false;
    VXMultipartEditor* editor = multipartEditor();
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXUndoManager* undo = documentModel_->undoManager();
    undo->closeAllOpenGroups();
    if (level > 0) {
        // The stream is looked up again, with the same call that canApplyHeadingLevel made, so it
        // is not empty at this point.
        editor->makeParagraphHeadingOfStream(VXHeadingStreamForLevel(autotitleConfiguration(), level));
        undo->closeAllOpenGroups();
        return true;
    }
    // A heading becomes a plain paragraph in the set's default paragraph
    // style (the writer's body text), keeping its title as text.
    if (editor->paragraphAtCaretIsStructureHeading()) {
        // Clearing the level is left to the editor, again with no stream named. The return that
        // follows keeps the style lookup below for paragraphs that were not headings.
        editor->applyAutotitleLevelManipulationTypeStreamIdentification(VXAutotitleLevelClear, QString());
        undo->closeAllOpenGroups();
        return true;
    }
    // The body style is the one found under the writer's body text name, else the default of the
    // set's paragraph styles. With neither, or with no paragraph client in the text editor, the
    // paragraph keeps its style and the result is still true.
    VXStyleSet* set = documentModel_->styleSet();
    pf::Object* body = VXWriterParagraphStyleNamed(set, writer_styles::kBodyText);
    if (!body && set && set->paragraphStylesArray())
        body = set->paragraphStylesArray()->defaultStyle();
    VXTextEditor* textEditor = currentTextEditor();
    // The attributes editor is fetched by key and may be of another type, so the cast is checked;
    // null means the style cannot be set through it.
    auto* paragraphs = textEditor ? dynamic_cast<VXParagraphStyleUIClient*>(
                                        textEditor->attributesEditorForKey(VXParagraphAttributesEditorKey))
                                  : nullptr;
    if (paragraphs && body)
        paragraphs->setCurrentParagraphStyleSmartCharacterStyleApplication(body, true);
    undo->closeAllOpenGroups();
    return true;
}

void VXDocumentAspect::applyContinuationOverridesOnSetup()
{
    // Without an editor or with editing off this does nothing and does not beep.
    if (VXMultipartEditor* editor = multipartEditor(); editor && editingEnabled())
        documentModel_->applyContinuationOverridesOnSetupWithDocumentMainRange(editor->currentMainDocumentRange());
}

void VXDocumentAspect::editSelectedAutotitleForAutotitlePalette()
{
    const pf::Ref<VXDocumentTextRange> location = selectedAutoTitleLocationForAutotitlePalette();
    // A selection without an autotitle is logged rather than answered with a beep.
    if (!location) {
        VXLog_imp(2, "%s selection is not an autotitle", "VXDocumentAspect::editSelectedAutotitleForAutotitlePalette");
        return;
    }
    editAutotitleAtLocation(location.get());
}

void VXDocumentAspect::jumpToXRefReferenceForAutotitlePalette(const QString& targetID)
{
    // Editing need not be on: this moves to the reference and leaves the text unchanged.
    if (VXMultipartEditor* editor = multipartEditor())
        editor->navigateToReferenceToTarget(targetID);
}

bool VXDocumentAspect::addSelectedObjectItemsToContextMenuForDocumentView(pf::ui::Menu& menu, VXTextDocumentView&)
{
    // The palette adds its items for its front client. Another pane's menu gets none, since the
    // items would act on the front client's selection and not on this pane's.
    VXAutotitlePalette& palette = VXAutotitlePalette::sharedPalette();
    return palette.frontClient() == this && palette.addObjectSelectionContextualItems(menu);
}

// ---- the edit popover ----

void VXDocumentAspect::editAutotitleAtLocation(const VXDocumentTextRange* location)
{
    VXMultipartEditor* editor = multipartEditor();
    VXAutotitleConfiguration* configuration = documentModel_ ? documentModel_->autotitleConfiguration() : nullptr;
    // One autotitle popover at a time for a pane: while the member is set, further requests are
    // dropped. The completion block empties it again.
    if (!location || !editor || !configuration || !editingEnabled() || autotitleEditPopover_)
        return;
    // This reference stays with the completion block as the state before editing. The comparison
    // on closing and the check that the same autotitle is still in place both use it.
    pf::Ref<VXAutotitle> autotitle(pf::as<VXAutotitle>(documentModel_->inlineAtLocation(location).get()));
    if (!autotitle)
        return;
    // The given location points at the inline. Stepping out gives the offset in the surrounding
    // text, which is where the attributes and the marker are read.
    const pf::Ref<VXDocumentTextRange> place = location->locationBySteppingOutOfInline();
    const pf::Ref<pf::AttributedString> text = documentModel_->attributedStringAtRange(place.get());
    const uint64_t at = place->fineOffset();
    pf::Ref<pf::Dictionary> surrounding(text && at < text->length() ? text->attributesAtIndex(at, nullptr) : nullptr);
    pf::Ref<VXMarkerType> marker(surrounding ? pf::as<VXMarkerType>(surrounding->objectForKey(kMarkerKey)) : nullptr);
    // A place without a marker is given the one of value 0. The same object goes to the popover
    // and to the comparison on closing, so a marker left alone does not count as a change.
    if (!marker)
        marker = pf::Ref<VXMarkerType>(VXMarkerType::markerTypeWithValue(0));

    pf::Ref<VXAutotitleEditPopover> popover = VXAutotitleEditPopover::create();
    popover->setAutotitle(autotitle);
    popover->setMarker(marker);
    popover->setMainFormat(
        pf::Ref<VXAutotitleFormat>(configuration->streamWithIdentification(autotitle->streamIdentification())->mainFormat()));
    popover->setSurroundingAttributes(surrounding);
    popover->setXrefMap(pf::Ref<VXXRefMap>(documentModel_->xrefMap()));
    popover->setAutotitleConfiguration(pf::Ref<VXAutotitleConfiguration>(configuration));
    // The location belongs to the caller, while the completion block runs after this method has
    // returned. The reference keeps it until then; the cast serves to hold it, not to change it.
    const pf::Ref<VXDocumentTextRange> held(const_cast<VXDocumentTextRange*>(location));
    // The block may run after the pane is gone, so it holds a weak token of the pane's life. That
    // test has to come first: reading the member through this would otherwise touch a destroyed
    // pane.
    popover->setCompletionBlock([this, autotitle, marker, held, alive = std::weak_ptr<bool>(alive_)](VXPopoverController&) {
        if (alive.expired() || !autotitleEditPopover_)
            return;
        // The popover leaves the member before the edit is applied. A second run of the block then
        // finds the member empty and stops, and a new popover can be opened.
        pf::Ref<VXAutotitleEditPopover> closed = std::move(autotitleEditPopover_);
        applyAutotitleEdit(*closed, held.get(), autotitle.get(), marker.get());
        // Freed after the current event: its own controls may be running.
        pf::ui::Application::shared()->performLater([closed] {});
    });
    // Set before the popover is shown, because the completion block does nothing while this member
    // is empty.
    autotitleEditPopover_ = popover;
    editor->scrollToShowSelection(1);
    pf::Rect anchor = documentView_ ? documentView_->currTypingParagraphRect(false) : pf::ZeroRect;
    // With no usable paragraph rectangle the popover points at a spot in the visible text: the
    // horizontal middle, a third of the way down. For a visible area 800 wide and 600 high that
    // starts at 0, 300, this is a rectangle of 1 by 1 at 400, 500.
    if (documentView_ && scrollView_ && anchor.size.width <= 0) {
        const pf::Rect visible = scrollView_->documentVisibleRect();
        anchor = pf::makeRect(pf::midX(visible), visible.origin.y + visible.size.height / 3, 1, 1);
    }
    popover->showInParentRectInParent(documentView_, anchor);
}

void VXDocumentAspect::applyAutotitleEdit(VXAutotitleEditPopover& popover, const VXDocumentTextRange* location,
                                          const VXAutotitle* old, const VXMarkerType* oldMarker)
{
    // Null when the popover hands back no autotitle, which counts as a change and is passed on as
    // a replacement by nothing.
    VXAutotitle* edited = popover.autotitle();
    // A refused target ID is told even when nothing else changed: the
    // popover closed on what the person typed.
    const bool refused = edited && popover.targetIDNotUniqueFlag();
    // The null test stands first, as the comparison after it uses the autotitle. A new marker
    // alone is also enough to make a change.
    const bool changed =
        !edited || !edited->isDeeplyEqualIgnoreStyleIDs(old, false) || !VXObjectsOrNilsEqual(popover.marker(), oldMarker);
    // The document may have gone while the popover was open, so the model is tested before the
    // replacement. The scrolling follows a replacement that really took place.
    if (changed && documentModel_ && replaceEditedAutotitle(location, old, edited, popover.marker()))
        if (VXMultipartEditor* editor = multipartEditor())
            editor->scrollToShowSelection(2);
    // The alert comes last, after the other edits are in the document.
    if (refused)
        VXBookmarkEditController::showUniquenessWarningAlert(popover.offendingTargetID());
}

bool VXDocumentAspect::replaceEditedAutotitle(const VXDocumentTextRange* location, const VXAutotitle* old,
                                              VXAutotitle* edited, VXMarkerType* marker)
{
    // The text may have changed while the popover was open: only the same
    // autotitle, still at its place, is replaced.
    const pf::Ref<pf::Object> found = documentModel_->inlineAtLocation(location);
    const auto* there = pf::as<VXAutotitle>(found.get());
    // An inline of another kind, none at all, or a different autotitle at the same place ends
    // here, before the owner is told or an undo group is closed.
    if (!there || there->uniqueIdentification() != old->uniqueIdentification()) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXUndoManager* undo = documentModel_->undoManager();
    undo->closeAllOpenGroups();
    // The replacement may be null, as applyAutotitleEdit passes on whatever the popover returned.
    documentModel_->replaceAutotitleAtLocationWithAutotitleMarker(location, edited, marker);
    undo->closeAllOpenGroups();
    return true;
}
