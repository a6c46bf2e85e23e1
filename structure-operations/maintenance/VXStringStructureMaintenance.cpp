/*
 * Edits the main text of a document through its wrapper so that cross-references, notes and
 * autotitles agree with what they were made from. The two reference functions share one walk,
 * rewriteReferences, and differ in the lambda that decides whether a found reference is replaced.
 * Changing or inserting an autotitle collects the affected targets and passes them to the length
 * update once the new text is in place, because that update searches the current text. Both
 * autotitle insertion paths compare the break before a title by strength and then set paragraph
 * attributes around it. Length changes are reported as an old range plus a signed delta, which
 * lets a client shift positions it holds.
 */
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structure-operations/maintenance/VXAutotitleParagraphLevels.h"
#include "structures/autotitles/VXAutotitleStreamChanges.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "structure-operations/navigation/VXCrossReferenceItems.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/noteediting/VXNewNoteEnumerator.h"
#include "structures/notes/VXNote.h"
#include "structure-operations/maintenance/VXNoteStreamTextChanges.h"
#include "structures/objects/VXReference.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structures/crossrefs/VXXRefTargetServices.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/ranges/VXQuantizing.h"
#include "text/editing/VXString.h"
#include "text/locations/VXTextLocationAccess.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "unicode/database/VXUDB.h"

#include "pf/String.h"

#include <functional>

namespace {

const char* const kInsertAutotitleOperation =
    "-[VXString(Autotitles) insertAutotitle:asMention:atRange:baseLocation:lengthChangeClient:autotitleConfiguration:"
    "changeAuthor:shouldHideDeletions:]";

// The range is the one the text had before the change, and delta is new length minus old length. A
// run of 6 characters replaced by 4 is reported as its old range with -2.
void tellMainTextLengthChange(VXElementLengthChangeNotificationClient* client, const pf::Ref<VXDocumentPart>& part,
                              VXTextLocationRange range, int64_t delta)
{
    if (!client)
        return;
    auto where = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(part, range);
    client->elementLengthChangedAtTextLocationRangeDelta(where.get(), delta);
}

// The text a found reference lies in: the main text, or a note's text.
const pf::AttributedString* referenceHolderText(const pf::AttributedString* mainText, VXDocumentPart* part)
{
    // Without a part, or in the main column, the location counts from the main text itself, so no
    // note has to be looked up.
    if (!part || part->isMainColumn())
        return mainText;
    VXDocumentPartNoteFinder* finder = VXDocumentPartNoteFinder::registeredFinder();
    // A null result, from a missing finder or an object that is not a note, makes the caller leave
    // this reference alone and go on with the next one.
    auto* note = finder ? pf::as<VXNote>(finder->noteObjectWithDocumentPart(mainText, part)) : nullptr;
    return note ? note->text() : nullptr;
}

// Walks the references of the whole document (main text, cells, notes) and
// replaces those the rewrite answers a new reference for, each through the
// wrapper that encloses it. The receiver is bracketed from the first change
// on, so an unchanged document notifies nobody.
void rewriteReferences(VXString* string, bool quick,
                       const std::function<pf::Ref<VXReference>(const VXReference*)>& rewrite,
                       VXElementLengthChangeNotificationClient* client)
{
    // One cache serves the whole walk and is handed to each wrapper lookup, so it has to be
    // initialized before the loop.
    VXTextLocationAccessCache cache;
    VXTextLocationAccessCacheInit(&cache);
    VXTextLocation location = VXTextLocationMakePlain(0);
    pf::Ref<VXDocumentPart> part = VXDocumentPart::mainColumnPart();
    bool bracketOpen = false;
    for (;;) {
        pf::Ref<VXDocumentPart> foundPart;
        // Read again in each pass, because the previous pass may have changed the text.
        const pf::AttributedString* mainText = string->attributedString();
        const VXTextLocationRange found =
            quick ? quickFindNextReferenceStartingAtDocumentPartFoundDocumentPart(mainText, location, part.get(), &foundPart)
                  : findNextReferenceStartingAtDocumentPartFoundDocumentPartBackwards(mainText, location, part.get(),
                                                                                     &foundPart, false);
        // This is the way out of the loop: the search answers no location, or no part, once no
        // further reference follows.
        if (VXTextLocationNotFound(found.location) || !foundPart)
            break;
        // The default continuation is the end of the reference as found. It holds when the
        // reference is left alone and is replaced below when its length may have changed.
        VXTextLocation next = VXTextLocationRangeGetLocationAfter(found);
        const pf::AttributedString* holder = referenceHolderText(mainText, foundPart.get());
        // The location can lie in a text nested in the holder, such as a table cell. The fine
        // offset counts within that innermost text, so the attributes must be read there and not
        // from the holder.
        const pf::AttributedString* enclosing = holder ? attributedStringEnclosingTextLocation(holder, found.location) : nullptr;
        const uint64_t fine = VXTextLocationGetFineOffset(found.location);
        pf::Dictionary* attributes = enclosing && fine < enclosing->length() ? enclosing->attributesAtIndex(fine, nullptr) : nullptr;
        auto* reference = attributes ? pf::as<VXReference>(attributes->objectForKey(kInlineReferenceKey)) : nullptr;
        // A null answer means the reference stays as it is, and then neither a bracket nor a
        // notice follows.
        pf::Ref<VXReference> renewed = reference ? rewrite(reference) : nullptr;
        if (renewed) {
            if (!bracketOpen) {
                string->startModification();
                bracketOpen = true;
            }
            pf::Ref<VXString> wrapper =
                string->editableVXStringEnclosingDocumentPartTextLocationAccessCache(foundPart.get(), found.location, &cache);
            if (wrapper) {
                // Holds the attributes through the edit: the raw insertion below replaces the very
                // run they were read from, and the bare pointer does not keep them alive.
                pf::Ref<pf::Dictionary> keep(attributes);
                auto run = renewed->modelString(keep.get());
                // The length is taken from the run that is really inserted. If no run can be made,
                // an empty string goes in and the delta becomes minus the old length.
                const uint64_t newLength = run ? run->length() : 0;
                wrapper->startModification();
                rawInsertAttributedCharactersRange(wrapper.get(), run ? run.get() : pf::AttributedString::create().get(),
                                                   VXTextLocationRangeGetRange(found));
                // Told inside the wrapper's bracket, with the range as it was found. A reference
                // of 6 characters renewed with 3 gives a delta of -3.
                tellMainTextLengthChange(client, foundPart, found, int64_t(newLength) - int64_t(found.length));
                wrapper->endModification();
                // Go on after the new run: after the old one would skip the
                // start of a reference right behind a shortened one.
                next = VXTextLocationMakeByChangingFineOffset(fine + newLength, found.location);
            } else {
                // The reference keeps its old form, and the walk resumes after it from the default
                // continuation, so this case cannot loop.
                VXLog_imp(1, "updateXRefs: no editable text at the reference in part %d", foundPart->type());
            }
        }
        location = next;
        part = foundPart;
    }
    // Closes the outer bracket only if some reference opened it, which keeps start and end calls
    // paired.
    if (bracketOpen)
        string->endModification();
}

// Keys each change by the identification its stream had before the change. Members of another type
// are skipped, a later change for the same stream replaces an earlier one, and a null array gives
// an empty dictionary.
pf::Ref<pf::Dictionary> changesDictionaryFromArray(const pf::Array* changes)
{
    auto dictionary = pf::MutableDictionary::create();
    if (changes)
        for (const auto& member : *changes)
            if (auto* change = pf::as<VXAutotitleStreamChangeDescription>(member.get()))
                dictionary->setObjectForKey(member, change->originalStreamIdentification());
    return dictionary;
}

// Answers whether the text changed.
bool applyAutotitleChangesToWrappedText(VXString* string, const pf::Dictionary* changes,
                                        const VXAutotitleConfiguration* configuration,
                                        VXElementLengthChangeNotificationClient* client)
{
    if (!string || !changes || changes->count() == 0)
        return false;
    // The changes are made on a copy, so the wrapper sees a single replacement of its string and
    // not a series of small edits. The targets dictionary is filled in the same pass.
    auto copy = string->attributedString()->mutableCopy();
    auto targets = pf::MutableDictionary::create();
    const bool changed = applyAutotitleChangesLengthChangeClientXRefTargets(copy.get(), changes, client, targets.get());
    if (changed)
        string->setStringWithUndo(copy.get());
    // This must follow setStringWithUndo: the reference walk edits the wrapper's current text, and
    // a whole-string replacement made afterwards would overwrite the new reference runs with those
    // of the copy.
    if (targets->count() > 0)
        updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(string, targets.get(), configuration, client);
    return changed;
}

// The array form matches the signature of the applier that the editable text model accepts. It
// converts the array and shares the path of the dictionary form.
bool applyAutotitleChangeArray(VXString* text, const pf::Array* changes, VXAutotitleConfiguration* configuration,
                               VXElementLengthChangeNotificationClient* client)
{
    return applyAutotitleChangesToWrappedText(text, changesDictionaryFromArray(changes).get(), configuration, client);
}

// The paragraph at the offset takes the attributes, keeping its direction.
void giveAutotitleParagraphAttributes(VXString* string, const pf::Dictionary* attributes, uint64_t offset,
                                      const VXAutotitleConfiguration* configuration)
{
    if (!attributes || attributes->count() == 0)
        return;
    pf::MutableAttributedString* text = string->attributedString();
    // An offset at or past the end is moved back to the last character. The text must not be
    // empty, since length() - 1 is unsigned and would wrap.
    offset = std::min(offset, text->length() - 1);
    auto withDirection = attributes->mutableCopy();
    // The direction is read from the text before the replacement and overrides any direction in
    // the given attributes, so a right-to-left paragraph does not flip when it becomes a title.
    if (pf::Object* direction = text->attributeAtIndex(xml_direction, offset, nullptr))
        withDirection->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    // The whole paragraph around the offset is affected, not just the title. Callers therefore
    // have to put the break before the title in place first.
    const pf::Range paragraph = rangeOfParagraphAtOffset(text, offset);
    replaceParagraphAttributesRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationClearListAttributesChangeAuthor(
        string, withDirection.get(), paragraph, configuration, true, true, true, nullptr);
}

pf::Ref<pf::AttributedString> singleCharacter(char16_t character, const pf::Ref<pf::Dictionary>& attributes)
{
    return pf::AttributedString::create(QString(QChar(character)), attributes);
}

} // namespace

// Callers compare these numbers only with each other. A character of 0, which they use for no
// character or no prefix, falls into the default and counts as no break.
int32_t autotitlePrefixBreakStrength(char16_t character)
{
    switch (character) {
    case VXParagraphSeparatorCharacter: return 1;
    case VXColumnBreakCharacter: return 2;
    case VXPageBreakCharacter: return 3;
    case VXSectionBreakCharacter: return 4;
    case VXPageStyleBreakCharacter: return 5;
    default: return 0;
    }
}

// ---- cross-references ----

void updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(VXString* string, const pf::Dictionary* targets,
                                                                       const VXAutotitleConfiguration* configuration,
                                                                       VXElementLengthChangeNotificationClient* client)
{
    // With no targets the document is not walked at all.
    if (!string || !targets || targets->count() == 0)
        return;
    rewriteReferences(
        string, true,
        [&](const VXReference* reference) -> pf::Ref<VXReference> {
            // The dictionary is looked up by the target identification; a reference whose target
            // is not in it is left alone.
            pf::Object* info = targets->objectForKey(reference->xRefTargetID());
            if (!info)
                return nullptr;
            std::optional<uint64_t> length =
                VXReferenceCalculateModelStringLengthWithTargetInfoFormatAutotitleConfiguration(info, reference->format(),
                                                                                              configuration);
            // An unknown or unchanged length answers null, which is what keeps an already correct
            // reference from opening a bracket or marking a change.
            if (!length || *length == reference->modelStringLength())
                return nullptr;
            return reference->referenceWithNewModelLength(*length);
        },
        client);
}

// A reference is matched by exact equality of its target identification. The walk gets no client
// here, so the replacement of the runs is told to nobody.
void changeXRefTargetIDsFromTo(VXString* string, const QString& oldTargetID, const QString& newTargetID)
{
    if (!string || newTargetID.isEmpty())
        return;
    rewriteReferences(
        string, false,
        [&](const VXReference* reference) -> pf::Ref<VXReference> {
            return reference->xRefTargetID() == oldTargetID ? reference->referenceWithNewTargetID(newTargetID) : nullptr;
        },
        nullptr);
}

// ---- autotitle changes ----

void applyAutotitleChangesAutotitleConfigurationLengthChangeClient(VXString* string, const pf::Dictionary* changes,
                                                                 const VXAutotitleConfiguration* configuration,
                                                                 VXElementLengthChangeNotificationClient* client)
{
    // Whether the text changed matters only to the installed applier, so the result is dropped
    // here.
    applyAutotitleChangesToWrappedText(string, changes, configuration, client);
}

void VXInstallAutotitleChangeApplier()
{
    // Only the function's address is handed over. The model reaches this code through that pointer
    // and passes its changes as an array.
    VXEditableTextModel::setAutotitleChangeApplier(&applyAutotitleChangeArray);
}

// ---- note streams ----

void replaceNoteStreamsFromWithStreamLengthChangeClient(VXString* string, const pf::Set* streams, VXNoteStream* newStream,
                                                        VXElementLengthChangeNotificationClient* client)
{
    if (!string || !streams)
        return;
    // The two cases walk differently: moving notes edits the note objects and leaves their anchor
    // characters in place, while deleting removes those characters and shifts what follows.
    if (newStream) {
        pf::Ref<pf::Dictionary> newAttributes = newStream->noteTextAttributes();
        auto notes = VXNewNoteEnumerator::noteEmumeratorWithString(string->attributedString());
        while (VXNote* found = notes->nextNote()) {
            // A strong reference keeps the note alive while its text and stream are being changed.
            pf::Ref<VXNote> note(found);
            pf::Ref<VXNoteStream> old = note->stream();
            if (!old || !streams->containsObject(old.get()))
                continue;
            // Read before the note gets its new stream. The helper is given both sets of
            // attributes, the new ones to apply and the old ones they take the place of.
            pf::Ref<pf::Dictionary> oldAttributes = old->noteTextAttributes();
            if (auto text = noteTextByApplyingNewAttributesOldAttributes(note->text(), newAttributes.get(), oldAttributes.get()))
                note->setTextWithUndo(text.get());
            // The stream is set even when the helper answered no text; the note then moves with
            // its text as it was.
            note->setStreamWithUndo(newStream);
        }
        return;
    }
    VXTextLocationAccessCache cache;
    VXTextLocationAccessCacheInit(&cache);
    VXTextLocation location = VXTextLocationMakePlain(0);
    for (;;) {
        // The search begins at the location itself, not after it. Once a note at offset 12 is
        // removed, the next character slides to 12 and must be examined too.
        location = searchForNextNoteStartingAtNoteStreamBackwards(string->attributedString(), location, nullptr, false);
        if (VXTextLocationNotFound(location))
            break;
        pf::Dictionary* attributes = attributesAtTextLocation(string->attributedString(), location);
        auto* note = attributes ? pf::as<VXNote>(attributes->objectForKey(kInlineNoteKey)) : nullptr;
        pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
        if (!stream || !streams->containsObject(stream.get())) {
            // A note that stays has to be stepped over, or the next search would find it again
            // without end.
            location = VXTextLocationStepOneCharacter(location);
            continue;
        }
        pf::Ref<VXString> wrapper = string->editableVXStringEnclosingTextLocationAccessCache(location, &cache);
        // Ends the loop and leaves the notes from here on in place. Repeating the search from this
        // location would only answer the same note.
        if (!wrapper)
            break;
        removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
            wrapper.get(), {VXTextLocationGetFineOffset(location), 1}, nullptr, false, false, false);
        // A note takes one character in the text that holds it, hence the range of 1 and the delta
        // of -1.
        tellMainTextLengthChange(client, VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(location, 1), -1);
    }
}

// ---- inserting autotitles ----

pf::Range insertAutotitleAsMentionAtRangeBaseLocationLengthChangeClientAutotitleConfigurationChangeAuthorShouldHideDeletions(
    VXString* string, VXAutotitle* autotitle, bool asMention, pf::Range range, const VXDocumentTextRange* baseLocation,
    VXElementLengthChangeNotificationClient* client, const VXAutotitleConfiguration* configuration,
    VXChangeAuthor* author, bool shouldHideDeletions)
{
    // A refused insertion answers pf::NotFound as its location, so callers have to check for it
    // before using the range.
    if (!string || !autotitle || !configuration)
        return {pf::NotFound, 0};
    pf::MutableAttributedString* text = string->attributedString();
    // A location equal to the text length is refused even for an empty range, because the steps
    // below read the attributes of the character at the location.
    if (range.location >= text->length() || range.location + range.length > text->length()) {
        VXLog_imp(1, "%s: range {%lu, %lu} outside a text of %lu", kInsertAutotitleOperation, range.location,
                  range.length, text->length());
        return {pf::NotFound, 0};
    }
    // The stream may be unknown to the configuration. The autotitle is still inserted then, but
    // without a prefix break and without paragraph attributes.
    VXAutotitleStream* stream = configuration->streamWithIdentification(autotitle->streamIdentification());
    // Opened after the last early return, so that each start has its end at the bottom.
    string->startModification();
    uint64_t location = range.location;
    uint64_t length = range.length;
    // A selection {4, 6} ending in a paragraph break becomes {4, 5} and the break at 9 survives.
    // If only the break was selected, the length drops to 0 and the call acts as a plain
    // insertion.
    if (length > 0 && VXUDBCharacterIsParagraphBreak(text->characterAtIndex(location + length - 1).unicode()))
        --length;

    char16_t prefix = 0;
    pf::Ref<pf::Dictionary> prefixAttributes;
    char16_t trailing = 0;
    // A mention stands within running text, so it neither asks for a break nor disturbs one.
    if (!asMention) {
        auto* existing = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, location, nullptr));
        // Deals with a caret placed directly before another title. The break in front of that
        // title belongs to it, so the new title must not take it away without leaving one behind.
        if (length == 0 && location + 1 < text->length() && existing) {
            VXAutotitleStream* existingStream = configuration->streamWithIdentification(existing->streamIdentification());
            const char16_t existingPrefix = existingStream ? existingStream->effectivePrefixCharacter() : 0;
            const char16_t before = location > 0 ? text->characterAtIndex(location - 1).unicode() : 0;
            if (location == 0)
                trailing = existingPrefix;   // the title in place keeps its break
            else if (existingPrefix != 0 && before == existingPrefix)
                --location;
            else if (existingPrefix != 0 && autotitlePrefixBreakStrength(before) > 0)
                // Another break stands before the title in place: the new
                // title takes its paragraph, so without a break of its own
                // after it the two titles would run together in one.
                trailing = existingPrefix;
        }
        const char16_t wanted = stream ? stream->effectivePrefixCharacter() : 0;
        // Read anew because location may have moved back by one above; the character before it is
        // then a different one.
        const char16_t before = location > 0 ? text->characterAtIndex(location - 1).unicode() : 0;
        // At the start of the text no break is needed, and one equal to the wanted break is used
        // as it is.
        if (location > 0 && wanted != 0 && before != wanted) {
            const int32_t strength = autotitlePrefixBreakStrength(before);
            // Plain text stands before the title, so a break is added and nothing is removed. Its
            // attributes come from the character at the insertion point, without the inline
            // objects, which would otherwise be duplicated on the break.
            if (strength == 0) {
                prefix = wanted;
                prefixAttributes = dictionaryByRemovingInlineAttributes(text->attributesAtIndex(location, nullptr), true);
            } else if (strength < autotitlePrefixBreakStrength(wanted)) {
                if (location == 1) {
                    // The stronger break would take the attributes of the
                    // character before the weaker one, and there is none.
                    VXLog_imp(1, "%s: no character before the break at offset 0 to take attributes from; the break stays",
                              kInsertAutotitleOperation);
                } else {
                    prefix = wanted;
                    prefixAttributes =
                        dictionaryByRemovingInlineAttributes(text->attributesAtIndex(location - 2, nullptr), true);
                    // Widens the range over the weaker break, so it is removed together with the
                    // selection: an insertion at {10, 0} becomes a replacement of {9, 1}.
                    --location;
                    ++length;
                }
            }
        }
    }

    // The title takes the attributes of the character just behind the replaced range, or of the
    // last character when the range reaches the end of the text.
    const uint64_t attributesAt = std::min(location + length, text->length() - 1);
    pf::Ref<pf::Dictionary> titleAttributes =
        dictionaryByRemovingInlineAttributes(text->attributesAtIndex(attributesAt, nullptr), false);
    // Prefix, title and trailing break are joined into one string, so a single insertion and a
    // single length notice cover them.
    auto inserted = pf::MutableAttributedString::create();
    if (prefix)
        inserted->appendAttributedString(singleCharacter(prefix, prefixAttributes).get());
    inserted->appendAttributedString(autotitle->modelString(titleAttributes.get()).get());
    if (trailing)
        inserted->appendAttributedString(
            singleCharacter(trailing, dictionaryByRemovingInlineAttributes(titleAttributes.get(), true)).get());

    uint64_t insertionOffset = location;
    if (length > 0) {
        const pf::Range stays = removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
            string, {location, length}, author, shouldHideDeletions, true, true);
        // The insertion goes behind the range the removal answers. For a removal of {9, 1}, an
        // answer of {9, 0} gives 9, while {9, 1} gives 10.
        insertionOffset = stays.location + stays.length;
    }
    insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
        string, inserted.get(), insertionOffset, true, 0, author, length > 0, configuration);
    // The notice covers the adjusted range, including a weaker break taken in above. With {9, 1}
    // replaced and 12 characters inserted at 9, the delta is (9 + 12) - (9 + 1) = 11; inserted at
    // 10, behind a character that stayed, it is 12.
    if (client && baseLocation) {
        auto where = baseLocation->locationBySettingFineRange({location, length});
        client->elementLengthChangedAtTextLocationRangeDelta(
            where.get(), int64_t(insertionOffset + inserted->length()) - int64_t(location + length));
    }

    // Only a title that carries a target identification can be referred to. References to it may
    // already be in the text, so they are brought to the length its information gives.
    if (!asMention && !autotitle->xRefTargetID().isEmpty()) {
        auto targets = pf::Dictionary::withStringKeys({{autotitle->xRefTargetID(), VXXRefKimboaInfoWithAutotitle(autotitle)}});
        updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(string, targets.get(), configuration, client);
    }
    const uint64_t titleStart = insertionOffset + (prefix ? 1 : 0);
    if (stream) {
        // Mentions and titles have separate formats in a stream; a format without paragraph
        // attributes leaves the paragraph alone.
        VXAutotitleFormat* format = asMention ? stream->mentionFormat() : stream->mainFormat();
        giveAutotitleParagraphAttributes(string, format ? format->paragraphAttributes() : nullptr, titleStart, configuration);
    }
    string->endModification();
    // The added breaks are left out of the answer. For 13 characters inserted at 9 with a prefix
    // and a trailing break, the result is {10, 11}.
    return {titleStart, inserted->length() - (prefix ? 1 : 0) - (trailing ? 1 : 0)};
}

pf::Range postProcessInsertedAutotitlesInRangeBaseLocationLengthChangeClientAutotitleConfigurationChangeAuthorShouldHideDeletions(
    VXString* string, pf::Range range, const VXDocumentTextRange* baseLocation,
    VXElementLengthChangeNotificationClient* client, const VXAutotitleConfiguration* configuration,
    VXChangeAuthor* author, bool shouldHideDeletions)
{
    if (!string || !configuration)
        return range;
    string->startModification();
    uint64_t offset = range.location;
    // The end is computed anew in each pass, since range.length grows with every inserted break
    // and the titles behind it move along.
    while (offset < range.location + range.length) {
        pf::MutableAttributedString* text = string->attributedString();
        offset = nextAutotitleFromOffsetBackWards(text, offset, false);
        // The search is not limited to the range, so a title found past its end has to be turned
        // away here.
        if (offset == pf::NotFound || offset >= range.location + range.length)
            break;
        auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, offset, nullptr));
        VXAutotitleStream* stream = autotitle ? configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
        const char16_t wanted = stream ? stream->effectivePrefixCharacter() : 0;
        if (offset > 0 && wanted != 0) {
            const char16_t before = text->characterAtIndex(offset - 1).unicode();
            const int32_t strength = autotitlePrefixBreakStrength(before);
            // The same rule as for a single insertion: a break of equal or greater strength stays,
            // a weaker one or none at all gives way to the wanted one.
            if (before != wanted && strength < autotitlePrefixBreakStrength(wanted)) {
                // An empty range at the title inserts the break, while the range before it
                // overwrites the weaker one. For a title at 10 these are {10, 0} and {9, 1}.
                const pf::Range replaced = strength == 0 ? pf::Range{offset, 0} : pf::Range{offset - 1, 1};
                const pf::Range result =
                    replaceTextInRangeWithStringLocationLengthChangeClientChangeAuthorShouldHideDeletionAutotitleConfiguration(
                        string, replaced, QString(QChar(wanted)), baseLocation, client, author, shouldHideDeletions,
                        configuration);
                // An inserted break grows the range by 1 - 0 = 1, while one put in place of a
                // weaker break adds 1 - 1 = 0.
                const uint64_t grown = result.length - replaced.length;
                range.length += grown;
                // Puts the offset back on the title: behind a break inserted at {10, 1} it is 11,
                // behind one replaced at {9, 1} it is still 10.
                offset = result.location + result.length;
            }
        }
        // Comes after the break is in place, because the attributes go to the whole paragraph.
        // Before that, text in front of the title would still share its paragraph and be restyled
        // too.
        if (stream && stream->mainFormat())
            giveAutotitleParagraphAttributes(string, stream->mainFormat()->paragraphAttributes(), offset, configuration);
        const pf::Range run = getAutotitleRangeAtOffset(string->attributedString(), offset);
        // Jumps behind the title's run, and by at least one character, so the loop advances even
        // if the run found is empty.
        offset = std::max(offset + 1, run.location + run.length);
    }
    string->endModification();
    return range;
}

// ---- outline levels ----

bool applyAutotitleLevelManipulationTypeStreamIdentificationOnParagraphAutotitleConfigurationStyleSetNewSelectionXrefTargetsLengthChangeClient(
    VXString* string, int32_t type, const QString& streamIdentification, pf::Range* paragraph,
    const VXAutotitleConfiguration* configuration, const VXStyleSet* styleSet, pf::Ref<VXDocumentTextRange>* newSelection,
    pf::Ref<pf::MutableDictionary>* xrefTargets, VXElementLengthChangeNotificationClient* client)
{
    // Cleared before the checks, so a caller never sees targets of an earlier call after a false
    // answer. The new selection is not reset and changes only when the rebuild supplies one.
    if (xrefTargets)
        *xrefTargets = nullptr;
    if (!string || !paragraph)
        return false;
    pf::MutableAttributedString* text = string->attributedString();
    const pf::Range old = *paragraph;
    if (old.length == 0 || old.location + old.length > text->length()) {
        VXLog_imp(1, "applyAutotitleLevelManipulation: paragraph {%lu, %lu} outside a text of %lu", old.location, old.length,
                  text->length());
        return false;
    }
    pf::Ref<VXDocumentTextRange> selection;
    uint64_t autotitleOffset = pf::NotFound;
    // The rebuild sees only a copy of the paragraph. The selection and the autotitle offset it
    // answers therefore count from the paragraph's start and are shifted by old.location further
    // down.
    pf::Ref<pf::AttributedString> replacement =
        attributedStringByApplyingAutotitleLevelManipulationTypeStreamIdentificationAutotitleConfigurationStyleSetNewSelectionAutotitleOffset(
            text->attributedSubstringFromRange(old).get(), type, streamIdentification, configuration, styleSet, &selection,
            &autotitleOffset);
    // Up to this point nothing was changed, so the caller's text and range are untouched.
    if (!replacement)
        return false;

    auto streamAtStart = [](const pf::AttributedString* s, uint64_t offset) {
        auto* autotitle = offset < s->length() ? pf::as<VXAutotitle>(s->attributeAtIndex(kInlineAutotitleKey, offset, nullptr))
                                               : nullptr;
        return autotitle ? autotitle->streamIdentification() : QString();
    };
    // Both streams are determined before any edit, since the old title is gone once the paragraph
    // is replaced. Only the first character counts: a title further in is not taken as the
    // paragraph's heading.
    const QString oldStream = streamAtStart(text, old.location);
    const QString newStream = streamAtStart(replacement.get(), 0);
    auto prefixOf = [&](const QString& identification) {
        VXAutotitleStream* stream =
            identification.isNull() || !configuration ? nullptr : configuration->streamWithIdentification(identification);
        const char16_t prefix = stream ? stream->effectivePrefixCharacter() : 0;
        // A paragraph without a title, or with a stream that has no prefix, is treated as
        // following an ordinary paragraph break, so turning body text into a heading and back fits
        // the same comparison.
        return prefix ? prefix : VXParagraphSeparatorCharacter;
    };
    bool prefixReplaced = false;
    if (old.location > 0 && oldStream != newStream) {
        const char16_t oldPrefix = prefixOf(oldStream);
        const char16_t newPrefix = prefixOf(newStream);
        // The break is exchanged only if it is the very one the old stream asked for. Any other
        // break in front, for example a section break before a heading with a page-break prefix,
        // is left there.
        if (oldPrefix != newPrefix && text->characterAtIndex(old.location - 1).unicode() == oldPrefix) {
            const pf::Range before{old.location - 1, 1};
            pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(before.location, nullptr));
            rawInsertAttributedCharactersRange(string, singleCharacter(newPrefix, attributes).get(), before);
            // One character replaces one, so the delta is 0 and the range of the paragraph stays
            // valid for the replacement that follows.
            tellMainTextLengthChange(client, VXDocumentPart::mainColumnPart(), VXTextLocationRangeMakeFromNSRange(before), 0);
            prefixReplaced = true;
        }
    }
    rawInsertAttributedCharactersRange(string, replacement.get(), old);
    // Done only after both raw replacements, so that it works on the final text from the
    // paragraph's start onward.
    if (prefixReplaced)
        fixupRangingAttributesAfterOffset(string, old.location);
    tellMainTextLengthChange(client, VXDocumentPart::mainColumnPart(), VXTextLocationRangeMakeFromNSRange(old),
                             int64_t(replacement->length()) - int64_t(old.length));
    // The paragraph's location is unchanged; only its length follows the rebuilt text. From 20 to
    // 23 characters, the notice above carries +3.
    paragraph->length = replacement->length();

    // Shifts the selection from paragraph to document offsets. With the paragraph at 40, a fine
    // range {2, 0} becomes {42, 0}; in the inline case the enclosing offset is moved and the
    // length is kept.
    if (newSelection && selection) {
        if (selection->isTextInline())
            *newSelection = selection->documentTextRangeBySettingRange(VXTextLocationRangeMake(
                VXTextLocationMakeByOffsettingEnclosingOffset(int64_t(old.location), selection->location()),
                selection->length()));
        else
            *newSelection = selection->documentTextRangeBySettingFineRange(
                {selection->fineRange().location + old.location, selection->fineRange().length});
    }
    // The offset keeps its initial pf::NotFound when the rebuild reports no autotitle, and then no
    // target is answered.
    if (autotitleOffset != pf::NotFound) {
        auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, old.location + autotitleOffset, nullptr));
        if (autotitle && !autotitle->xRefTargetID().isEmpty() && xrefTargets) {
            // Created only when there is an entry, so the caller gets null and not an empty
            // dictionary. Its layout is the one the reference length update takes; that update is
            // not run here and is left to the caller.
            if (!*xrefTargets)
                *xrefTargets = pf::MutableDictionary::create();
            (*xrefTargets)->setObjectForKey(VXXRefKimboaInfoWithAutotitle(autotitle), autotitle->xRefTargetID());
        }
    }
    return true;
}
