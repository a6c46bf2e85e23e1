/*
 * Writes the results of a citation scan back into text and places bibliographies in tagged
 * sections. Citations are matched to scan items purely by position, so the applying walk and the
 * read-only walk must visit text, notes and table cells in the same order. One counter is shared
 * by the nested calls of an applying pass to keep that match. Bibliographies go in per page range
 * first and over the whole text last, and a section tag lets a later run find and replace or
 * remove them. Length changes are reported to an optional client.
 */
#include "structure-operations/editing/VXStringBibliography.h"

#include "structures/citations/VXCitationScanning.h"
#include "structures/citations/VXExternalCitation.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "structure-operations/editing/VXStringEditing.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/vocabulary/VXCharacterSet.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/editing/VXString.h"

#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "unicode/database/VXUDB.h"

#include "pf/String.h"

namespace {

const char* const kApplyCitationsOperation =
    "-[VXString(Bibliography) applyCitationsWithCitationScanItems:applyVerification:applyFinalCitations:"
    "citationStyleMappings:bracketCharacter:superscript:lengthChangeClient:digInNotes:digInTables:documentPart:"
    "textLocation:currentCitationIndex:]";

// The settings of one applying pass, bundled for the helpers. The pointers are borrowed and must
// outlive the pass. The index points to a counter shared with the nested scans of notes and cells,
// so a citation inside a note uses up an item just as one in the body does.
struct CitationPass {
    const pf::Array* items;
    bool verify;
    bool finals;
    const pf::Array* styleMappings;
    char16_t bracket;
    bool superscript;
    VXElementLengthChangeNotificationClient* client;
    uint64_t* index;
};

uint64_t nextCitationScanOffset(const pf::AttributedString* text, const VXCharacterSet& set, uint64_t from)
{
    // Callers step past the last character and ask again, so this test ends their loops. It also
    // keeps the unsigned subtraction below from wrapping around.
    if (from >= text->length())
        return pf::NotFound;
    return rangeOfCharacterFromSet(VXTextView(*text), set, {from, text->length() - from}, false).location;
}

pf::Ref<pf::AttributedString> textWithAttributes(const QString& text, const pf::Dictionary* attributes)
{
    return pf::AttributedString::create(text, pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes)));
}

// The citation as the scan item says it now is.
pf::Ref<VXExternalCitation> scannedCitation(const CitationPass& pass, const VXExternalCitation* old,
                                            const VXCitationScanItem* item, const pf::Dictionary* placeholderAttributes)
{
    // Starts from everything the old citation holds, so whatever the pass does not touch survives.
    // Verification and final rendering are independent: either, both or neither may run.
    VXExternalCitation::Values values;
    values.tempCitation = pf::Ref<pf::AttributedString>(old->tempCitation());
    values.finalCitation = pf::Ref<pf::AttributedString>(old->finalCitation());
    values.xmlRecord = old->xmlRecord();
    values.renderAsFinal = old->renderAsFinal();
    values.selfRemove = old->selfRemove();
    values.dontEnclose = old->dontEnclose();
    values.suppressSuperscript = old->suppressSuperscript();
    values.identification = old->identification();
    // Kept before verification can replace the temporary citation. Both the validation and the
    // test for a leading '^' below need the original text.
    const QString oldTemp = old->tempCitation() ? old->tempCitation()->string() : QString();

    if (pass.verify) {
        QString verified = item->tempCitation();
        bool excluded = false, notEnclosed = false, noSuperscript = false;
        filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(&verified, &excluded, &notEnclosed,
                                                                                      &noSuperscript);
        // The options are combined with OR, so verification can switch one on but cannot switch
        // off one the citation already had.
        values.selfRemove = values.selfRemove || excluded;
        values.dontEnclose = values.dontEnclose || notEnclosed;
        values.suppressSuperscript = values.suppressSuperscript || noSuperscript;
        // The verified text takes its formatting from the first character of the old temporary
        // citation. An empty or absent one has no such character, and the new text then gets null
        // attributes.
        const pf::Dictionary* tempAttributes =
            old->tempCitation() && old->tempCitation()->length() > 0 ? old->tempCitation()->attributesAtIndex(0, nullptr) : nullptr;
        values.tempCitation =
            textWithAttributes(stringByValidatingVerifiedTempCitaionsWithOriginalTempCitation(verified, oldTemp), tempAttributes);
        values.xmlRecord = item->xmlRecord();
    }
    if (pass.finals) {
        // Only the character attributes of the placeholder are handed on. They are the base
        // formatting of the built citation and also format the fallback text.
        pf::Ref<pf::Dictionary> characters = dictionaryByExtractingCharacterAttributes(placeholderAttributes);
        // The options as the citation stood before this pass decide.
        if (old->selfRemove()) {
            // A citation that removes itself gets an empty final text rather than none, and is
            // still marked below as rendered final.
            values.finalCitation = pf::AttributedString::create();
        } else {
            VXResolvedCitationRequest request;
            request.rtf = item->finalCitation();
            // A null result is logged and replaced by an empty string, so the builder is still run
            // and the pass goes on.
            if (request.rtf.isNull()) {
                VXLog_imp(1, "%s NULL utf8String. Final citation: %@", kApplyCitationsOperation, item->finalCitation());
                request.rtf = QStringLiteral("");
            }
            request.baseAttributes = characters;
            request.styleMappings = pf::Ref<pf::Array>(const_cast<pf::Array*>(pass.styleMappings));
            request.suppressSuperscript = old->suppressSuperscript();
            request.bracketCharacter = values.dontEnclose ? 0 : pass.bracket;
            request.partialEnclose = oldTemp.startsWith(QLatin1Char('^'));
            request.superscript = pass.superscript && !old->suppressSuperscript();
            QString reason;
            pf::Ref<pf::AttributedString> built = VXResolvedCitationRTFBuilder::buildResult(request, &reason);
            if (!built) {
                VXLog_imp(1, "Error reading citation RTF: %@", reason);
                built = textWithAttributes(QStringLiteral("???"), characters.get());
            }
            values.finalCitation = built;
        }
        values.renderAsFinal = true;
    }
    return VXExternalCitation::initWithValues(std::move(values));
}

// Runs the citation pass over the cells of the table at this offset. The table is one character in
// the outer text, with its row group held as an attribute. Changed cells give a new row group,
// which is then put back by replacing that character. Returns false when there is no row group or
// no modified one comes back.
bool applyCitationScanToTable(VXString* string, const CitationPass& pass, bool digInNotes, const VXDocumentPart* part,
                              uint64_t offset)
{
    pf::MutableAttributedString* text = string->attributedString();
    pf::Ref<pf::Object> rowGroupValue(text->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr));
    auto* rowGroup = pf::as<VXTableRowGroupInterface>(rowGroupValue.get());
    if (!rowGroup)
        return false;
    pf::Ref<pf::Object> modified = rowGroup->tableRowGroupByModifyingCellContentsInRangeWithBlock(
        {0, rowGroup->cellCount()}, [&](uint64_t cellIndex, pf::MutableAttributedString* contents) {
            // The cell's text is wrapped so that the same citation function can edit it. The
            // shared index is passed on, so numbering runs on from the text before the table into
            // its cells and out again.
            auto cell = VXString::initByWrappingMutableAttributedStringInsideTable(contents, true);
            const bool changed =
                applyCitationsWithCitationScanItemsApplyVerificationApplyFinalCitationsCitationStyleMappingsBracketCharacterSuperscriptLengthChangeClientDigInNotesDigInTablesDocumentPartTextLocationCurrentCitationIndex(
                    VXCitationApplication{.string = cell.get(),
                                          .scanItems = pass.items,
                                          .applyVerification = pass.verify,
                                          .applyFinalCitations = pass.finals,
                                          .citationStyleMappings = pass.styleMappings,
                                          .bracketCharacter = pass.bracket,
                                          .superscript = pass.superscript,
                                          .client = pass.client,
                                          .digInNotes = digInNotes,
                                          .part = part,
                                          .location = VXTextLocationMakeTableCell(offset, cellIndex, 0),
                                          .currentCitationIndex = pass.index});
            // The wrapper must let go of the contents before the block returns, since they belong
            // to the row group's own modification.
            cell->detachMutableAttributedString();
            return changed;
        });
    if (!modified)
        return false;
    // The other attributes of the table character are carried over, and only the row group is
    // exchanged. One character replaces one character, so the offsets held by the calling loop
    // stay valid.
    auto attributes = text->attributesAtIndex(offset, nullptr)->mutableCopy();
    attributes->setObjectForKey(modified, kInlineTableRowGroupKey);
    rawInsertAttributedCharactersRange(
        string, textWithAttributes(QString(QChar(VXTableRowGroupCharacter)), pf::dynamicCast<pf::Dictionary>(attributes->copy()).get()).get(),
        {offset, 1});
    return true;
}

void tellBibliographyLengthChange(VXElementLengthChangeNotificationClient* client, pf::Range range, int64_t delta)
{
    if (client && delta != 0)
        client->elementLengthChangedAtTextLocationRangeDelta(VXDocumentTextRange::plainRange(range).get(), delta);
}

// Removes a tagged section without taking away the character that ends the range. The section must
// lie inside the range. What is removed depends on whether the section ends before the range does,
// fills the range, or closes it after other text.
void removeBibliographySection(VXString* string, pf::Range range, pf::Range section,
                               VXElementLengthChangeNotificationClient* client)
{
    pf::MutableAttributedString* text = string->attributedString();
    const uint64_t sectionEnd = section.location + section.length;
    pf::Range removed;
    bool untagRemaining = false;
    // More text follows in the range, so the section goes whole, with its own last character. With
    // range {0, 100} and section {40, 20}, exactly {40, 20} is removed.
    if (sectionEnd < range.location + range.length) {
        // In the remaining cases the section's last character is also the range's last, and it has
        // to stay.
        removed = section;
    } else if (section.location == range.location) {
        // The section fills the range from its start, so there is no earlier break in the range to
        // remove. With section {50, 30}, {50, 29} goes and the kept character loses its tag.
        removed = {section.location, section.length - 1};
        untagRemaining = true;
    } else if (text->characterAtIndex(section.location - 1).unicode() == VXSectionBreakCharacter) {
        // Shifting the removal back by one takes the break before the section and spares the
        // section's last character. With range {0, 100} and section {80, 20}, offsets 79 to 98 go
        // and the character at 99 moves to 79. The text before the section then runs up to it
        // directly.
        removed = {section.location - 1, section.length};
    } else {
        removed = {section.location, section.length - 1};
        untagRemaining = true;
    }
    if (removed.length > 0)
        removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(string, removed, nullptr,
                                                                                              false, false, true);
    // After the removal the kept character sits where the removed span began. Its tag is cleared
    // so that a later search does not take it for a bibliography. The test uses the new length and
    // leaves the very last character of the text alone.
    const uint64_t remaining = removed.location;
    if (untagRemaining && remaining + 1 < string->length() &&
        string->attributedString()->attributeAtIndex(kSectionTagKey, remaining, nullptr))
        removeAttributeRangeAutotitleConfigurationChangeAuthor(string, kSectionTagKey, {remaining, 1}, nullptr, nullptr);
    tellBibliographyLengthChange(client, section, -int64_t(removed.length));
}

} // namespace

// Walks the text once, handing each citation the next scan item and replacing its run when the
// result differs. It calls itself for notes and, through the table helper, for cells. Returns
// whether anything changed at any depth. With no scan items at all, citations go back to their
// temporary form.
bool applyCitationsWithCitationScanItemsApplyVerificationApplyFinalCitationsCitationStyleMappingsBracketCharacterSuperscriptLengthChangeClientDigInNotesDigInTablesDocumentPartTextLocationCurrentCitationIndex(
    const VXCitationApplication& application)
{
    VXString* string = application.string;
    const pf::Array* scanItems = application.scanItems;
    bool applyVerification = application.applyVerification;
    bool applyFinalCitations = application.applyFinalCitations;
    const pf::Array* citationStyleMappings = application.citationStyleMappings;
    char16_t bracketCharacter = application.bracketCharacter;
    bool superscript = application.superscript;
    VXElementLengthChangeNotificationClient* client = application.client;
    bool digInNotes = application.digInNotes;
    bool digInTables = application.digInTables;
    const VXDocumentPart* part = application.part;
    VXTextLocation location = application.location;
    uint64_t* currentCitationIndex = application.currentCitationIndex;
    if (!string || string->length() == 0)
        return false;
    uint64_t ownIndex = 0;
    // The outermost call may leave the index out and then counts from zero in a local. Nested
    // calls get the pointer, so they advance the same counter.
    CitationPass pass{scanItems, applyVerification, applyFinalCitations, citationStyleMappings, bracketCharacter, superscript,
                      client, currentCitationIndex ? currentCitationIndex : &ownIndex};
    const pf::Ref<VXDocumentPart> partRef =
        part ? pf::Ref<VXDocumentPart>(const_cast<VXDocumentPart*>(part)) : VXDocumentPart::mainColumnPart();
    const VXCharacterSet set = citationScanCharacterSetWithDigInNotesDigInTables(digInNotes, digInTables);
    bool changed = false;
    uint64_t offset = 0;
    while ((offset = nextCitationScanOffset(string->attributedString(), set, offset)) != pf::NotFound) {
        // Fetched anew on each turn because the previous turn may have edited the string.
        pf::MutableAttributedString* text = string->attributedString();
        const char16_t c = text->characterAtIndex(offset).unicode();
        if (c == VXTableRowGroupCharacter) {
            // The call stands before the OR on purpose. The other way round, one earlier change
            // would skip it, leaving the table untouched and the shared index too low for all
            // citations after it.
            changed = applyCitationScanToTable(string, pass, digInNotes, partRef.get(), offset) || changed;
            ++offset;
            continue;
        }
        if (c == VXNoteCharacter) {
            auto* note = pf::as<VXNoteInterface>(text->attributeAtIndex(kInlineNoteKey, offset, nullptr));
            if (VXString* wrapper = note ? note->vxStringWrapper() : nullptr) {
                // Length changes inside the note are reported against a part that names the note
                // by its runtime identifier and by its place in the text holding it.
                auto notePart = VXDocumentPart::documentPartWithNotePointer(
                    VXNotePointerMake(note->runtimeID(), VXTextLocationMakeByChangingFineOffset(offset, location)));
                // As with tables, the nested call comes before the OR so that it runs even when
                // something has already changed. The note's text is edited through its own
                // wrapper, so the note character here is not replaced.
                changed =
                    applyCitationsWithCitationScanItemsApplyVerificationApplyFinalCitationsCitationStyleMappingsBracketCharacterSuperscriptLengthChangeClientDigInNotesDigInTablesDocumentPartTextLocationCurrentCitationIndex(
                        VXCitationApplication{.string = wrapper,
                                              .scanItems = scanItems,
                                              .applyVerification = applyVerification,
                                              .applyFinalCitations = applyFinalCitations,
                                              .citationStyleMappings = citationStyleMappings,
                                              .bracketCharacter = bracketCharacter,
                                              .superscript = superscript,
                                              .client = client,
                                              .digInTables = true,
                                              .part = notePart.get(),
                                              .currentCitationIndex = pass.index}) ||
                    changed;
            }
            ++offset;
            continue;
        }
        // Held by a reference because replacing the run below removes the attribute that carries
        // it.
        pf::Ref<VXExternalCitation> old(pf::as<VXExternalCitation>(text->attributeAtIndex(kInlineExternalCitationKey, offset, nullptr)));
        if (!old) {
            ++offset;   // no citation: no scan item is used up
            continue;
        }
        const pf::Range run = getCitationRangeAtOffset(text, offset);
        // Advanced for each citation found, before it is known whether an item exists. A citation
        // that is left as it was therefore still uses up its position, and those after it keep
        // theirs.
        const uint64_t itemIndex = (*pass.index)++;
        pf::Ref<VXExternalCitation> renewed;
        if (!scanItems) {
            renewed = old->citationByRevertingToTemp();
        } else if (auto* item = itemIndex < scanItems->count() ? pf::as<VXCitationScanItem>(scanItems->objectAtIndex(itemIndex))
                                                               : nullptr) {
            renewed = scannedCitation(pass, old.get(), item, text->attributesAtIndex(offset, nullptr));
        } else {
            // The scan answered fewer items than the text has citations:
            // this one keeps what it has.
            VXLog_imp(1, "%s: no scan item %lu of %lu for a citation", kApplyCitationsOperation, itemIndex,
                      uint64_t(scanItems->count()));
        }
        uint64_t runLength = run.length;
        if (renewed) {
            // Taken from the start of the run and held, so the new run keeps the formatting around
            // the citation.
            pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(run.location, nullptr));
            auto newRun = renewed->modelString(attributes.get());
            runLength = newRun->length();
            // An equal citation of equal length is not written back, so a repeated pass with the
            // same results leaves the string alone and does not count as a change.
            if (newRun->length() != run.length || !renewed->isDeeplyEqualIgnoreStyleIDs(old.get(), false)) {
                string->startModification();
                rawInsertAttributedCharactersRange(string, newRun.get(), run);
                // The client gets the range as it was before the edit, plus the difference. A run
                // {10, 4} that becomes 7 characters long is reported as {10, 4} with +3.
                if (client && newRun->length() != run.length) {
                    auto where = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                        partRef, VXTextLocationRangeMake(VXTextLocationMakeByChangingFineOffset(run.location, location), run.length));
                    client->elementLengthChangedAtTextLocationRangeDelta(where.get(),
                                                                         int64_t(newRun->length()) - int64_t(run.length));
                }
                string->endModification();
                changed = true;
            }
        }
        // Continues after the new run, not the old one, so inserted text is not scanned again: for
        // {10, 4} grown to 7, at 17. The minimum of one guarantees that the loop moves on.
        offset = run.location + std::max<uint64_t>(runLength, 1);
    }
    return changed;
}

namespace {

// `outer` is the offset in the text the scan began in of the note or table
// being entered; pf::NotFound while in that text itself.
void forEachCitationInScanOrderFrom(const pf::AttributedString* text, bool digInNotes, bool digInTables, uint64_t outer,
                                    const std::function<void(const VXExternalCitation*, uint64_t)>& block)
{
    if (!text || text->length() == 0)
        return;
    const VXCharacterSet set = citationScanCharacterSetWithDigInNotesDigInTables(digInNotes, digInTables);
    uint64_t offset = 0;
    while ((offset = nextCitationScanOffset(text, set, offset)) != pf::NotFound) {
        // Citations in notes and cells are reported at the outermost note or table that holds
        // them. For a note at offset 12 with a table inside it, a citation in a cell is reported
        // at 12.
        const uint64_t place = outer == pf::NotFound ? offset : outer;
        const char16_t c = text->characterAtIndex(offset).unicode();
        if (c == VXTableRowGroupCharacter) {
            // Cells as the scan enters them: notes in them too, no tables.
            auto* rowGroup = pf::as<VXTableRowGroupInterface>(text->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr));
            for (uint64_t cell = 0; rowGroup && cell < rowGroup->cellCount(); ++cell)
                if (VXTableCellInterface* contents = rowGroup->cellAtIndex(cell))
                    forEachCitationInScanOrderFrom(contents->contents(), digInNotes, false, place, block);
            ++offset;
            continue;
        }
        if (c == VXNoteCharacter) {
            auto* note = pf::as<VXNoteInterface>(text->attributeAtIndex(kInlineNoteKey, offset, nullptr));
            // Inside a note the walk enters tables but no further notes, as the applying pass
            // does. If the two differed, results collected here would go to the wrong citations
            // there.
            if (pf::MutableAttributedString* noteText = note ? note->skankyGetMutableAttributedString() : nullptr)
                forEachCitationInScanOrderFrom(noteText, false, true, place, block);
            ++offset;
            continue;
        }
        auto* citation = pf::as<VXExternalCitation>(text->attributeAtIndex(kInlineExternalCitationKey, offset, nullptr));
        if (!citation) {
            ++offset;
            continue;
        }
        // The block is called once for a whole citation run, however many characters it covers,
        // because the walk then jumps past the run.
        block(citation, place);
        const pf::Range run = getCitationRangeAtOffset(text, offset);
        offset = run.location + std::max<uint64_t>(run.length, 1);
    }
}

} // namespace

void forEachCitationInScanOrder(const pf::AttributedString* text, bool digInNotes, bool digInTables,
                                const std::function<void(const VXExternalCitation*)>& block)
{
    forEachCitationInScanOrderFrom(text, digInNotes, digInTables, pf::NotFound,
                                   [&](const VXExternalCitation* citation, uint64_t) { block(citation); });
}

void forEachCitationInScanOrderWithOffset(const pf::AttributedString* text, bool digInNotes, bool digInTables,
                                          const std::function<void(const VXExternalCitation*, uint64_t)>& block)
{
    forEachCitationInScanOrderFrom(text, digInNotes, digInTables, pf::NotFound, block);
}

// Returns the end offset of each page range, exclusive, so each end is also the start of the next
// range. Ranges ending at 40 and 100 give {40, 100}. Null or empty text gives an empty list.
std::vector<uint64_t> pageRangeEndsOfText(const pf::AttributedString* text)
{
    // As the bibliographies are placed (applyMasterBibliographySubBibliographiesLengthChangeClient).
    std::vector<uint64_t> ends;
    uint64_t start = 0;
    while (text && start < text->length()) {
        const uint64_t end = findPageRangeEnd(VXTextView(*text), start);
        ends.push_back(end);
        // Moves on by at least one character, so an end that does not lie beyond the start cannot
        // hold the loop in place.
        start = std::max(end, start + 1);
    }
    return ends;
}

// Places, replaces or removes one tagged bibliography section within a range. An empty range, or
// one reaching past the text, is ignored. The last character of the range is kept when a section
// is inserted, since it may be what closes the page range or the text.
void applyBibliographyOnRangeBibliographyStringSectionTagLengthChangeClient(VXString* string, pf::Range range,
                                                                           const pf::AttributedString* bibliography,
                                                                           const QString& sectionTag,
                                                                           VXElementLengthChangeNotificationClient* client)
{
    if (!string || range.length == 0 || range.location + range.length > string->length())
        return;
    auto tag = pf::str(sectionTag);
    const pf::Range section = rangeOfSectionWithTagInRange(string->attributedString(), tag.get(), range);
    const bool found = section.location != pf::NotFound;
    // The last character of a bibliography is not copied, so one of length 0 or 1 has nothing to
    // show. It counts as no bibliography and takes away a section left by an earlier run.
    if (!bibliography || bibliography->length() <= 1) {
        if (found)
            removeBibliographySection(string, range, section, client);
        return;
    }
    pf::MutableAttributedString* text = string->attributedString();
    auto body = bibliography->attributedSubstringFromRange({0, bibliography->length() - 1})->mutableCopy();
    const pf::Range all{0, body->length()};
    if (found) {
        // The replacement takes the page and section attributes of the section it replaces, so it
        // stays part of the same page range and section.
        pf::Dictionary* first = text->attributesAtIndex(section.location, nullptr);
        matchPageRangingAttributesWithDictRange(body.get(), first, all);
        matchSectionRangingAttributesWithDictRange(body.get(), first, all);
        body->addAttributeValueRange(kSectionTagKey, tag, all);
        // The section's last character is kept as its terminator. For section {40, 20} and a
        // bibliography of 31 characters, 30 characters replace {40, 19} and the reported change is
        // +11.
        rawInsertAttributedCharactersRange(string, body.get(), {section.location, section.length - 1});
        tellBibliographyLengthChange(client, section, int64_t(body->length()) - int64_t(section.length - 1));
        return;
    }
    // Insertion goes before the last character of the range, so a closing page break or end mark
    // stays behind the bibliography.
    const uint64_t point = range.location + range.length - 1;
    // Worked out before inserting, since the text's length changes below.
    const bool reachesEnd = range.location + range.length == text->length();
    pf::Ref<pf::Dictionary> pointAttributes(text->attributesAtIndex(point, nullptr));
    matchPageRangingAttributesWithDictRange(body.get(), pointAttributes.get(), all);
    matchSectionRangingAttributesWithDictRange(body.get(), pointAttributes.get(), all);
    // The tag has to cover the whole body, because the next run finds the section by it.
    body->addAttributeValueRange(kSectionTagKey, tag, all);
    string->startModification();
    // Counts a section break put in before the body, which shifts the body by one. With range {0,
    // 50}, no break at 48 and a body of 30, the break lands at 49, the body fills 50 to 79, the
    // old last character moves to 80, and +31 is reported.
    uint64_t added = 0;
    // The start of the text starts a section as a break does.
    if (point > 0 && !VXUDB_IsSectionBreak(text->characterAtIndex(point - 1).unicode())) {
        rawInsertAttributedCharactersRange(
            string,
            textWithAttributes(QString(QChar(VXSectionBreakCharacter)),
                               dictionaryByRemovingInlineAttributes(pointAttributes.get(), true).get())
                .get(),
            {point, 0});
        added = 1;
    }
    rawInsertAttributedCharactersRange(string, body.get(), {point + added, 0});
    // Only a range that reached the end of the text calls for the end mark to be brought back in
    // line with the new content.
    if (reachesEnd)
        string->_synchronizeEOTForceDemage(false, false);
    string->endModification();
    tellBibliographyLengthChange(client, {point, 0}, int64_t(added + body->length()));
}

// Places one sub-bibliography per page range and then the master over the whole text, all inside
// one modification. Sub-bibliographies are matched to page ranges by position, the first entry
// going to the first range.
void applyMasterBibliographySubBibliographiesLengthChangeClient(VXString* string, const pf::AttributedString* master,
                                                               const pf::Array* subBibliographies,
                                                               VXElementLengthChangeNotificationClient* client)
{
    if (!string)
        return;
    string->startModification();
    if (string->length() > 0) {
        uint64_t start = 0;
        uint64_t pageRange = 0;
        while (start < string->length()) {
            const uint64_t end = findPageRangeEnd(VXTextView(*string->attributedString()), start);
            // A missing array, too few entries or an entry of another type gives null here. The
            // call below then removes any sub-bibliography the page range still has.
            const pf::AttributedString* sub =
                subBibliographies && pageRange < subBibliographies->count()
                    ? pf::as<pf::AttributedString>(subBibliographies->objectAtIndex(pageRange))
                    : nullptr;
            applyBibliographyOnRangeBibliographyStringSectionTagLengthChangeClient(string, {start, end - start}, sub,
                                                                                  VXSubBibliographySectionTag, client);
            // The end is looked up again because the call above may have changed the range's
            // length. A range ending at 40 that gained 31 characters now ends at 71, and going on
            // from 40 would treat the rest of it as another page range.
            start = std::max(findPageRangeEnd(VXTextView(*string->attributedString()), start), start + 1);
            ++pageRange;
        }
    }
    // Runs last and reads the length afresh, so the range covers the text as the
    // sub-bibliographies left it. A null master removes an existing master section, and an empty
    // string is ignored by the callee.
    applyBibliographyOnRangeBibliographyStringSectionTagLengthChangeClient(string, {0, string->length()}, master,
                                                                          VXBibliographySectionTag, client);
    string->endModification();
}
