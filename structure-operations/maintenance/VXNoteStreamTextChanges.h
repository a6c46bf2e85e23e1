#pragma once
// Carrying a change of the note-text attributes of note streams into the
// notes of a text: each note's text moves from its stream's old defaults to
// the new ones, keeping what was set on it by hand.

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/MutableAttributedString.h"

class VXStreamChangeSession;

// Every note of the text (table cells included) is replaced by a new note of
// the same stream and runtime identifier whose text is converted from the
// original stream's note-text attributes to those of its working copy in the
// session.
void applyNoteStreamChangeSession(pf::MutableAttributedString* text, const VXStreamChangeSession* session);

// A copy of a note text converted from the old note-text attributes to the
// new: values that followed the old defaults follow the new ones, values set
// by hand stay, the text's own paragraph and character style references give
// way to the new ones, and the direction is kept.
pf::Ref<pf::AttributedString> noteTextByApplyingNewAttributesOldAttributes(const pf::AttributedString* noteText,
                                                                          const pf::Dictionary* newAttributes,
                                                                          const pf::Dictionary* oldAttributes);
