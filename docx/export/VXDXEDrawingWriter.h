#pragma once
// Graphic objects as DrawingML drawings: a picture (its bytes a media part
// of their own, PNG and JPEG as they are, other formats as PNG at the
// export's resolution) or a text box (a word-processing shape whose body
// holds the box's text). An object in the text without wrap is an inline
// drawing; one that text flows around is anchored in its column at its
// line, on the side its wrap leaves free. A floating element is anchored
// where it stands on its page, measured from the page's top left corner,
// with its wrap; it goes with the first paragraph on that page. A picture
// whose bytes do not decode is left out, with a log line.

#include "docx/export/VXDXEElements.h"
#include "docx/export/VXDXETextState.h"

#include "pf/Dictionary.h"

class VXDXETextContext;
class VXFloatingElement;
class VXGraphicObject;

class VXDXEDrawingWriter {
public:
    // The run holding the w:drawing of an object standing in the text, with
    // the character's properties (between the marks of its bookmark when it
    // is a cross-reference target); nothing when it cannot be shown.
    static VXDXEElementList elementsForGraphicObject(VXGraphicObject* object, const pf::Dictionary* characterAttributes,
                                                     const VXDXETextState& state, VXDXETextContext& context);
    // The same for an element floating on a page of the given height, in
    // a run of its own without properties.
    static VXDXEElementList elementsForFloatingElement(VXFloatingElement* element, double pageHeight,
                                                       VXDXETextContext& context);
    // `name` (pic:spPr or wps:spPr) holding the frame's size, its
    // rectangle, its fill and its line.
    static pf::Ref<VXXMLWriterElement> shapeProperties(const QString& name, VXGraphicObject* object);
};
