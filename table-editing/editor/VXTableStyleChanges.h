#pragma once
// A table style lives outside the document's text: every table of the style
// shares it and the style set keeps it. Its changes are recorded for undo in
// the step that is open, so that undoing the table's own change (its row
// groups) takes the style back with it, whichever editor made the change.

#include "pf/Dictionary.h"
#include "pf/Object.h"

class VXStyleSet;
class VXTableStyle;
class VXUndoManager;

// Gives the style `attributes`; undo gives it `inverse` (and redo the same
// the other way round).
void VXSetTableStyleAttributesUndoably(VXUndoManager* undoManager, const pf::Ref<VXTableStyle>& style,
                                       const pf::Ref<pf::Dictionary>& attributes,
                                       const pf::Ref<pf::Dictionary>& inverse);
// Makes the style take everything of `source` but its place in the set
// (name, ID, attributes, templates), as VXStyle::applyStyle does; undo gives
// it back what it had.
void VXApplyTableStyleUndoably(VXUndoManager* undoManager, const pf::Ref<VXTableStyle>& style,
                               const pf::Ref<VXTableStyle>& source);
// Adds the style to the set's table styles unless it is there; undo takes it
// out again.
void VXAddTableStyleToStyleSetUndoably(VXUndoManager* undoManager, VXStyleSet* set, const pf::Ref<VXTableStyle>& style);
