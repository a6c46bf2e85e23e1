#pragma once
// A style that a modal editor opened from a document's Style menu changed
// in place: the change becomes one undo step of that document, so that it
// counts as an edit to save and Undo puts the old values back (Redo the new
// ones). Each turn tells the documents that styles changed, so that every
// text of the style is laid out again.

#include "attributes/styles/VXStyle.h"

#include "pf/Object.h"

class VXTarsinDocument;

// `before` holds the values the style had before the editor saved.
void VXRegisterStyleEditUndo(VXTarsinDocument* document, VXStyle* style, const pf::Ref<VXStyle>& before);
