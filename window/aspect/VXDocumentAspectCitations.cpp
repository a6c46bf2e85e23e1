// The pane's citations: the bibliography window, which inserts a reference
// of the person's library at the caret and lists the document's citations;
// the citation inspector; the edit panel of one citation.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "libraries/references/VXReferenceManager.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "structures/citations/VXCitationList.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/citations/VXTemporaryCitationSyntax.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "libraries/references/VXCitationFormatter.h"
#include "window/sheets/VXBibliographyPalette.h"
#include "window/sheets/VXBibliographyStyleDialog.h"
#include "window/sheets/VXCitationEditPanel.h"
#include "window/sheets/VXCitationInspector.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/ui/Window.h"

#include <optional>

namespace {

// A null result does not stop the callers: they open their windows with the null library and the
// problem text. The problem pointer is written without a test, so it must not be null.
pf::Ref<VXReferenceLibrary> currentLibrary(QString* problem)
{
    VXLocalReferenceLibraryManager manager(VXLocalReferenceLibraryManager::libraryPathFromSettings());
    QString reason;
    if (!manager.isReady(&reason)) {
        *problem = reason;
        return nullptr;
    }
    return VXCurrentReferenceLibraryAtPath(VXLocalReferenceLibraryManager::libraryPathFromSettings(), problem);
}

std::vector<const VXExternalCitation*> pointers(const std::vector<VXTextCitation>& citations)
{
    // These pointers are borrowed from the citations and hold as long as that vector lives
    // unchanged. The order is kept, so position 3 here is citation 3 there; the palette's map
    // locations are used as indexes into the same vector.
    std::vector<const VXExternalCitation*> made;
    for (const VXTextCitation& citation : citations)
        made.push_back(citation.citation.get());
    return made;
}

// The words of the selection, without the characters that stand for
// objects. Only the start of a long selection is read, never the whole text.
QString selectedWords(VXTextEditor* editor)
{
    VXString* string = editor ? editor->stringModel() : nullptr;
    return string ? VXBibliographySearchFromSelection(string->attributedString(), editor->selectedRange()) : QString();
}

// The citation at or just before the caret of the editor, with its run.
const VXExternalCitation* citationAtCaret(VXTextEditor* editor, pf::Range* run)
{
    VXString* string = editor ? editor->stringModel() : nullptr;
    if (!string)
        return nullptr;
    const pf::AttributedString* text = string->attributedString();
    const uint64_t caret = editor->selectedRange().location;
    // The caret's own position is tried first, then the one before it, so a caret right after a
    // citation still finds it. With a citation on characters 8 to 11 and the caret at 12, index 12
    // misses and 11 matches. At caret 0 the same index is tried twice, without harm. The run
    // belongs to the lookup made last, so it is meaningful to the caller when a citation is
    // returned.
    for (const uint64_t at : {caret, caret > 0 ? caret - 1 : caret})
        if (at < text->length())
            if (auto* citation = pf::as<VXExternalCitation>(text->attributeAtIndex(kInlineExternalCitationKey, at, run)))
                return citation;
    return nullptr;
}

// The place of the citation whose run starts at the offset of the part's text.
pf::Ref<VXDocumentTextRange> citationLocation(VXDocumentPart* part, uint64_t offset)
{
    VXTextLocation location = VXTextLocationMakePlain(offset);
    // The plain offset becomes a citation's place, which is what lets the model look up the inline
    // there.
    location.inlineLocationType = kILT_Citation;
    return VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(pf::Ref<VXDocumentPart>(part), location);
}

} // namespace

// Editing need not be on, since the window also serves for looking things up. The choices that
// change the text test for it themselves.
bool VXDocumentAspect::validateShowBibliographyPalette() { return documentModel_ && multipartEditor(); }

bool VXDocumentAspect::performShowBibliographyPalette()
{
    if (!validateShowBibliographyPalette()) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    // Typing still held by the view goes into the text first, so the selection and the citations
    // are read from its present state.
    if (documentView_)
        documentView_->flushKeyBuffer();
    QString problem;
    pf::Ref<VXReferenceLibrary> library = currentLibrary(&problem);
    // Taken once, before the window opens. The map locations that come back from the palette index
    // this vector, so it must stay unchanged until the choice has been handled.
    const std::vector<VXTextCitation> citations = VXCitationsOfText(documentModel_->mainTextString());
    VXBibliographyPalette palette(library, problem, selectedWords(currentTextEditor()), pointers(citations));
    // The vector is captured by reference, which holds because it is declared before the palette
    // and so outlives it. A map location beyond the end is ignored.
    palette.selectCitation = [this, &citations](uint64_t mapLocation) {
        VXMultipartEditor* editor = multipartEditor();
        if (!editor || mapLocation >= citations.size())
            return;
        editor->selectDocumentTextRangeScroll(
            VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), citations[mapLocation].range).get(),
            1);
    };
    const VXBibliographyPalette::Choice choice = palette.runForWindow(documentView_ ? documentView_->window() : nullptr);
    // The document may have gone while the window ran, and what follows uses the model.
    if (!documentModel_)
        return false;
    switch (choice) {
    case VXBibliographyPalette::Choice::None:
        return false;
    case VXBibliographyPalette::Choice::Insert: {
        VXTextEditor* editor = currentTextEditor();
        const VXReferenceRecord* record = palette.chosenReference();
        // Tested now and not before opening: the editor or the right to edit may have changed
        // while the window was up, and the window opens without them.
        if (!editor || !record || !editingEnabled() || !editor->canInsertCitations()) {
            VXInterfaceServices::shared().beep();
            return false;
        }
        // The temporary citation as verification writes it: the library
        // formats it on the next beat.
        QString temp = record->firstFamily.isEmpty() ? record->key : record->firstFamily;
        // Builds family, year and key. Family Stone, year 2004 and key 17 give "Stone, 2004 #17";
        // without a year it is "Stone #17"; without a family the key takes its place, "17, 2004
        // #17".
        if (!record->year.isEmpty())
            temp += QStringLiteral(", ") + record->year;
        temp += QStringLiteral(" #") + record->key;
        pf::Ref<VXExternalCitation> citation = stringToCitationPrefixTextSuffixText(
            temp, dictionaryByExtractingCharacterAttributes(editor->mutableNullStyle()).get(), nullptr, nullptr);
        // Text that yields no citation ends the command before the owner is told or an undo group
        // is closed.
        if (!citation)
            return false;
        if (owner_)
            owner_->documentAspectWillPerformAction(*this);
        VXUndoManager* undo = documentModel_->undoManager();
        if (undo)
            undo->closeAllOpenGroups();
        // The false keeps the new citation from being merged into a neighbouring group.
        editor->insertExternalCitationAtSelectionAllowMergeWithGroup(citation.get(), false);
        if (undo)
            undo->closeAllOpenGroups();
        return true;
    }
    case VXBibliographyPalette::Choice::InspectReference:
    case VXBibliographyPalette::Choice::InspectCitation: {
        QString shown;
        // What the inspector opens on: the temporary text of a chosen citation, else the key of a
        // chosen reference, else nothing. Both inspect choices share this, so inspecting a
        // citation without one chosen falls back to the reference.
        if (choice == VXBibliographyPalette::Choice::InspectCitation && palette.chosenCitation())
            shown = palette.chosenCitation()->tempCitation;
        else if (palette.chosenReference())
            shown = palette.chosenReference()->key;
        VXCitationInspector inspector(library, problem, pointers(citations), shown);
        inspector.openAddress = [this](const QString& address) { followHyperlink(address); };
        inspector.runForWindow(documentView_ ? documentView_->window() : nullptr);
        return true;
    }
    case VXBibliographyPalette::Choice::EditCitation: {
        const VXCitationListItem* item = palette.chosenCitation();
        // The index comes from the palette and is checked against the vector before use.
        if (!item || item->mapLocation >= citations.size())
            return false;
        // The main column is right here because the citations were read from the main text. The
        // location is a temporary that lives until the call returns, and so through the whole run
        // of the edit panel. True means that the choice was handled, not that the citation
        // changed.
        editCitationAtLocation(citationLocation(VXDocumentPart::mainColumnPart().get(), citations[item->mapLocation].range.location).get());
        return true;
    }
    }
    return false;
}

bool VXDocumentAspect::validateInspectCitation() { return documentModel_ && multipartEditor(); }

bool VXDocumentAspect::performInspectCitation()
{
    if (!validateInspectCitation()) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    if (documentView_)
        documentView_->flushKeyBuffer();
    pf::Range run;
    const VXExternalCitation* atCaret = citationAtCaret(currentTextEditor(), &run);
    QString shown;
    // The run is read inside this block because it has a meaning once a citation was found.
    // Without one, the inspector opens with nothing preselected.
    if (atCaret && atCaret->tempCitation()) {
        // The member nearest the caret.
        const QStringList members = atCaret->allGroupMembers();
        const uint64_t caret = currentTextEditor()->selectedRange().location;
        // The caret is made relative to the citation's run: caret 25 in a run that starts at 20
        // gives offset 5, and a caret at the start gives 0. The test avoids an unsigned
        // subtraction that would wrap round.
        const uint64_t index = atCaret->closestComponentIndexForOffset(caret > run.location ? caret - run.location : 0);
        // An index beyond the members falls back to the first one, and an empty list gives an
        // empty string.
        shown = members.value(qsizetype(index), members.value(0));
    }
    QString problem;
    pf::Ref<VXReferenceLibrary> library = currentLibrary(&problem);
    const std::vector<VXTextCitation> citations = VXCitationsOfText(documentModel_->mainTextString());
    VXCitationInspector inspector(library, problem, pointers(citations), shown);
    inspector.openAddress = [this](const QString& address) { followHyperlink(address); };
    inspector.runForWindow(documentView_ ? documentView_->window() : nullptr);
    return true;
}

bool VXDocumentAspect::validateEditCitation()
{
    // The helper needs somewhere to write the run; here the answer is just whether there is a
    // citation.
    pf::Range run;
    return documentModel_ && editingEnabled() && citationAtCaret(currentTextEditor(), &run);
}

bool VXDocumentAspect::performEditCitation()
{
    VXMultipartEditor* editor = multipartEditor();
    pf::Range run;
    // The lookup is repeated after validation because validation keeps its run to itself, and the
    // run's start is needed below.
    if (!validateEditCitation() || !editor || !citationAtCaret(currentTextEditor(), &run)) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    pf::Ref<VXDocumentTextRange> at = editor->currentDocumentTextRange();
    if (!at)
        return false;
    // The part is taken from the current range, as the caret need not be in the main text. The
    // run's start is used and not the caret, which may stand inside the citation or just after it.
    editCitationAtLocation(citationLocation(at->documentPart(), run.location).get());
    return true;
}

void VXDocumentAspect::editCitationAtLocation(const VXDocumentTextRange* location)
{
    if (!location || !documentModel_ || !editingEnabled())
        return;
    if (documentView_)
        documentView_->flushKeyBuffer();
    // Held for the whole run of the panel: it is what the result is compared with, and the model
    // may let go of its own citation in the meantime.
    pf::Ref<VXExternalCitation> citation(pf::as<VXExternalCitation>(documentModel_->inlineAtLocation(location).get()));
    if (!citation)
        return;
    VXCitationEditPanel panel(citation.get(), VXLocalReferenceLibraryManager::libraryPathFromSettings());
    pf::Ref<VXExternalCitation> edited = panel.runForWindow(documentView_ ? documentView_->window() : nullptr);
    // No result or an equal one changes nothing. The model is tested as well, since the document
    // may have gone while the panel ran.
    if (!edited || !documentModel_ || edited->isDeeplyEqualIgnoreStyleIDs(citation.get(), false))
        return;
    // The text may have changed while the panel was open: only the same
    // citation, still at its place, is replaced.
    auto* there = pf::as<VXExternalCitation>(documentModel_->inlineAtLocation(location).get());
    // The place may now hold nothing, another kind of inline or a different citation. Writing the
    // edit there would overwrite something the person did not open.
    if (!there || there->identification() != citation->identification()) {
        VXInterfaceServices::shared().beep();
        return;
    }
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXUndoManager* undo = documentModel_->undoManager();
    if (undo)
        undo->closeAllOpenGroups();
    documentModel_->replaceCitationAtLocationWithCitation(location, edited.get());
    if (undo)
        undo->closeAllOpenGroups();
}

bool VXDocumentAspect::validateEditBibliographyStyle() { return documentModel_ && editingEnabled(); }

bool VXDocumentAspect::performEditBibliographyStyle()
{
    if (!validateEditBibliographyStyle()) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    if (documentView_)
        documentView_->flushKeyBuffer();
    // The document keeps the style as its formatting reads it; none is APA.
    QString current = documentModel_->bibFormatName().trimmed().toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    // The name is brought into the form the dialog compares: " Author Date " becomes
    // "author-date", and an empty name becomes "apa".
    if (current.isEmpty())
        current = QStringLiteral("apa");
    VXBibliographyStyleDialog dialog(VXBibliographyStyleDialog::stylesInFolder(VXCSLStylesFolder()), current);
    const std::optional<QString> chosen = dialog.runForWindow(documentView_ ? documentView_->window() : nullptr);
    // Compared with the normalised name, so choosing the style already in force writes nothing. A
    // document without a style name therefore stays without one when "apa" is chosen.
    if (!chosen || !documentModel_ || *chosen == current)
        return false;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXUndoManager* undo = documentModel_->undoManager();
    if (undo)
        undo->closeAllOpenGroups();
    documentModel_->setBibFormatName(*chosen);
    if (undo)
        undo->closeAllOpenGroups();
    return true;
}
