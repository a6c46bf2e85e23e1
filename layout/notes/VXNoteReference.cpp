/*
 * Tells the two kinds of note reference apart by dynamic cast. A null reference fails both casts,
 * giving no note and no number.
 */
#include "layout/notes/VXNoteReference.h"

#include "structures/notes/VXNote.h"
#include "strikes/lines/VXStringGlyphGlypher.h"

VXNote* VXNoteOfReference(const pf::Object* reference)
{
    if (auto* symbol = dynamic_cast<const VXNoteSymbolGlypher*>(reference))
        return symbol->note();
    return const_cast<VXNote*>(dynamic_cast<const VXNote*>(reference));
}

bool VXNoteIndexOfReference(const pf::Object* reference, uint64_t* noteIndex)
{
    auto* symbol = dynamic_cast<const VXNoteSymbolGlypher*>(reference);
    if (symbol && noteIndex)
        *noteIndex = symbol->noteIndex();
    // When this is false, *noteIndex keeps the caller's value.
    return symbol != nullptr;
}
