#pragma once
// What every modal style editor does around its session: tell the person
// that a style of a locked set cannot change, and take the palettes and the
// style managers away from the documents while the editor's window runs,
// so that nothing chosen in them reaches a document's text. The editor then
// registers itself with the palettes it needs.

class VXStyle;
class VXStyleSet;

// Runs the editor of the style's kind in create mode with no owner: a style
// made from the text, not yet in the set. True when the person created it;
// false too for a kind that has no editor here.
bool VXRunStyleEditorForNewStyle(VXStyle* style, VXStyleSet* set);

// "Locked style set", with a word on how to change the style after all.
void VXShowLockedStyleAlert();

// Every palette and style manager loses its front client; the character
// palette and the character style manager get the inert blocker instead, so
// that they show themselves off rather than empty. Blocking twice leaves
// the same state.
void VXBlockAllManagersAndPalettes();
// Withdraws the blocker; the rest take their next front client as usual.
void VXUnblockAllManagersAndPalettes();
