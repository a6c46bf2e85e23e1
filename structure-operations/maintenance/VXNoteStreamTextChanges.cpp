/*
 * Walks through the notes of a text and exchanges each note whose stream is in the session for one
 * with converted text. The conversion works run by run: it takes out what came from the old
 * defaults, then fills the gaps from the new ones. Only the note attribute on the placeholder
 * changes, so the length of the text and the walk's location stay valid.
 */
#include "structure-operations/maintenance/VXNoteStreamTextChanges.h"

#include "structures/noteediting/VXNewNoteEnumerator.h"
#include "structures/noteediting/VXNoteStreamProxy.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "structures/noteediting/VXStreamChangeSession.h"

#include "foundation/strings/VXAttributedStringAdditions.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "text/editing/VXStringEnclosing.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/String.h"

pf::Ref<pf::AttributedString> noteTextByApplyingNewAttributesOldAttributes(const pf::AttributedString* noteText,
                                                                          const pf::Dictionary* newAttributes,
                                                                          const pf::Dictionary* oldAttributes)
{
    auto copy = noteText->mutableCopy();
    // With an old size of 10 and a new one of 12, a run of size 10 becomes 12, a run of size 14
    // stays 14, and a run without a size gets 12. A value set by hand that equals the old default
    // cannot be told apart and moves too.
    mapAttributesInRangeWithBlock(copy.get(), pf::makeRange(0, copy->length()), [&](pf::Dictionary* run) {
        auto changed = run ? run->mutableCopy() : pf::MutableDictionary::create();
        // Removal has to come before the adding below, where a key still present blocks the new
        // value. An old key that the new attributes lack simply disappears.
        if (oldAttributes)
            for (const auto& [key, oldValue] : *oldAttributes) {
                const QString name = pf::stringValue(key);
                // A direction in the run is kept even when it equals the old default. A run
                // without one can still receive the new direction below.
                if (name == xml_direction)
                    continue;
                if (name == xml_paragraph_style || name == kCharacterStyleKey ||
                    pf::isEqual(changed->objectForKey(name), oldValue.get()))
                    changed->removeObjectForKey(name);
            }
        if (newAttributes)
            for (const auto& [key, newValue] : *newAttributes) {
                const QString name = pf::stringValue(key);
                if (!changed->objectForKey(name))
                    changed->setObjectForKey(newValue, name);
            }
        return pf::Ref<pf::Dictionary>(changed);
    });
    return copy;
}

void applyNoteStreamChangeSession(pf::MutableAttributedString* text, const VXStreamChangeSession* session)
{
    if (!text || !session)
        return;
    VXTextLocationAccessCache cache;
    VXTextLocationAccessCacheInit(&cache);
    VXTextLocation location = VXTextLocationMakePlain(0);
    for (;;) {
        location = searchForNextNoteStartingAtNoteStreamBackwards(text, location, nullptr, false);
        if (VXTextLocationNotFound(location))
            return;
        // A note in a table cell lives in the cell's own text, so the offset below counts in this
        // enclosing text and not in the outer one.
        pf::MutableAttributedString* enclosing = mutableAttributedStringEnclosingTextLocationAccessCache(text, location, &cache);
        const uint64_t offset = VXTextLocationGetFineOffset(location);
        auto* note = enclosing ? pf::as<VXNote>(enclosing->attributeAtIndex(kInlineNoteKey, offset, nullptr)) : nullptr;
        pf::Ref<VXNoteStream> stream = note ? note->stream() : nullptr;
        // Notes whose stream is not among the session's originals are passed over unchanged.
        const uint64_t index = stream ? session->indexOfOriginalStream(stream.get()) : pf::NotFound;
        auto* entry = index == pf::NotFound ? nullptr : pf::as<VXNoteStreamProxy>(session->streamList()->objectAtIndex(index));
        if (entry && note->text()) {
            pf::Ref<pf::AttributedString> converted = noteTextByApplyingNewAttributesOldAttributes(
                note->text(), entry->stream()->noteTextAttributes().get(), entry->originalStream()->noteTextAttributes().get());
            // The new note keeps the note's present stream object, not the working copy, which
            // serves here only as the source of the new attributes.
            pf::Ref<VXNote> replacement = VXNote::initWithTextStreamRuntimeID(converted.get(), stream.get(), note->runtimeID());
            if (replacement)
                enclosing->addAttributeValueRange(kInlineNoteKey, replacement, pf::makeRange(offset, 1));
        }
        // Without this step the search would find the same note again.
        location = VXTextLocationStepOneCharacter(location);
    }
}
