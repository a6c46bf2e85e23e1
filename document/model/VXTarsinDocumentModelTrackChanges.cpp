// The document's side of tracked changes: the tracking mode, the display
// mode with its undo, the change authors, the annotations of any text range,
// and accepting or rejecting revisions. The text-level work (packing hidden
// changes, settling revisions, collecting annotations) is the revisions
// library's; this file decides which text it runs on, installs the result
// with undo, and moves the panes' selections out of text about to vanish.

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"


#include "structure-operations/revisions/VXAnnotationCollection.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXChangeAuthorList.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/ranges/VXDocumentTextRangeAccess.h"
#include "foundation/containers/VXExceptionNames.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXHyperlink.h"
#include "foundation/logging/VXLog.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "document/flow/VXPlannedPage.h"
#include "structure-operations/revisions/VXRevisionAcceptance.h"
#include "structure-operations/revisions/VXRevisionMarks.h"
#include "structures/noteediting/VXStreamChangeSession.h"
#include "text/editing/VXString.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "structure-operations/revisions/VXStringRevisions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "structure-operations/revisions/VXTrackChangesDisplayAdjustment.h"
#include "structure-operations/revisions/VXTrackedChangeQueries.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include "pf/Error.h"
#include "pf/Exception.h"

namespace {

// Every kind of paragraph break may stand in the main text.
constexpr uint16_t kTrackChangesMainTextBreaks = 7;
// Used in place of the owner's default author name while the diagnostic
// switch is on, so that a second author can be tried on one machine.
const QString kTrackChangesFakeUserName = QStringLiteral("Bobo");

using TrackChangesLocations = std::vector<pf::Ref<VXAnnotationLocation>>;

bool isRevisionLocation(const VXAnnotationLocation* location)
{
    return location && location->locationType() == VXAnnotationLocationTypeRevision;
}

// The found locations moved to `place` with their own fine range.
TrackChangesLocations relocatedToFineRanges(const TrackChangesLocations& found, const VXDocumentTextRange* place,
                                            bool keepLocation)
{
    TrackChangesLocations out;
    out.reserve(found.size());
    for (const auto& location : found) {
        pf::Range fine = location->documentTextRange()->fineRange();
        out.push_back(location->annotationLocationWithNewLocation(
            keepLocation ? place->locationBySettingFineRange(fine) : place->documentTextRangeBySettingFineRange(fine)));
    }
    return out;
}

// Whether `outer` holds all of `inner`, both in one text.
bool trackChangesRangeHolds(const VXDocumentTextRange* outer, const VXDocumentTextRange* inner)
{
    if (!outer->fitsWithDocumentTextRange(inner))
        return false;
    const pf::Range o = outer->fineRange();
    const pf::Range i = inner->fineRange();
    return i.location >= o.location && i.location + i.length <= o.location + o.length;
}

// The same revision found again after settling it: the text part could not
// settle it.
bool sameRevision(const VXAnnotationLocation* a, const VXAnnotationLocation* b)
{
    return a->revisionType() == b->revisionType() &&
           a->documentTextRange()->isEqualToDocumentTextRange(b->documentTextRange());
}

} // namespace

// ---- modes ----

void VXTarsinDocumentModel::setTrackChangesMode(int32_t mode)
{
    if (mode == trackChangesMode_)
        return;
    const int32_t old = trackChangesMode_;
    undoManager_->willChange()->registerUndoWithTarget(this, [this, old] { setTrackChangesMode(old); });
    trackChangesMode_ = mode;
    const bool hidePane = mode == kTrackChangesOff || (mode == kTrackChangesOn && old == kTrackChangesOff);
    if (hidePane && annotationsPaneVisible_ && !textModel_->hasAnnotations()) {
        annotationsPaneVisible_ = false;
        tellOwner(kDMC_AnnotationPaneVisibilityChanged);
    }
    tellOwner(kDMC_TrackChangesModeChanged);
}

void VXTarsinDocumentModel::setTrackChangesDisplayModeMakeUndoable(const VXTrackChangesDisplayMode* mode,
                                                                   bool makeUndoable)
{
    if (mode == trackChangesDisplayMode_.get())
        return;
    if (owner_)
        owner_->willMakeChangeForDocumentModel(kDMC_TrackChangesModeChanged, this);
    if (!mode || mode->value() != 1)
        ensureSelectionForTrackChangesOperation(!mode || mode->value() == 0);
    if (makeUndoable)
        ensureSnapshot();
    const VXTrackChangesDisplayMode* current = trackChangesDisplayMode_.get();
    wrapAtomicChangesBlock([&](VXAtomicElementLengthChangeNotificationClient* client) {
        pf::Ref<pf::AttributedString> adjusted;
        if (current && mode &&
            (current->shouldHideDeletions() != mode->shouldHideDeletions() ||
             current->shouldHideInsertions() != mode->shouldHideInsertions())) {
            pf::MutableAttributedString* text = mainTextString();
            pf::Ref<pf::AttributedString> result =
                attributedStringByAdjustingToTrackChangesDisplayModeLengthNotificationClientBaseTextLocationPossibleBreakCharactersDocumentPartAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxes(
                    VXTrackChangesDisplayAdjusting{.text = text,
                                                   .mode = mode,
                                                   .client = client,
                                                   .possibleBreakCharacters = kTrackChangesMainTextBreaks,
                                                   .documentPart = VXDocumentPart::mainColumnPart().get(),
                                                   .configuration = textModel_->autotitleConfiguration()});
            if (result.get() != text)
                adjusted = result;
        }
        _setTrackChangesDisplayModeMakeUndoable(mode, makeUndoable);
        if (adjusted) {
            if (makeUndoable)
                mainTextWrapper()->setStringWithUndo(adjusted.get());
            else
                mainTextWrapper()->setStringWithoutUndo(adjusted.get());
        }
        // The refresh takes redundant overrides out of the live text in
        // place; an undoable change puts the text as it was under the undo
        // step, so that undoing gives back the very runs it had.
        const pf::Ref<pf::AttributedString> unrefreshed = makeUndoable ? mainTextString()->mutableCopy() : nullptr;
        textModel_->refreshDocumentRendering();
        if (unrefreshed && !unrefreshed->isEqualToAttributedString(mainTextString()))
            undoManager_->willChange()->registerUndoWithTarget(
                this, [this, unrefreshed] { mainTextWrapper()->setStringWithUndo(unrefreshed.get()); });
    });
}

void VXTarsinDocumentModel::_setTrackChangesDisplayModeMakeUndoable(const VXTrackChangesDisplayMode* mode,
                                                                    bool makeUndoable)
{
    if (makeUndoable) {
        pf::Ref<VXTrackChangesDisplayMode> old = trackChangesDisplayMode_;
        undoManager_->willChange()->registerUndoWithTarget(
            this, [this, old] { _setTrackChangesDisplayModeMakeUndoable(old.get(), true); });
    }
    trackChangesDisplayMode_ = const_cast<VXTrackChangesDisplayMode*>(mode);
    tellOwner(kDMC_TrackChangesDisplayMode);
}

bool VXTarsinDocumentModel::ensureEditableTrackChangesMode()
{
    if (trackChangesMode_ == kTrackChangesOff)
        return true;
    if (trackChangesDisplayMode_ && trackChangesDisplayMode_->value() != 0)
        return true;
    setTrackChangesDisplayMode(VXTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
    return false;
}

void VXTarsinDocumentModel::ensureSnapshot()
{
    undoManager_->willChange();
}

// ---- authors ----

VXChangeAuthor* VXTarsinDocumentModel::currentChangeAuthor()
{
    if (currentChangeAuthor_)
        return currentChangeAuthor_;
    const QString name = fakeUserOn_ ? kTrackChangesFakeUserName
                                     : (owner_ ? owner_->defaultAuthorNameForDocumentModel(this) : QString());
    pf::MutableArray* authors = changeAuthorsList_->authorsList();
    for (uint64_t index = 0; index < authors->count(); ++index) {
        auto* author = pf::as<VXChangeAuthor>(authors->objectAtIndex(index));
        if (author && author->name() == name)
            return currentChangeAuthor_ = author;
    }
    std::vector<bool> markupVisibleBefore;
    for (uint64_t index = 0; index < authors->count(); ++index) {
        auto* author = pf::as<VXChangeAuthor>(authors->objectAtIndex(index));
        markupVisibleBefore.push_back(author && author->markupVisible());
    }
    VXAuthorColor* color = owner_ ? owner_->defaultAuthorColorForDocumentModel(this) : nullptr;
    const pf::Ref<VXChangeAuthor> made(changeAuthorsList_->addAuthorWithNameColor(name, color));
    authors->removeObjectIdenticalTo(made.get());
    _setAuthorListedMarkupVisibleBeforeMakeUndoable(made, true, markupVisibleBefore);
    return currentChangeAuthor_;
}

void VXTarsinDocumentModel::_setAuthorListedMarkupVisibleBeforeMakeUndoable(const pf::Ref<VXChangeAuthor>& author,
                                                                         bool listed,
                                                                         const std::vector<bool>& markupVisibleBefore)
{
    if (undoManager_)
        undoManager_->willChange()->registerUndoWithTarget(this, [this, author, listed, markupVisibleBefore] {
            _setAuthorListedMarkupVisibleBeforeMakeUndoable(author, !listed, markupVisibleBefore);
        });
    pf::MutableArray* authors = changeAuthorsList_->authorsList();
    if (listed) {
        authors->addObject(pf::Ref<pf::Object>(author));
        for (uint64_t index = 0; index < authors->count(); ++index)
            if (auto* member = pf::as<VXChangeAuthor>(authors->objectAtIndex(index)))
                member->setMarkupVisible(true);
        currentChangeAuthor_ = author.get();
    } else {
        authors->removeObjectIdenticalTo(author.get());
        for (uint64_t index = 0; index < authors->count() && index < markupVisibleBefore.size(); ++index)
            if (auto* member = pf::as<VXChangeAuthor>(authors->objectAtIndex(index)))
                member->setMarkupVisible(markupVisibleBefore[index]);
        if (currentChangeAuthor_ == author.get())
            currentChangeAuthor_ = nullptr;
    }
    tellOwner(kDMC_AuthorListChanged);
}

VXChangeAuthor* VXTarsinDocumentModel::changeAuthor()
{
    return trackChangesMode_ == kTrackChangesOn ? currentChangeAuthor() : nullptr;
}

VXChangeAuthor* VXTarsinDocumentModel::changeAuthorForID(uint64_t authorID) const
{
    return changeAuthorsList_->changeAuthorWithID(authorID);
}

pf::MutableArray* VXTarsinDocumentModel::changeAuthorsListEnsure(bool ensure)
{
    if (ensure)
        changeAuthor();
    return changeAuthorsList_->authorsList();
}

pf::MutableArray* VXTarsinDocumentModel::trackChangesAuthorTable() const
{
    return trackChangesMode_ == kTrackChangesOff ? nullptr : changeAuthorsList_->authorsList();
}

VXChangeAuthor* VXTarsinDocumentModel::visibleChangeAuthor() const
{
    VXChangeAuthor* visible = nullptr;
    pf::MutableArray* authors = changeAuthorsList_->authorsList();
    for (uint64_t index = 0; index < authors->count(); ++index) {
        auto* author = pf::as<VXChangeAuthor>(authors->objectAtIndex(index));
        if (!author || !author->markupVisible())
            continue;
        if (visible)
            return nullptr;
        visible = author;
    }
    return visible;
}

void VXTarsinDocumentModel::setMarkupVisibleForAuthor(const VXChangeAuthor* author)
{
    changeAuthorsList_->setMarkupVisibleForAuthor(author);
    tellOwner(kDMC_AuthorMarkupOptionsChanged);
}

void VXTarsinDocumentModel::forceAdjustToNewAuthorNameOrColorDefault()
{
    if (!currentChangeAuthor_ || !owner_)
        return;
    currentChangeAuthor_->setName(owner_->defaultAuthorNameForDocumentModel(this));
    currentChangeAuthor_->setColor(owner_->defaultAuthorColorForDocumentModel(this));
    tellOwner(kDMC_AuthorMarkupOptionsChanged);
}

VXAuthorColor* VXTarsinDocumentModel::authorColorForChangeAuthorID(uint64_t authorID) const
{
    // Only the modes with markup colour the changes.
    if (!trackChangesDisplayMode_ || (trackChangesDisplayMode_->value() != 1 && trackChangesDisplayMode_->value() != 3))
        return nullptr;
    VXChangeAuthor* author = changeAuthorForID(authorID);
    return author && author->markupVisible() ? author->color() : nullptr;
}

// ---- revisions and comments ----

bool VXTarsinDocumentModel::containsTrackedChanges() const
{
    return containsTrackedChangesDigInFloatingTextBoxes(mainTextString(), true, true);
}

std::vector<pf::Ref<VXAnnotationLocation>>
VXTarsinDocumentModel::collectAnnotationLocationsForDocumentTextRange(const VXDocumentTextRange* range)
{
    if (!range)
        return {};
    pf::Ref<VXDocumentTextRange> place(const_cast<VXDocumentTextRange*>(range));
    VXDocumentPart* part = place->documentPart();
    pf::Ref<pf::Object> inlineObject;
    if (part && part->type() == kDP_FloatingElement && place->inlineType() == kILT_None) {
        VXFloatingElement* element = floatingElementAtDocumentTextRange(mainTextString(), place.get());
        if (!element || !pf::as<VXTextBox>(element->graphicObject()))
            return {};
        inlineObject = pf::Ref<pf::Object>(element->graphicObject());
        place = place->locationByMakingInline(kILT_TextBox);
    } else if (place->inlineType() == kILT_InlineElement || place->inlineType() == kILT_WrappableInline) {
        inlineObject = inlineAtLocation(place.get());
        if (!pf::as<VXTextBox>(inlineObject.get()))
            return {};
        place = place->locationBySteppingOutOfInline()->locationByMakingInline(kILT_TextBox)->locationBySettingFineRange(
            place->fineRange());
    }
    // A header or footer is listed on the first page that shows it; which
    // page that is, only the laid-out page knows.
    if (part && part->isHooterType()) {
        const pf::Array* pages = plannedPages();
        auto* page = pages && part->pageIndex() < pages->count()
                         ? pf::as<VXPlannedPage>(pages->objectAtIndex(part->pageIndex()))
                         : nullptr;
        if (!page || !page->isFirstPageShowingHooter(part->type() == kDP_Header))
            return {};
    }
    if (place->isTableLocation() && (place->inTableCell() || place->inlineType() == kILT_Table ||
                                     place->inlineType() == kILT_TableObject)) {
        if (place->inlineType() == kILT_TableObject)
            return collectAnnotationLocationsForDocumentTextRange(rangeOfTableAtLocation(place.get()).get());
        if (place->inlineType() == kILT_Table)
            return collectAnnotationLocationsInTableCells(place.get());
        if (place->inlineType() == kILT_None) {
            auto* rowGroup = pf::as<VXNewTableRowGroup>(tableRowGroupAtLocation(place.get()).get());
            if (!rowGroup || place->cellIndex() >= rowGroup->cellCount())
                return {};
            VXNewTableCell* cell = rowGroup->renderedCellAtIndex(place->cellIndex());
            pf::Range fine = place->fineRange();
            auto found = collectAnnotationLocationsInRangeDocumentPartAutotitleConfiguration(
                cell->contents(), fine, part, textModel_->autotitleConfiguration());
            return relocatedToFineRanges(found, place.get(), true);
        }
    }
    if (place->inlineType() != kILT_None) {
        if (!inlineObject)
            inlineObject = inlineAtLocation(place.get());
        pf::Ref<pf::AttributedString> shown;
        switch (place->inlineType()) {
        case kILT_Autotitle:
            if (auto* autotitle = pf::as<VXAutotitle>(inlineObject.get()))
                shown = autotitle->attributedTitle();
            break;
        case kILT_Citation:
            if (auto* citation = pf::as<VXExternalCitation>(inlineObject.get()))
                shown = citation->renderedString();
            break;
        case kILT_Hyperlink:
            if (auto* link = pf::as<VXHyperlink>(inlineObject.get()))
                shown = link->renderedString();
            break;
        case kILT_TextBox:
            if (auto* box = pf::as<VXTextBox>(inlineObject.get()))
                shown = pf::Ref<pf::AttributedString>(box->text());
            break;
        default: break;
        }
        if (!shown)
            return {};
        auto found = collectAnnotationLocationsInRangeDocumentPartAutotitleConfiguration(
            shown.get(), pf::makeRange(0, shown->length()), part, nullptr);
        return relocatedToFineRanges(found, place.get(), false);
    }
    pf::Ref<pf::AttributedString> text = stringForDocumentPart(part);
    if (!text)
        return {};
    VXTextLocationRange plain = place->range();
    return collectAnnotationLocationsInRangeDocumentPartAutotitleConfiguration(
        text.get(), pf::makeRange(VXTextLocationGetFineOffset(plain.location), plain.length), part,
        textModel_->autotitleConfiguration());
}

// A rectangle of cells needs the table's grid, which the table editing
// layer gives; until it exists the cells of the row group in the range's
// index span are scanned in index order.
std::vector<pf::Ref<VXAnnotationLocation>>
VXTarsinDocumentModel::collectAnnotationLocationsInTableCells(const VXDocumentTextRange* range)
{
    auto* rowGroup = pf::as<VXNewTableRowGroup>(tableRowGroupAtLocation(range).get());
    if (!rowGroup)
        return {};
    TrackChangesLocations all;
    const uint64_t first = range->cellIndex();
    const uint64_t end = std::min<uint64_t>(rowGroup->cellCount(), first + std::max<uint64_t>(range->length(), 1));
    for (uint64_t index = first; index < end; ++index) {
        VXNewTableCell* cell = rowGroup->renderedCellAtIndex(index);
        auto found = collectAnnotationLocationsInRangeDocumentPartAutotitleConfiguration(
            cell->contents(), pf::makeRange(0, cell->contents()->length()), VXDocumentPart::mainColumnPart().get(),
            textModel_->autotitleConfiguration());
        pf::Ref<VXDocumentTextRange> cellPlace =
            range->locationByMakingTableCellWithIndex(index)->locationBySettingFineRange(pf::makeRange(0, 0));
        for (auto& location : relocatedToFineRanges(found, cellPlace.get(), true))
            all.push_back(location);
    }
    return all;
}

bool VXTarsinDocumentModel::hasRevisionsInRange(const VXDocumentTextRange* range)
{
    for (const auto& location : collectAnnotationLocationsForDocumentTextRange(range))
        if (isRevisionLocation(location.get()))
            return true;
    return false;
}

void VXTarsinDocumentModel::acceptOrRejectRevisionsInRange(bool accept, const VXDocumentTextRange* range)
{
    // Every step changes the text, so the locations are collected afresh.
    pf::Ref<VXAnnotationLocation> previous;
    for (;;) {
        pf::Ref<VXAnnotationLocation> revision;
        for (const auto& location : collectAnnotationLocationsForDocumentTextRange(range))
            if (isRevisionLocation(location.get())) {
                revision = location;
                break;
            }
        // A revision the text part could not settle would be found again
        // for ever; stop rather than loop.
        if (!revision || (previous && sameRevision(previous.get(), revision.get())))
            return;
        if (accept)
            acceptAnnotationLocation(revision.get());
        else
            rejectAnnotationLocation(revision.get());
        previous = revision;
    }
}

void VXTarsinDocumentModel::acceptAnnotationLocation(const VXAnnotationLocation* location)
{
    ensureSelectionForAcceptRejectOfAnnotationAtLocationReject(location, false);
    if (isRevisionLocation(location))
        acceptOrRejectRevisionAnnotationLocation(location, true);
}

void VXTarsinDocumentModel::rejectAnnotationLocation(const VXAnnotationLocation* location)
{
    ensureSelectionForAcceptRejectOfAnnotationAtLocationReject(location, true);
    if (!location)
        return;
    if (isRevisionLocation(location)) {
        acceptOrRejectRevisionAnnotationLocation(location, false);
    } else if (location->locationType() == VXAnnotationLocationTypeComment) {
        wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
            VXDocumentTextRange* range = location->documentTextRange();
            pf::Ref<VXString> wrapper = textWrapperForDocumentPartUnsafeTemp(range->documentPart(), true);
            if (wrapper)
                deleteAnnotationWithIDAtTextLocationRange(wrapper.get(), location->annotationUniqueID(), range->range());
        });
    }
}

void VXTarsinDocumentModel::acceptOrRejectRevisionAnnotationLocation(const VXAnnotationLocation* location, bool accept)
{
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        pf::Ref<VXDocumentTextRange> range(location->documentTextRange());
        pf::Ref<VXString> wrapper = textWrapperForDocumentPartUnsafeTemp(range->documentPart(), true);
        if (!wrapper)
            return;
        // An empty revision location names the one character at its start.
        if (range->length() == 0)
            range = range->locationBySettingRangeLength(1);
        if (range->documentPart() && range->documentPart()->type() == kDP_FloatingElement &&
            range->inlineType() == kILT_TextBox)
            range = range->locationBySteppingOutOfInline()->locationBySettingFineRange(range->fineRange());
        acceptOrRejectRevisionAtDocumentTextRangeRevisionTypeAcceptAutotitleConfigurationLengthChangeClientStyleSet(
            wrapper.get(), range.get(), location->revisionType(), accept, textModel_->autotitleConfiguration(), client,
            textModel_->styleSet());
    });
}

void VXTarsinDocumentModel::exitTrackChangesByAcceptingOrRejectingAllRevisions(bool accept)
{
    // Rejecting removes the insertions, accepting the deletions.
    ensureSelectionForTrackChangesOperation(!accept);
    ensureSnapshot();
    wrapAtomicChangesBlock([&](VXAtomicElementLengthChangeNotificationClient* client) {
        pf::MutableAttributedString* text = mainTextString();
        pf::Ref<VXDocumentTextRange> base = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(0), 0));
        pf::Ref<pf::AttributedString> settled =
            attributedStringByAcceptingOrRejectingAllRevisionsPossibleBreakCharactersBaseDocumentTextRangeLengthNotificationClientStyleSetAutotitleConfigurationDigInAutotitlesDigInHootersDigInFloatingTextBoxesDigInInlines(
                VXRevisionSettling{.text = text,
                                   .accept = accept,
                                   .possibleBreakCharacters = kTrackChangesMainTextBreaks,
                                   .baseRange = base.get(),
                                   .client = client,
                                   .styleSet = textModel_->styleSet(),
                                   .configuration = textModel_->autotitleConfiguration()});
        if (settled.get() != text)
            mainTextWrapper()->setStringWithUndo(settled.get());
    });
    _setTrackChangesDisplayModeMakeUndoable(nullptr, true);
    setTrackChangesMode(kTrackChangesOff);
}

// ---- selections ----

void VXTarsinDocumentModel::ensureSelectionForTrackChangesOperation(bool exitInsertions)
{
    if (!owner_)
        return;
    pf::MutableAttributedString* text = mainTextString();
    owner_->transformSelectionForDocumentModel(
        [text, exitInsertions](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
            pf::Ref<VXDocumentTextRange> converted = convertLocationByExitingInsertions(text, selection, exitInsertions);
            if (!converted || converted->isEqualToDocumentTextRange(selection))
                return nullptr;
            return converted;
        },
        this);
}

void VXTarsinDocumentModel::ensureSelectionForRemovalOfRange(const VXDocumentTextRange* range)
{
    if (!owner_ || !range)
        return;
    pf::Ref<VXDocumentTextRange> removed(const_cast<VXDocumentTextRange*>(range));
    pf::Ref<VXDocumentTextRange> emptyStart = removed->startLocation();
    pf::MutableAttributedString* mainText = mainTextString();
    const bool removedFromMainText = removed->documentPart() && removed->documentPart()->type() == kDP_MainColumn;
    owner_->transformSelectionForDocumentModel(
        [=](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
            VXDocumentPart* part = selection->documentPart();
            if (removedFromMainText && part) {
                pf::Ref<VXDocumentTextRange> inMain =
                    emptyStart->locationBySettingDocumentPart(VXDocumentPart::mainColumnPart());
                if (part->type() == kDP_Note) {
                    VXTextLocation anchor = findNoteTextLocationWithDocumentPart(mainText, part);
                    auto anchorRange = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                        VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(anchor, 1));
                    if (trackChangesRangeHolds(removed.get(), anchorRange.get()))
                        return inMain;
                } else if (part->isHooterType() && part->pageRangeStart() > 0) {
                    auto before = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                        VXDocumentPart::mainColumnPart(),
                        VXTextLocationRangeMake(VXTextLocationMakePlain(part->pageRangeStart() - 1), 0));
                    if (trackChangesRangeHolds(removed.get(), before.get()))
                        return inMain;
                }
            }
            if (trackChangesRangeHolds(removed.get(), selection))
                return emptyStart;
            return nullptr;
        },
        this);
}

void VXTarsinDocumentModel::ensureSelectionForAcceptRejectOfAnnotationAtLocationReject(
    const VXAnnotationLocation* location, bool reject)
{
    if (!location || !owner_)
        return;
    if (isRevisionLocation(location)) {
        VXDocumentTextRange* range = location->documentTextRange();
        const bool textGoes = (reject && location->revisionType() == 0) || (!reject && location->revisionType() == 1);
        if (range && range->length() > 0 && textGoes)
            ensureSelectionForRemovalOfRange(range);
        return;
    }
    if (location->locationType() != VXAnnotationLocationTypeComment || !reject)
        return;
    const uint64_t annotationID = location->annotationUniqueID();
    owner_->transformSelectionForDocumentModel(
        [annotationID](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
            if (selection->inlineType() == kILT_Annotation && selection->annotationID() == annotationID)
                return selection->locationBySteppingOutOfInline();
            return nullptr;
        },
        this);
}

void VXTarsinDocumentModel::ensureSelectionForAutotitleStreamChangeApplication(const pf::Dictionary* changes)
{
    if (!owner_ || !changes)
        return;
    owner_->transformSelectionForDocumentModel(
        [this, changes](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
            if (selection->inlineType() != kILT_Autotitle)
                return nullptr;
            auto* autotitle = pf::as<VXAutotitle>(inlineAtLocation(selection).get());
            auto* change = autotitle ? pf::as<VXAutotitleStreamChangeDescription>(
                                           changes->objectForKey(autotitle->streamIdentification()))
                                     : nullptr;
            if (!change || change->type() != VXAutotitleStreamChangeDescription::Delete)
                return nullptr;
            return selection->locationBySteppingOutOfInline();
        },
        this);
}

void VXTarsinDocumentModel::ensureSelectionForNoteOperation(const VXStreamChangeSession* session)
{
    if (!owner_ || !session)
        return;
    pf::Ref<pf::Array> deleted = session->getActualDeletedStreams();
    if (!deleted || deleted->count() == 0)
        return;
    pf::MutableAttributedString* mainText = mainTextString();
    owner_->transformSelectionForDocumentModel(
        [mainText, deleted](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
            VXDocumentPart* part = selection->documentPart();
            if (!part || part->type() != kDP_Note)
                return nullptr;
            const VXTextLocation anchor = findNoteTextLocationWithDocumentPart(mainText, part);
            if (VXTextLocationRootOffset(anchor) == pf::NotFound) {
                VXLog_imp(1, "%s: trouble finding note location for note symbol", "ensureSelectionForNoteOperation");
                return VXDocumentTextRange::zeroRange();
            }
            auto anchorRange = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(anchor, 1));
            pf::Ref<pf::Dictionary> attributes = attributesAtDocumentTextRange(mainText, anchorRange.get());
            auto* note = attributes ? pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey)) : nullptr;
            pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
            if (!stream)
                return nullptr;
            for (uint64_t index = 0; index < deleted->count(); ++index)
                if (deleted->objectAtIndex(index) == stream.get())
                    return anchorRange->locationBySettingRangeLength(0);
            return nullptr;
        },
        this);
}

void VXTarsinDocumentModel::ensureSelectionForCitationOperation()
{
    if (!owner_)
        return;
    owner_->transformSelectionForDocumentModel(
        [](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
            return selection->inlineType() == kILT_Citation ? selection->locationBySteppingOutOfInline() : nullptr;
        },
        this);
}

void VXTarsinDocumentModel::ensureSelectionForReplaceAll()
{
    if (!owner_)
        return;
    const pf::Array* pages = plannedPages();
    owner_->transformSelectionForDocumentModel(
        [pages](VXDocumentTextRange* selection) -> pf::Ref<VXDocumentTextRange> {
            const VXDocumentPart* part = selection->documentPart();
            if (!part->isHooterType())
                return nullptr;
            // The page starts where the page before it ended.
            uint64_t start = 0;
            const uint64_t pageIndex = part->pageIndex();
            if (pageIndex > 0 && pages && pageIndex - 1 < pages->count()) {
                if (auto* previous = pf::as<VXPlannedPage>(pages->objectAtIndex(pageIndex - 1)))
                    start = previous->logicalOffset() + previous->logicalLength();
            }
            return VXDocumentTextRange::plainLocation(start);
        },
        this);
}

std::vector<pf::Ref<VXRevisionMarkRange>>
VXTarsinDocumentModel::revisionMarksRangesForDocumentTextRange(const VXDocumentTextRange* range)
{
    if (!range->isPlain())
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            QStringLiteral("revisionMarksRangesForDocumentTextRange not plain locaiton"));
    pf::Ref<pf::AttributedString> text = stringForDocumentPart(range->documentPart());
    if (!text)
        return {};
    return collectRevisionMarkRangesInRangeAutotitleConfiguration(text.get(), range->fineRange(),
                                                                  textModel_->autotitleConfiguration());
}
