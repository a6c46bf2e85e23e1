#pragma once
// What the document window shows, as stored with a document: the window's
// bars, the page view's invisible marks and frames, and the state of the
// outline pane. Options are bit sets in memory and dictionaries of boolean
// numbers, one key per bit, in the document.

#include "pf/Dictionary.h"

#include <cstdint>

class VXXMLObjectBuilding;

// ---- window view options: bits 0 "toolbar", 1 "ruler", 2 "bottom-bar" ----
inline constexpr uint32_t VXWindowViewToolbar = 1u << 0;
inline constexpr uint32_t VXWindowViewRuler = 1u << 1;
inline constexpr uint32_t VXWindowViewBottomBar = 1u << 2;
// What a new document shows in a normal window, and in full screen.
inline constexpr uint32_t VXDefaultNormalWindowViewOptions = 7;
inline constexpr uint32_t VXDefaultFullscreenWindowViewOptions = 0;

pf::Ref<pf::Dictionary> dictionaryWithWindowViewOptions(uint32_t options);
// A missing key is a clear bit.
uint32_t getWindowViewOptions(const pf::Dictionary* dictionary);

// ---- document view options ----
// Marks of invisible characters in bits 0 to 8, frames and lines in bits 22
// to 31; bits 27 and 29 have no key and are not stored.
inline constexpr uint32_t VXDocumentViewFormulaFrame = 1u << 22;
inline constexpr uint32_t VXDocumentViewReferenceFrame = 1u << 24;
// A new document: bits 22 and 24 to 31.
inline constexpr uint32_t VXDefaultDocumentViewOptions = 0xFF400000u;

// A new "show-options" dictionary of the options.
pf::Ref<pf::MutableDictionary> dictionaryWithDocumentViewOptions(uint32_t options);
// Every key of the options as a boolean number, and "toolbar" and
// "paragraph-ruler" as YES, which readers of older versions take for the
// window's bars.
void setDocumentViewOptions(pf::MutableDictionary* dictionary, uint32_t options);
// Missing keys give their defaults: the frames of formulas and
// cross-references shown, everything else hidden.
uint32_t getDocumentViewOptions(const pf::Dictionary* dictionary);
// The window options as a document view option dictionary of an older
// version sets them: "toolbar" (bit 0) and "paragraph-ruler" (bit 1), where
// present, set or clear their bit.
uint32_t readDeprecatedViewOptionsToWindowViewOptions(const pf::Dictionary* dictionary, uint32_t windowOptions);

// ---- outline state ----
// The outline pane's state, stored under "outline-state": "display-tags-
// separately" and "show-comments" (VXBool), "disclosure-states" (VXBool per
// entry of the main outline), "tag-dictionaries" (per tag tree "tag-level",
// "tag-index" numbers, "tag-tree-open" VXBool, "subtree-identification"
// string, "subtree-is-open" VXBool).
// The state made from the form older versions stored ("mainMapDisclosureStates",
// "treeDictionaries" with "treeSpec" and "treeOpenState",
// "kDisplayTagsSeparately"); that form has no comments flag and no subtrees.
pf::Ref<pf::Dictionary> convertOldOutlineStateDictionary(const pf::Dictionary* old);
// Reads an outline state dictionary.
pf::Ref<VXXMLObjectBuilding> VXOutlineStateDictionaryBuilder();
