#pragma once
// Note references in a glyph array get their numbers: each U+F600 glyph
// becomes the symbol of its note, numbered by the note state of the flow.

#include "typesetting/glyphs/VXGlyphGenerator.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"

class VXNoteStream;
class VXNoteStreamContainer;

// What numbers the notes of a flow: each call answers the index of the
// next note of the stream.
class VXNoteNumbering {
public:
    virtual ~VXNoteNumbering() = default;
    virtual uint64_t stepNote(VXNoteStream* stream) = 0;
};

// noteMarkingOwner says whether note symbols are framed on screen and in
// print; noteGlyphers is made on first use and receives every note-symbol
// glypher made. A reference without its note (or without an owner) shows
// "<missing note>"; without a text, the glyph is emptied.
void GG_ResolveAllNotes(VXGlyphGenerator* gg, const VXNoteStreamContainer* noteMarkingOwner,
                        const pf::AttributedString* attributedString, pf::Ref<pf::MutableArray>* noteGlyphers,
                        VXNoteNumbering* noteState);
