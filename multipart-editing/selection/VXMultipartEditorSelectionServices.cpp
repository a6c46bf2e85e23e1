// The selection as a whole, whatever part is edited: its text flattened, its
// revisions, its comments, the outline streams it touches and the outline
// level commands; the text replaced behind the editors; and the pane's
// back-and-forward history.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "multipart-editing/adapters/VXNewTableCellEditorAdapter.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "foundation/logging/VXLog.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/autotitles/VXAutotitleStreamTree.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"
#include "unicode/database/VXUDB.h"
#include "structure-operations/conversions/VXTextConversions.h"
#include "structure-operations/maintenance/VXAutotitleParagraphLevels.h"
#include "structure-operations/maintenance/VXFlattening.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/ranges/VXDocumentTextRangeAccess.h"
#include "structure-operations/revisions/VXRevisionMarks.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/ranges/VXWordRanges.h"
#include "rendering/page/VXTextShowingPage.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/typing/VXTextEditor.h"

#include "pf/MutableAttributedString.h"
#include "pf/String.h"

#include <algorithm>

namespace {

// Every kind of placeholder is dug into.
constexpr int32_t kDigEverything = 0x7FF;

} // namespace

// Works on a mutable copy, and the order of the steps matters. Flattening comes first because it
// changes the length that the maximum is compared with, then the cut, then the trim. A maximum of
// 0 sets no limit, and an empty or missing selection gives null.
pf::Ref<pf::MutableAttributedString> VXMultipartEditor::selectionAsFlattenedAttributedStringTrimWhitespaceFlattenParagraphs(
    uint64_t maximumLength, bool trim, bool flattenParagraphs)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current || current->length() == 0)
        return nullptr;
    pf::Ref<pf::AttributedString> selected =
        attributedSubstringFromDocumentTextRange(documentEditor_->mainTextString(), current.get());
    if (!selected)
        return nullptr;
    pf::Ref<pf::MutableAttributedString> text = selected->mutableCopy();
    flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesRemoveAnnotationsFlattenParagraphs(
        text.get(), kDigEverything, true, true, true, flattenParagraphs);
    if (maximumLength != 0 && maximumLength < text->length()) {
        // Cut before the word the maximum falls in, unless it is the first.
        const pf::Range word = getWordRangeAtOffsetExcludeEOT(text.get(), maximumLength, true);
        // With a maximum of 15, a word of 6 characters at 12 makes the cut at 12. A first word of
        // 20 characters is kept whole, so the result can be longer than the maximum.
        const uint64_t cut = word.location == 0 ? word.length : word.location;
        if (cut < text->length())
            text->deleteCharactersInRange(pf::makeRange(cut, text->length() - cut));
    }
    // Trimming after the cut also removes the white space that stood before the dropped word.
    if (trim)
        trimWhitespace(text.get());
    return text;
}

QString VXMultipartEditor::selectionAsFlattenedStringTrimWhitespaceFlattenParagraphs(uint64_t maximumLength, bool trim,
                                                                                      bool flattenParagraphs)
{
    pf::Ref<pf::MutableAttributedString> text =
        selectionAsFlattenedAttributedStringTrimWhitespaceFlattenParagraphs(maximumLength, trim, flattenParagraphs);
    // Having no selection gives an empty string here, the same as a selection that flattens to
    // nothing.
    return text ? text->string() : QString();
}

// Handles two kinds of request. Any type but the paragraph break is passed to the document editor
// and counts as handled, even when nothing could be done and the owner beeps. The paragraph break
// type types the break itself and then adjusts the level. It answers false before it has touched
// the text when no level change applies, so the caller can still treat the break as an ordinary
// one.
bool VXMultipartEditor::applyAutotitleLevelManipulationTypeStreamIdentification(int32_t type, const QString& stream)
{
    if (type != kAutotitleLevelForParagraphBreak) {
        // The triggers stay off until the new selection is set, and must be turned on again on
        // every path, so a return added in between would leave them off.
        disableTriggers();
        pf::Ref<VXDocumentTextRange> selection =
            documentEditor_->applyAutotitleLevelManipulationTypeStreamIdentificationMainDocumentRange(type, stream,
                                                                                                     currentMainDocumentRange());
        if (selection)
            selectDocumentTextRangeScroll(selection.get(), 1);
        else if (owner_)
            owner_->beepForMultipartEditor(this);
        enableTriggers();
        return true;
    }
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current || !current->isPlain() || !current->documentPart() || !current->documentPart()->isMainColumn())
        return false;
    QString foundStream;
    // This is asked before the break goes in, because the answer depends on the paragraph as it
    // stands around the selection. It also names the stream that the level change below needs.
    const int32_t manipulation =
        autotitleLevelManipulationTypeForParagraphBreakInsertionInRangeAutotitleConfigurationStreamIdentification(
            documentEditor_->mainTextString(), current->fineRange(), documentEditor_->autotitleConfiguration(), &foundStream);
    if (manipulation == 0)
        return false;
    mainFlowEditor_->insertBreak(u'\r');
    // Typing the break moved the caret, so the selection is read again, and the level change
    // applies to the paragraph the caret is in now.
    pf::Ref<VXDocumentTextRange> after = currentDocumentTextRange();
    if (!after)
        return true;
    const pf::Range paragraph = rangeOfParagraphAtOffset(documentEditor_->mainTextString(), after->fineOffset());
    pf::Ref<VXDocumentTextRange> selection;
    // The break is already in the text by now, so the method answers true even if the level change
    // fails. The selection moves only when the change succeeded and supplied one.
    if (documentEditor_->applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphNewSelection(
            manipulation, foundStream, paragraph, &selection) &&
        selection)
        selectDocumentTextRangeScroll(selection.get(), 1);
    return true;
}

bool VXMultipartEditor::paragraphAtCaretIsStructureHeading()
{
    VXString* text = documentEditor_ ? documentEditor_->mainTextWrapper() : nullptr;
    const pf::Range at = currentMainDocumentRange();
    // A caret at the very end of the text has no character under it, so it is answered as not
    // being in a heading.
    if (!text || at.location >= text->length())
        return false;
    pf::Range run{pf::NotFound, 0};
    return firstStructureAutotitleInRangeAutotitleRangeAutotitleConfiguration(
               text->attributedString(), text->getParagraphRangeAtOffset(at.location), &run,
               documentEditor_->autotitleConfiguration()) != nullptr;
}

// Takes one of two ways. An empty paragraph that is not yet a heading gets a newly built
// autotitle, provided the stream is known. Every other paragraph goes through the level command,
// which works on the text that is there. A caret at the end of the text changes nothing.
void VXMultipartEditor::makeParagraphHeadingOfStream(const QString& streamIdentification)
{
    VXString* text = documentEditor_ ? documentEditor_->mainTextWrapper() : nullptr;
    const pf::Range at = currentMainDocumentRange();
    if (!text || at.location >= text->length())
        return;
    // The length includes the paragraph's closing break, so a paragraph with just its break has
    // length 1 and counts as empty. This is noted before the change because the caret placement at
    // the end depends on how the paragraph was.
    const bool hadText = text->getParagraphRangeAtOffset(at.location).length > 1;
    const VXAutotitleConfiguration* configuration = documentEditor_->autotitleConfiguration();
    VXAutotitleStream* stream = configuration ? configuration->streamWithIdentification(streamIdentification) : nullptr;
    if (!hadText && stream && !paragraphAtCaretIsStructureHeading()) {
        // An empty paragraph: a new heading there, its placeholder title
        // selected for typing over.
        pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
        const pf::Ref<pf::AttributedString> string = documentEditor_->attributedStringAtRange(current.get());
        // The caret may stand after the last character, where there are no attributes to read, so
        // it is held to the last index: a caret at 8 in a text of 8 reads from 7. Empty text keeps
        // 0, and no attributes are read for it.
        const uint64_t offset = string && string->length() > 0 ? std::min<uint64_t>(current->fineOffset(), string->length() - 1) : 0;
        pf::Ref<pf::Dictionary> surrounding(string && string->length() > 0 ? string->attributesAtIndex(offset, nullptr) : nullptr);
        VXAutotitle::Values values;
        values.streamIdentification = streamIdentification;
        values.attributedTitle = VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(
            nullptr, stream->mainFormat(), surrounding.get());
        // The model length is worked out from the title just compiled, so the title has to be set
        // first. A stream without a main format uses the default length.
        values.modelStringLength = stream->mainFormat()
                                       ? stream->mainFormat()->modelStringLengthWithTitle(values.attributedTitle.get())
                                       : VXAutotitle::defaultModelStringLength();
        // The values are moved into the autotitle here and must not be read afterwards.
        pf::Ref<VXAutotitle> autotitle = VXAutotitle::initWithValues(std::move(values));
        if (pf::Ref<VXDocumentTextRange> placed = documentEditor_->insertAutotitleAtLocation(autotitle.get(), current.get()))
            selectDocumentTextRangeScroll(placed.get(), 1);
        return;
    }
    applyAutotitleLevelManipulationTypeStreamIdentification(VXAutotitleLevelInsert, streamIdentification);
    // A paragraph that had words keeps the caret at its end, where the
    // writer goes on; an empty one leaves its new title selected for typing.
    const pf::Range now = currentMainDocumentRange();
    // The length is read anew because the command may have changed the text.
    if (!hadText || now.location >= text->length())
        return;
    const pf::Range paragraph = text->getParagraphRangeAtOffset(now.location);
    // This steps back over the closing break so the caret stays in this paragraph: one of 6
    // characters at 10 ends at 16, and the caret goes to 15 if a break is there. A 0x0003
    // character is treated the same way, and an ending without either keeps the caret at 16.
    uint64_t end = pf::maxRange(paragraph);
    const char16_t last = end > paragraph.location ? text->getCharacterAtIndex(end - 1) : 0;
    if (end > paragraph.location && (VXUDBCharacterIsParagraphBreak(last) || last == 0x0003))
        --end;
    selectDocumentTextRangeScroll(VXDocumentTextRange::plainLocation(end).get(), 1);
}

// Looks for a structure stream whose main format carries this paragraph style, and makes the
// paragraph a heading of the first one that matches. True means the style was dealt with as a
// heading. Only the main flow editor is served, so a style applied in another text editor gets
// false at once.
bool VXMultipartEditor::applyParagraphStyleAsHeadingForTextEditor(VXTextEditor* editor, pf::Object* style)
{
    if (!editor || editor != mainFlowEditor_.get() || !documentEditor_ || !style)
        return false;
    const VXAutotitleConfiguration* configuration = documentEditor_->autotitleConfiguration();
    const VXAutotitleStreamTree* tree = configuration ? configuration->streamTree() : nullptr;
    // A missing configuration leaves the tree null, and the loop is then skipped, so the style is
    // treated as belonging to no heading.
    for (uint64_t i = 0; tree && i < tree->streamCount(); ++i) {
        if (!tree->streamIsStructureForStreamIndex(i))
            continue;
        const QString identification = tree->streamIdentificationForStreamIndex(i);
        VXAutotitleStream* stream = configuration->streamWithIdentification(identification);
        VXAutotitleFormat* format = stream ? stream->mainFormat() : nullptr;
        const pf::Dictionary* attributes = format ? format->paragraphAttributes() : nullptr;
        // The comparison is by object, not by name or content, so the style passed in must be the
        // same instance that the format holds.
        if (attributes && attributes->objectForKey(xml_paragraph_style) == style) {
            makeParagraphHeadingOfStream(identification);
            return true;
        }
    }
    // Another style: a heading becomes a plain paragraph, its title text.
    if (paragraphAtCaretIsStructureHeading())
        applyAutotitleLevelManipulationTypeStreamIdentification(VXAutotitleLevelReset, QString());
    // False is the answer even after the heading was reset, because the style itself has not been
    // applied here.
    return false;
}

void VXMultipartEditor::acceptOrRejectSelectedRevisions(bool accept)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (current)
        documentEditor_->acceptOrRejectRevisionsInRange(accept, current.get());
}

bool VXMultipartEditor::hasSelectedRevisions()
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    return current && documentEditor_->hasRevisionsInRange(current.get());
}

// Answers with the identifications of the streams the selection touches. A selected autotitle
// gives its single stream, and a text range gives what is collected from its paragraphs. Null
// means that no streams could be determined.
pf::Ref<pf::Array> VXMultipartEditor::selectedAutotitleStreams()
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current)
        return nullptr;
    // A selected autotitle takes the place of the current range, so that the stream is read from
    // the object rather than from the text around it.
    pf::Ref<VXDocumentTextRange> selected = selectedInlineLocation();
    if (selected && selected->inlineType() == kILT_Autotitle)
        current = selected;
    if (current->inlineType() == kILT_Autotitle) {
        auto* autotitle = pf::as<VXAutotitle>(documentEditor_->inlineAtLocation(current.get()).get());
        if (!autotitle)
            return nullptr;
        pf::Ref<pf::MutableArray> streams = pf::MutableArray::create();
        streams->addObject(pf::str(autotitle->streamIdentification()));
        return streams;
    }
    // Ranges of text are searched only while the configuration has automatic indenting on, and the
    // selection must be a text location.
    VXAutotitleConfiguration* configuration = documentEditor_->autotitleConfiguration();
    if (!configuration || !configuration->autoIndent() || !current->isTextLocation())
        return nullptr;
    pf::Ref<pf::AttributedString> text = documentEditor_->attributedStringAtRange(current.get());
    return text ? pf::Ref<pf::Array>(collectAutotitleLevelsInRangeAutotitleConfiguration(text.get(), current->fineRange(), configuration))
                : nullptr;
}

// Deletes the comments in the selection or, when nothing is selected, in the range of the whole
// main text. It runs in two passes, first collecting the ID and place of each comment and then
// deleting them within one wrapped change.
void VXMultipartEditor::deleteAllOrSelectedAnnotations()
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    const pf::AttributedString* main = documentEditor_->mainTextString();
    const bool selection = currentEditor_ && currentEditor_->hasSelection() && current;
    pf::Ref<VXDocumentTextRange> range =
        selection ? current : VXDocumentTextRange::plainRange(pf::makeRange(0, main->length()));
    // With a selection outside a note, comments found in notes are left alone. A selection inside
    // a note and a run over the whole text do not skip them.
    const bool skipNotes = selection && !(current->documentPart() && current->documentPart()->type() == kDP_Note);
    pf::Ref<VXDocumentTextRange> at = range->startLocation();
    uint64_t identifier = 0;
    // The comments found first, deleted afterwards: each deletion changes the
    // text the search walks.
    std::vector<std::pair<uint64_t, pf::Ref<VXDocumentTextRange>>> found;
    while (pf::Ref<VXAnnotation> comment = findNextAnnotationAnnotationID(main, &at, identifier)) {
        // The search knows nothing of the range and would run on to later comments, so the first
        // hit outside it ends the collecting.
        if (!at || !range->containsLocation(at.get()))
            break;
        // The ID is carried into the next search before the note test, so a skipped comment still
        // moves the search forward.
        identifier = comment->annotationID();
        const bool inNote = at->documentPart() && at->documentPart()->isNoteType();
        if (!(skipNotes && inNote))
            found.emplace_back(identifier, at);
    }
    // With the triggers held, so the document flows once after the last
    // deletion rather than after each.
    documentEditor_->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        for (const auto& [id, place] : found) {
            pf::Ref<VXString> text = documentEditor_->textWrapperForDocumentPartUnsafeTemp(
                place->documentPart() ? place->documentPart() : VXDocumentPart::mainColumnPart().get(), true);
            // The ID goes along with the recorded place, so the deletion is aimed at that one
            // comment and not at others in the same range.
            if (text)
                deleteAnnotationWithIDAtTextLocationRange(text.get(), id, place->range());
        }
    });
}

void VXMultipartEditor::documentTextChanged()
{
    // The note object is brought up to date first, so that the note editor adapts with the current
    // note in place.
    if (currentEditor_ && currentEditor_ == noteEditor_.get())
        updateCurrentNoteObject();
    if (currentEditor_)
        currentEditor_->adaptToNewString(false);
}

void VXMultipartEditor::invalidateAdapterCaches()
{
    if (tableCellEditorAdapter_)
        tableCellEditorAdapter_->underlyingModelChanged();
}

// ---- the back-and-forward history ----

VXUndoManager* VXMultipartEditor::undoManagerForNavigationHistory(VXNavigationHistory*)
{
    return owner_ ? owner_->undoManagerForMultipartEditor(this) : nullptr;
}

pf::Ref<VXDocumentTextRange> VXMultipartEditor::currentLocationForNavigationHistory(VXNavigationHistory*)
{
    return currentDocumentTextRange();
}

// Goes from the location to its text frame and from there to the page that encloses it. If any
// link is missing, such as the owner, the frame or a rendered page, the answer is 0, which a
// caller cannot tell from a real page index of 0.
uint64_t VXMultipartEditor::pageIndexWithLocationForNavigationHistory(const VXDocumentTextRange* location,
                                                                      VXNavigationHistory*)
{
    pf::Ref<VXTextFrameAccessorProvider> provider =
        owner_ && location ? owner_->textFrameAccessorProviderForLocationForMultipartEditor(location, this) : nullptr;
    pf::Ref<VXTextFrameAccessorImp> frame = provider ? provider->textFrameAccessorAtOffset(location->fineOffset()) : nullptr;
    VXTextShowingPage* page = frame ? frame->enclosingRenderedPage() : nullptr;
    return page ? page->textPageIndex() : 0;
}

pf::Ref<VXNavigationHistoryLocationInfo> VXMultipartEditor::currentInfoForNavigationHistory(VXNavigationHistory* history)
{
    // Without a current selection there is no place to record, so the history gets null instead of
    // an entry with a made-up page.
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!current)
        return nullptr;
    return VXNavigationHistoryLocationInfo::locationInfoWithDocumentTextRangePageIndex(
        current, pageIndexWithLocationForNavigationHistory(current.get(), history));
}

void VXMultipartEditor::navigateToLocationForNavigationHistory(const VXDocumentTextRange* location, VXNavigationHistory*)
{
    if (location)
        selectDocumentTextRangeScroll(location, 1);
}
