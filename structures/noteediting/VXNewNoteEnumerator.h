#pragma once
// Walks the notes of a text in text order, forwards or backwards, table
// cells included, answering each note with the location of its placeholder.
// The note-stream operations of a text use it to find whether notes of some
// streams are left and to move or delete them.

#include "text/locations/VXTextLocation.h"

#include "pf/AttributedString.h"
#include "pf/Object.h"

class VXNote;

class VXNewNoteEnumerator : public pf::Object {
public:
    VXNewNoteEnumerator(const pf::AttributedString* string, VXTextLocation location, bool backwards);
    // Forwards from the start of the text.
    static pf::Ref<VXNewNoteEnumerator> noteEmumeratorWithString(const pf::AttributedString* string);
    // Backwards from the end of the text.
    static pf::Ref<VXNewNoteEnumerator> backwardsNoteEmumeratorWithString(const pf::AttributedString* string);
    static pf::Ref<VXNewNoteEnumerator> initWithStringLocationBackwards(const pf::AttributedString* string,
                                                                        VXTextLocation location, bool backwards);

    // The next note of the walk; none once it is over (and for a walk
    // without a text).
    VXNote* nextNote();
    // The placeholder of the note last answered (before the first call, where
    // the walk starts; the not-found location once it is over). Backwards too
    // this is the placeholder's own location, not the backward form the walk
    // goes on from.
    VXTextLocation noteLocation() const;

    const char* className() const override { return "VXNewNoteEnumerator"; }

private:
    pf::Ref<pf::AttributedString> string_;
    // Backwards, in the backward form of the segment walk
    // (its enclosing coordinates one higher), so the walk goes on from it.
    VXTextLocation location_;
    bool backwards_ = false;
    bool beenThere_ = false;
};
