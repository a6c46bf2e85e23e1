#pragma once
// What a line strike asks of the decorations others attach to it: the
// spelling marks of its text (kept by spelling) and its list symbol (made
// by list numbering in layout, above this library). The line only lays
// them out and draws them.

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "pf/Object.h"

class VXLineStrike;

class VXLineSpellingMarks : public pf::Object {
public:
    // Places the marks against the line's glyph runs after the line's layout.
    virtual void layout(VXLineStrike* line) = 0;
    virtual void drawMarksInContext(pf::GraphicsContext* context, pf::Point lineOrigin, double lineHeight) = 0;
    virtual void clearMarks() {}
};

class VXLineListSymbolDrawing {
public:
    virtual ~VXLineListSymbolDrawing() = default;
    virtual void drawInContext(pf::GraphicsContext* context, uint32_t renderOptions, pf::Rect lineBounds,
                               double baseline) = 0;
};
