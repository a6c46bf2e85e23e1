// What an input method composes: the composed characters stand in the text,
// marked, until the method commits them; each update replaces the marked
// ones and stays in the typing's undo step.

#include "text-editing/typing/VXTextEditor.h"

#include "foundation/undo/VXUndoManager.h"
#include "structure-operations/editing/VXStringEditing.h"

namespace {

// Both branches of an update and the abort go through here, and they differ in author, hiding,
// autotitle configuration and client. A null author makes the change untracked. The returned range
// is used by the first update of a composition to find where its text landed.
pf::Range replaceText(VXString* string, pf::Range range, const pf::AttributedString* text, VXChangeAuthor* author,
                      bool hide, const VXAutotitleConfiguration* configuration,
                      VXElementLengthChangeNotificationClient* client)
{
    return replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
        VXTextReplacement{.string = string,
                          .range = range,
                          .replacement = text,
                          .client = client,
                          .author = author,
                          .shouldHideDeletion = hide,
                          .respectRangingAttributes = false,
                          .preferRangingAttributesAtStart = false,
                          .configuration = configuration});
}

} // namespace

void VXTextEditor::unmarkText()
{
    // The mark goes and the characters stay, so this changes no text and the owner is not told.
    if (markedText_->hasRange())
        markedText_->setRangeIsReplace(pf::makeRange(pf::NotFound, 0), false);
}

void VXTextEditor::abortMarkedText()
{
    if (owner_)
        owner_->willPerformEditForTextEditor(this);
    VXString* string = stringModel();
    if (!markedText_->hasRange() || !string)
        return;
    const pf::Range marked = markedText_->range();
    // The early returns lie above this line, so disabling and enabling the triggers stay paired.
    disableEditorTriggers();
    // A composition is not the user's text yet: it goes without a trace.
    replaceText(string, marked, pf::AttributedString::create(QString(), nullptr).get(), nullptr, false, nullptr,
                owner_ ? owner_->lengthChangeNotificationClientForTextEditor(this) : nullptr);
    markedText_->setRangeIsReplace(pf::makeRange(pf::NotFound, 0), false);
    selection_->adaptToSinglePositionLeadingEdge(marked.location, true);
    enableEditorTriggers();
}

void VXTextEditor::setMarkedTextSelectedRangeReplacementRangeTextLanguage(const QString& text, pf::Range selected,
                                                                         pf::Range replacement,
                                                                         VXTextLanguage* language)
{
    if (owner_)
        owner_->willPerformEditForTextEditor(this);
    VXString* string = stringModel();
    if (!string)
        return;
    VXElementLengthChangeNotificationClient* client =
        owner_ ? owner_->lengthChangeNotificationClientForTextEditor(this) : nullptr;
    const VXAutotitleConfiguration* configuration = owner_ ? owner_->autotitleConfigurationForTextEditor(this) : nullptr;
    const uint64_t length = uint64_t(text.size());
    disableEditorTriggers();
    if (markedText_->hasRange()) {
        const pf::Range marked = markedText_->range();
        string->startModification();
        // The style is taken at the old composition's start while its characters still stand
        // there; after the removal this index would name whatever follows them.
        setNullStyleFromIndex(marked.location);
        setNullStyleLanguage(language);
        willContinueTyping(true);
        if (VXUndoManager* undo = undoManager())
            undo->willChange();
        // The old composition goes untracked; the new one is typed text.
        replaceText(string, marked, pf::AttributedString::create(QString(), nullptr).get(), nullptr, false, nullptr,
                    nullptr);
        // The old characters are gone by now, so the new text goes into an empty range at the same
        // start.
        replaceText(string, pf::makeRange(marked.location, 0),
                    pf::AttributedString::create(text, mutableNullStyle()).get(), changeAuthor(), hideDeletions(),
                    configuration, nullptr);
        // Neither replacement above was given a client, so the net change is reported once here.
        // Replacing 5 marked characters by 3 gives -2, and the signed casts keep that from
        // wrapping.
        if (client)
            client->elementLengthChangedAtTextLocationRangeDelta(VXDocumentTextRange::plainRange(marked).get(),
                                                                 int64_t(length) - int64_t(marked.length));
        // The method counts its selection from the start of the composed text: a mark at 10 with
        // selected {2, 0} puts the caret at 12.
        setSelectedRange(pf::makeRange(marked.location + selected.location, selected.length));
        didType();
        string->endModification();
        // The replace flag is carried over, since it tells how the composition began and not what
        // this update did.
        markedText_->setRangeIsReplace(pf::makeRange(marked.location, length), markedText_->isReplace());
    } else {
        // The replacement range is read just when no composition stands; NotFound means the
        // selection is replaced.
        const pf::Range range = replacement.location == pf::NotFound ? selection_->asNSRange() : replacement;
        // Text that replaces characters takes the style of the first one; at a bare caret the
        // current null style stays.
        if (range.length != 0)
            setNullStyleFromIndex(range.location);
        setNullStyleLanguage(language);
        willContinueTyping();
        if (VXUndoManager* undo = undoManager())
            undo->willChange();
        const pf::Range placed = replaceText(string, range, pf::AttributedString::create(text, mutableNullStyle()).get(),
                                             changeAuthor(), hideDeletions(), configuration, client);
        // The composed text is the tail of the placed range, so its start is counted back from the
        // end: placed {10, 8} with 3 composed characters gives 15.
        const uint64_t start = pf::maxRange(placed) - length;
        setSelectedRange(pf::makeRange(start + selected.location, selected.length));
        markedText_->setRangeIsReplace(pf::makeRange(start, length), range.length != 0);
        didType();
    }
    enableEditorTriggers();
}
