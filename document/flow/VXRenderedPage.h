#pragma once
// The drawable form of a planned page, made on demand. Rendering draws it
// and answers hit tests on it; the document asks only where the page lies
// and which text stands at a point of it.

#include "pf/Geometry.h"
#include "pf/Object.h"

class VXDocumentTextRange;

class VXRenderedPage : public pf::Object {
public:
    // The page's rectangle; the points below are in its coordinates (top
    // down).
    virtual pf::Rect bounds() const = 0;
    // The text location at the point as if no floating element covered the
    // page: in the main text, a note, a header or footer; none where the
    // page shows no text.
    virtual pf::Ref<VXDocumentTextRange> documentLocationIgnoringFloatersAtPoint(pf::Point point) const = 0;

    const char* className() const override { return "VXRenderedPage"; }
};
