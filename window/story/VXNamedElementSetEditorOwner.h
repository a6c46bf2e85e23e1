#pragma once
// What the characters or locations field of a story point's form tells
// the form: the badges changed, or a badge names an element to be made.
// Kept apart from the field so that the form can listen without reading the
// field's text editing.

class VXNamedElement;
class VXNamedElementSetEditor;

class VXNamedElementSetEditorOwner {
public:
    virtual ~VXNamedElementSetEditorOwner() = default;
    // The element stands for no object yet: the owner makes one and gives
    // the field its new repertoire and element list.
    virtual void namedElementSetEditorCreateItemForElement(VXNamedElementSetEditor&, VXNamedElement*) {}
    virtual void namedElementSetEditorChanged(VXNamedElementSetEditor&) {}
};
