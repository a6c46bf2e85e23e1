/*
 * Turns note reference glyphs into drawn symbols in one pass over the array. For a reference whose
 * note is found through the text's attributes, the note state is stepped, and a symbol glypher for
 * the resulting index is made, retained and put into the glyph. The state is stepped in array
 * order, so that order decides the numbers. References without a note get a replacement text, or
 * are cleared when there is no text at all.
 */
#include "strikes/makers/GG_ResolveAllNotes.h"

#include "strikes/lines/VXStringGlyphGlypher.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "paragraph/generation/VXParagraphGlyphs.h"

namespace {

const QString kMissingNoteText = QStringLiteral("<missing note>");

bool isSet(const VXBool* value) { return value && value->value() != 0; }

// The attributes are written only when the offset lies inside the text, so the caller starts them
// at null.
VXNote* noteAt(const pf::AttributedString* text, uint64_t offset, pf::Dictionary** attributes)
{
    if (!text || offset >= text->length())
        return nullptr;
    *attributes = text->attributesAtIndex(offset, nullptr);
    return *attributes ? dynamic_cast<VXNote*>((*attributes)->objectForKey(kInlineNoteKey)) : nullptr;
}

} // namespace

void GG_ResolveAllNotes(VXGlyphGenerator* gg, const VXNoteStreamContainer* noteMarkingOwner,
                        const pf::AttributedString* attributedString, pf::Ref<pf::MutableArray>* noteGlyphers,
                        VXNoteNumbering* noteState)
{
    if (!gg)
        return;
    for (uint64_t i = 0; i < gg->count; ++i) {
        VXGGGlyph& glyph = gg->glyphs[i];
        if (glyph.fGlyphUnicode != VXGGNoteCharacter)
            continue;
        pf::Dictionary* attributes = nullptr;
        VXNote* note = noteMarkingOwner ? noteAt(attributedString, glyph.fGlyphOffset, &attributes) : nullptr;
        if (note) {
            const pf::Ref<VXNoteStream> stream = note->stream();
            // Stepping moves the numbering on, so it happens once per note found, and missing
            // notes use up no number. Without a state the index is 0.
            const uint64_t index = noteState ? noteState->stepNote(stream.get()) : 0;
            // An odd direction level means right to left: level 1 gives 3, level 2 gives 0.
            auto glypher = VXNoteSymbolGlypher::initWithNote(
                pf::Ref<VXNote>(note), index, attributes, (glyph.fGlyphDirLevel & 1) ? 3 : 0,
                isSet(noteMarkingOwner->markNotesOnScreen()), isSet(noteMarkingOwner->markNotesOnPrint()));
            GG_RetainGlypher(gg, glypher.get());
            if (noteGlyphers) {
                if (!*noteGlyphers)
                    *noteGlyphers = pf::MutableArray::create();
                (*noteGlyphers)->addObject(glypher);
            }
            glyph.fGlyphGID = VXGGNoteSymbolGlyph;
            glyph.fGlyphGlypher = glypher.get();
            glyph.fGlyphX.fFloat = glypher->getGlyphWidth(VXGGNoteSymbolGlyph);
            continue;
        }
        if (!attributedString) {
            glyph = VXGGGlyph{};
            continue;
        }
        pf::Ref<VXGlypher> made;
        glyph = stringGlyphFromGlyphGGString(attributedString, glyph, kMissingNoteText, &made);
        if (made)
            GG_RetainGlypher(gg, made.get());
    }
}
