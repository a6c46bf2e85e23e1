#pragma once
// The two sides of a modal style editor: the editor, which every style
// kind's editor window implements, and its owner, which opened it and is told
// when it closes. An editor edits a private copy of its style and writes it
// into the style only when it saves.

#include "pf/Object.h"

class VXStyle;

class VXStyleEditor : public pf::Object {
public:
    // The style being edited; owners find editors by this object's identity.
    virtual VXStyle* originalStyle() const = 0;
    // Drops the pending copy and turns to another style of the same kind and set.
    virtual void editStyle(VXStyle* style) = 0;
    // Applies pending changes to the edited style; nothing without changes.
    virtual void saveChanges() = 0;
    virtual bool didMakeChanges() const = 0;
};

class VXStyleEditorOwner {
public:
    virtual ~VXStyleEditorOwner() = default;
    // The editor closed, having saved or not.
    virtual void styleEditorDidModifyStyle(VXStyleEditor* editor, bool saved) = 0;
    virtual void styleEditorJumpToAdjacentStyle(VXStyleEditor* editor, bool next) = 0;
    virtual bool styleEditorCanJumpToAdjacentStyle(VXStyleEditor* editor, bool next) = 0;
    // Whether the editor shows its previous and next buttons at all.
    virtual bool styleEditorShouldSupportsJumpToAdjacentStyle(VXStyleEditor* editor) = 0;
};
