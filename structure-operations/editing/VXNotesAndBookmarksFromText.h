#pragma once
// Model objects made from existing text for the editing commands and the
// replace actions: a note moved to another note stream, a span of text made
// the text of a new note, a selection made the name of a new bookmark.
//
// They stand with the operations (not beside VXNote and VXBookmark) because
// they flatten and restyle text with the text-part operations.

#include "structures/notes/VXNote.h"
#include "structures/objects/VXBookmark.h"

#include "pf/AttributedString.h"

#include <QString>

#include <functional>

class VXNoteStream;

// The note's text restyled from its stream's note-text attributes to the new
// stream's (kept as it is when restyling gives none), in the new stream,
// with the same runtime identifier.
pf::Ref<VXNote> noteByConvertingToNoteStream(const VXNote* note, VXNoteStream* stream);
// A new note in the stream whose text is the source's characters with the
// stream's note formatting only (the source's own formatting is dropped; its
// first paragraph's direction is kept unless the stream sets one).
pf::Ref<VXNote> noteWithTarsinAttributedStringNoteStream(const pf::AttributedString* source, VXNoteStream* stream);
// A new bookmark named after the selection's plain text ("untitled bookmark"
// when none remains), the block (when given) deciding the final name.
pf::Ref<VXBookmark> bookmarkWithTarsinAttributedStringUniqueifingBlock(
    const pf::AttributedString* selection, const std::function<QString(const QString&)>& uniqueifingBlock);
