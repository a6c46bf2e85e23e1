// The document model's note-stream changes and bibliography settings: the
// styles and streams of notes as the note settings changed them, the
// bibliography choices (each undoable, since they decide what the next scan
// inserts), the application and removal of a reference manager's scan, and
// the conversion of delimited text into citations.

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/undo/VXUndoManager.h"

#include "structures/citations/VXBibliographyConfiguration.h"
#include "attributes/styles/set/VXBibliographySetup.h"
#include "structure-operations/conversions/VXBibliographyStyling.h"
#include "document/maps/VXCitationMap.h"
#include "document/model/VXCitationScanData.h"
#include "text/editing/VXString.h"
#include "text/parts/VXDocumentPart.h"
#include "structure-operations/maintenance/VXNoteStreamTextChanges.h"
#include "structures/noteediting/VXStreamChangeSession.h"
#include "structure-operations/editing/VXStringBibliography.h"
#include "structure-operations/editing/VXTextToCitations.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "document/setup/VXTarsinDocumentSetup.h"
#include "structures/textmodel/VXEditableTextModel.h"

#include "pf/Null.h"
#include "pf/Set.h"

#include <algorithm>

// ---- note streams ----

void VXTarsinDocumentModel::synchronizeNoteTextStyles(const VXStreamChangeSession* session)
{
    // The session's styles are applied to a copy, and the finished text then replaces the whole
    // main text in one step through setStringWithUndo. The text on screen is not touched while the
    // session is being worked through.
    pf::Ref<pf::MutableAttributedString> restyled = mainTextString()->mutableCopy();
    applyNoteStreamChangeSession(restyled.get(), session);
    mainTextWrapper()->setStringWithUndo(restyled.get());
}

void VXTarsinDocumentModel::applyNoteStreamChangesNeedToReplaceReplacmentStream(const VXStreamChangeSession* session,
                                                                                bool needToReplace,
                                                                                VXNoteStream* replacementStream)
{
    // Panes in notes of the deleted streams go to the notes' anchors first.
    ensureSelectionForNoteOperation(session);
    // The block is handed the client that must hear of changed lengths. The move of the notes
    // passes it on, so stored text locations can follow when notes go to another stream.
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        // The notes move before the styles are synchronised, so that they
        // take their new stream's note-text styles too.
        if (needToReplace) {
            // The session gives its deleted streams as an array, while the replacement takes a
            // set. Without needToReplace this step is skipped, and only the styles and the model's
            // streams change.
            pf::Ref<pf::Array> deleted = session->getActualDeletedStreams();
            replaceNoteStreamsFromWithStreamLengthChangeClient(mainTextWrapper(), pf::Set::withArray(deleted.get()).get(),
                                                               replacementStream, client);
        }
        synchronizeNoteTextStyles(session);
        // The text model takes the session's changes last. Until then, the move of the notes and
        // the restyling work with a model that has not yet been given the new streams.
        textModel_->applyStreamChangesFromSession(session);
    });
}

bool VXTarsinDocumentModel::hasNotesOfStreams(const pf::Array* streams) const
{
    return textModel_->hasNotesOfStreams(streams);
}

// ---- bibliography settings ----

void VXTarsinDocumentModel::registerBibliographySettingUndo(std::function<void()> undo)
{
    // The undo closures handed in here call the public setter again, and that setter registers the
    // opposite change in its turn. This is how a redo comes about without code of its own.
    undoManager_->willChange()->registerUndoWithTarget(this, std::move(undo));
}

void VXTarsinDocumentModel::setBibFormatName(const QString& name)
{
    // The old name is copied into the closure before the field is overwritten. Going from "A" to
    // "B" registers a call with "A"; undoing it registers a call with "B". Registering after the
    // assignment would record the new name and undo nothing.
    registerBibliographySettingUndo([this, old = bib_formatName_] { setBibFormatName(old); });
    bib_formatName_ = name;
}

void VXTarsinDocumentModel::setBibShouldGenerteBibliography(bool on)
{
    // There is no test for an unchanged value here, nor in the multibib and numbered setters
    // below: setting true over true still registers an undo step. A caller that wants no empty
    // step has to compare first.
    registerBibliographySettingUndo(
        [this, old = bib_shouldGenerteBibliography_] { setBibShouldGenerteBibliography(old); });
    bib_shouldGenerteBibliography_ = on;
}

void VXTarsinDocumentModel::setBibMultibibOn(bool on)
{
    registerBibliographySettingUndo([this, old = bib_multibibOn_] { setBibMultibibOn(old); });
    bib_multibibOn_ = on;
}

void VXTarsinDocumentModel::setBibMultibibContinuous(bool on)
{
    registerBibliographySettingUndo([this, old = bib_multibibContinuous_] { setBibMultibibContinuous(old); });
    bib_multibibContinuous_ = on;
}

void VXTarsinDocumentModel::setBibMultibibAddMasterBib(bool on)
{
    registerBibliographySettingUndo([this, old = bib_multibibAddMasterBib_] { setBibMultibibAddMasterBib(old); });
    bib_multibibAddMasterBib_ = on;
}

void VXTarsinDocumentModel::setBibFormatIsNumbered(bool on)
{
    registerBibliographySettingUndo([this, old = bib_formatIsNumbered_] { setBibFormatIsNumbered(old); });
    bib_formatIsNumbered_ = on;
}

void VXTarsinDocumentModel::setLiveBibliographyOn(bool on)
{
    // An unchanged value leaves no undo step. Switching live bibliography on here sets the flag
    // only; starting a scan is left to forceLiveBibliographyRescan.
    if (bib_liveBibliographyOn_ == on)
        return;
    registerBibliographySettingUndo([this, old = bib_liveBibliographyOn_] { setLiveBibliographyOn(old); });
    bib_liveBibliographyOn_ = on;
}

void VXTarsinDocumentModel::setCitationsKeptTemporary(bool kept)
{
    // As with the live setting, an equal value returns before anything is registered, so repeated
    // calls do not fill the undo stack.
    if (citationsKeptTemporary_ == kept)
        return;
    registerBibliographySettingUndo([this, old = citationsKeptTemporary_] { setCitationsKeptTemporary(old); });
    citationsKeptTemporary_ = kept;
}

void VXTarsinDocumentModel::forceLiveBibliographyRescan()
{
    // With live bibliography off, the map is kept and no flow is triggered, so callers may call
    // this after any change of settings without asking first.
    if (!bib_liveBibliographyOn_)
        return;
    // Without a map the next flow scans every citation afresh.
    citationMap_ = nullptr;
    // The map has to be dropped before the flow is triggered, or the flow could still find the old
    // map and take its citations as scanned.
    triggerTextFlow();
}

VXBibliographySetup* VXTarsinDocumentModel::bibliographySetup() const { return textModel_->bibliographySetup(); }

void VXTarsinDocumentModel::setBibliographySetup(pf::Ref<VXBibliographySetup> setup)
{
    // The new setup is in the text model before the rescan is forced, so that the flow it triggers
    // meets the new styles and not the old ones.
    textModel_->setBibliographySetup(setup);
    forceLiveBibliographyRescan();
}

// ---- scans ----

namespace {

// The section's bibliography as text, or none when it has no RTF or the RTF
// gives no text.
pf::Ref<pf::AttributedString> bibliographyTextOfScanSection(const VXCitationScanSection* section,
                                                            const VXBibliographySetup* setup,
                                                            VXParagraphDirection* direction)
{
    // A scan may lack a section, and a section may lack RTF. Both come out as null, which the
    // caller must tell apart from a text: it becomes a placeholder among the subsections and an
    // absent master otherwise.
    if (!section)
        return nullptr;
    const QByteArray rtf = section->bibliographyRTFData();
    if (rtf.isEmpty())
        return nullptr;
    return bibliographyAttributedStringWithRTFDataBibliographySetupParagraphDirectionInhibitStyleMapping(
        rtf, setup, direction, false);
}

} // namespace

void VXTarsinDocumentModel::applyScanWithScanData(const VXCitationScanData* scan, bool applyVerification,
                                                  bool applyFinalCitations, bool applyBibliography,
                                                  bool multiBibliography, bool multiAndMasterBibliography,
                                                  uint8_t bracketCharacter, bool superscript)
{
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* wrapper = mainTextWrapper();
        // Citations and bibliography are changed between one startModification and one
        // endModification, so the wrapper sees them as a single modification. An early return from
        // this block would leave the modification open.
        wrapper->startModification();
        const VXBibliographySetup* setup = textModel_->bibliographySetup();
        const pf::Array* items = scan->allCitationItems();
        // An empty scan must not reach the call below. Passing no items is how bibliographyUnscan
        // sends citations back to their temporary form, so a scan that found nothing would undo
        // earlier results.
        if (items && items->count() && (applyVerification || applyFinalCitations)) {
            // The mappings count only while the setup has them switched on. With no setup, or with
            // mapping off, null is passed and the stored mappings are left unused.
            const pf::Array* mappings =
                setup && setup->citationStyleMappingActive() ? setup->citationStyleMappings() : nullptr;
            // The running index lives here and goes in by pointer, so one count starting at 0
            // serves the whole call, notes and tables included.
            uint64_t citationIndex = 0;
            applyCitationsWithCitationScanItemsApplyVerificationApplyFinalCitationsCitationStyleMappingsBracketCharacterSuperscriptLengthChangeClientDigInNotesDigInTablesDocumentPartTextLocationCurrentCitationIndex(
                VXCitationApplication{.string = wrapper,
                                      .scanItems = items,
                                      .applyVerification = applyVerification,
                                      .applyFinalCitations = applyFinalCitations,
                                      .citationStyleMappings = mappings,
                                      .bracketCharacter = char16_t(bracketCharacter),
                                      .superscript = superscript,
                                      .client = client,
                                      .digInNotes = true,
                                      .digInTables = true,
                                      .part = VXDocumentPart::mainColumnPart().get(),
                                      .currentCitationIndex = &citationIndex});
        }
        if (applyBibliography) {
            VXParagraphDirection* direction = documentSetup_->bindingDirection();
            pf::Ref<pf::MutableArray> subBibliographies;
            // The list stays null when there is one bibliography only, and is an empty array when
            // several are wanted but the scan has no subsections. The two cases remain distinct
            // for the call below.
            if (multiBibliography) {
                subBibliographies = pf::MutableArray::create();
                const pf::Array* sections = scan->bibliographySubsections();
                for (uint64_t i = 0; sections && i < sections->count(); ++i) {
                    // A subsection without text still takes its place as a Null, so that positions
                    // keep matching the scan's. Three subsections of which the second has no RTF
                    // give text, Null, text; leaving it out would put the third text in the second
                    // place.
                    auto text = bibliographyTextOfScanSection(
                        pf::as<VXCitationScanSection>(sections->objectAtIndex(i)), setup, direction);
                    subBibliographies->addObject(text ? pf::Ref<pf::Object>(text) : pf::Ref<pf::Object>(pf::Null::null()));
                }
            }
            pf::Ref<pf::AttributedString> master;
            // The master text is made when multibib is off, whatever the last flag says. With
            // multibib on it is made only if multiAndMasterBibliography is set too; otherwise null
            // is passed for it.
            if (!multiBibliography || multiAndMasterBibliography)
                master = bibliographyTextOfScanSection(scan->masterSection(), setup, direction);
            applyMasterBibliographySubBibliographiesLengthChangeClient(wrapper, master.get(), subBibliographies.get(),
                                                                       client);
        }
        wrapper->endModification();
    });
    // The owner is told after the block has ended, when the modification is closed and the text is
    // complete.
    tellOwner(kDMS_DocumentStringWrapperManipulated);
}

void VXTarsinDocumentModel::bibliographyUnscan()
{
    // Citations change back to their temporary form: panes inside one step out.
    ensureSelectionForCitationOperation();
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* wrapper = mainTextWrapper();
        wrapper->startModification();
        // No items: every citation returns to its temporary form.
        applyCitationsWithCitationScanItemsApplyVerificationApplyFinalCitationsCitationStyleMappingsBracketCharacterSuperscriptLengthChangeClientDigInNotesDigInTablesDocumentPartTextLocationCurrentCitationIndex(
            VXCitationApplication{.string = wrapper,
                                  .client = client,
                                  .digInNotes = true,
                                  .digInTables = true,
                                  .part = VXDocumentPart::mainColumnPart().get()});
        // With neither a master text nor a list of subsections, nothing is left to stand as
        // bibliography. It is the same call that inserts one, so insertion and removal go through
        // one path.
        applyMasterBibliographySubBibliographiesLengthChangeClient(wrapper, nullptr, nullptr, client);
        wrapper->endModification();
    });
    // A newly created configuration takes the place of the one in use, so nothing of the removed
    // scan's configuration carries over to the next.
    setBibliographyConfiguration(VXBibliographyConfiguration::create().get());
}

namespace {

// Two positions match only if both character and attributes match, so a change of attributes alone
// counts as a difference. The pointers are compared first, which settles shared dictionaries
// without a full comparison; if only one side has attributes, the positions differ.
bool sameAt(const pf::AttributedString* a, uint64_t i, const pf::AttributedString* b, uint64_t j)
{
    if (a->characterAtIndex(i) != b->characterAtIndex(j))
        return false;
    const pf::Dictionary* x = a->attributesAtIndex(i, nullptr);
    const pf::Dictionary* y = b->attributesAtIndex(j, nullptr);
    return x == y || (x && y && x->isEqual(y));
}

// The span of `before` that differs from `after` (the same at both ends
// outside it), and the length of its replacement in `after`.
pf::Range changedSpan(const pf::AttributedString* before, const pf::AttributedString* after, uint64_t* replacementLength)
{
    // Matching runs in from both ends, and what lies between is the change. For "ab(c)d" becoming
    // "abXd", shorter is 4, start stops at 2 and end at 1. The result is the range {2, 3} in the
    // old text and a replacement length of 1.
    const uint64_t shorter = std::min(before->length(), after->length());
    uint64_t start = 0;
    while (start < shorter && sameAt(before, start, after, start))
        ++start;
    uint64_t end = 0;
    // The limit of shorter - start keeps the tail from overlapping the head already matched. For
    // "aa" becoming "aaa", start is 2 and end must stay 0, giving an insertion of one character at
    // 2. Without the limit end would reach 2, and the unsigned lengths below would wrap round.
    while (end < shorter - start && sameAt(before, before->length() - 1 - end, after, after->length() - 1 - end))
        ++end;
    *replacementLength = after->length() - start - end;
    return {start, before->length() - start - end};
}

} // namespace

bool VXTarsinDocumentModel::convertTextToCitationsWithDelimiterType(const VXCitationDelimiterType* type)
{
    // The conversion runs on a copy, so a text without matching delimiters returns false with the
    // document, the panes and the undo stack as they were.
    pf::Ref<pf::MutableAttributedString> converted = mainTextString()->mutableCopy();
    if (!convertTextToCitationsWithDelimiterTypeDigInNotesDigInTables(converted.get(), type, true, true))
        return false;
    // Only the span that changed is replaced, as an edit of the text: the
    // panes keep their places outside it, and undo takes it back.
    uint64_t length = 0;
    const pf::Range span = changedSpan(mainTextString(), converted.get(), &length);
    // The conversion may report success and yet leave an identical text. Both lengths are then 0,
    // and returning here avoids an empty edit and a needless notice to the owner.
    if (span.length == 0 && length == 0)
        return false;
    // Panes are moved only once it is certain that there is something to replace, after both early
    // returns.
    ensureSelectionForCitationOperation();
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* wrapper = mainTextWrapper();
        wrapper->startModification();
        // The text before the span is the same in both strings, so span.location is valid in
        // either. The substring is cut from the converted text by its new length, while the range
        // to replace carries the old one.
        rawInsertAttributedCharactersRange(wrapper, converted->attributedSubstringFromRange({span.location, length}).get(), span);
        // Stored locations shift only when the length changes. The range is given in the old
        // text's positions, and both lengths are made signed before subtracting: replacing 3
        // characters by 1 reports -2, where unsigned arithmetic would give a huge number.
        if (client && length != span.length) {
            auto where = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(span.location), span.length));
            client->elementLengthChangedAtTextLocationRangeDelta(where.get(), int64_t(length) - int64_t(span.length));
        }
        wrapper->endModification();
    });
    tellOwner(kDMS_DocumentStringWrapperManipulated);
    return true;
}
