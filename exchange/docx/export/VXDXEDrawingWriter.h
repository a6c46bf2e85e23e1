#pragma once
// Pictures in the text as DrawingML inline drawings: the image bytes as a
// media part of their own (PNG and JPEG as they are, other formats as PNG
// at the export's resolution), reached through a relationship of the part
// that shows them, and a w:drawing sized as the picture's frame. A picture
// whose bytes do not decode is left out, with a log line.

#include "exchange/docx/export/VXDXEElements.h"
#include "exchange/docx/export/VXDXETextState.h"

#include "pf/Dictionary.h"

class VXDXETextContext;
class VXInlineImage;

class VXDXEDrawingWriter {
public:
    // The run holding the picture's drawing; nothing when it cannot be shown.
    static VXDXEElementList elementsForInlineImage(VXInlineImage* image, const pf::Dictionary* characterAttributes,
                                                   const VXDXETextState& state, VXDXETextContext& context);
};
