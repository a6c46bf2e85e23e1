#pragma once
// The drawable form of a planned page, made on demand. Rendering draws it
// and answers hit tests on it; the document asks only where the page lies
// and which text stands at a point of it, and the programs that print or
// preview documents have it draw itself.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>

class VXDocumentTextRange;
class VXRenderingDelegate;
namespace pf {
class GraphicsContext;
}

// What a page draws, as bits of the render options.
enum : uint32_t {
    // The page's background colour and background image.
    VXRenderOptionPageBackground = 0x1,
    // The content with its text backgrounds, floating elements, anchors and
    // links (the strikes' markup bit).
    VXRenderOptionPageContent = 0x4,
    // The bars beside tracked changes, where the page was given them.
    VXRenderOptionRevisionBars = 0x100,
};

class VXRenderedPage : public pf::Object {
public:
    // The page's rectangle; the points below are in its coordinates (top
    // down).
    virtual pf::Rect bounds() const = 0;
    // The text location at the point as if no floating element covered the
    // page: in the main text, a note, a header or footer; none where the
    // page shows no text.
    virtual pf::Ref<VXDocumentTextRange> documentLocationIgnoringFloatersAtPoint(pf::Point point) const = 0;
    // Draws the page into the rectangle of the context (y up, as the context
    // is). The delegate (or none: no editor marks) says what the view shows.
    // A page of a kind that cannot draw itself draws nothing.
    virtual void renderInRectContextRenderOptionsRenderingDelegate(pf::Rect rect, pf::GraphicsContext* context,
                                                                   uint32_t renderOptions,
                                                                   VXRenderingDelegate* delegate)
    {
        (void)rect;
        (void)context;
        (void)renderOptions;
        (void)delegate;
    }

    // Whether the page draws nothing but what its planned page laid out:
    // nothing another flow changes without laying the page out again (a
    // header or footer, with the page count, autotitles and fields they
    // show; numbered lines). Such a page's view may keep it across flows
    // that kept its planned page where it was.
    virtual bool showsOnlyItsPlannedText() const { return false; }
    // Moves the offsets of the text the page shows by delta, as a flow
    // that kept its planned page moved that page's text; answers false,
    // changing nothing, for a page that cannot follow (it is made again).
    virtual bool moveTextOffsetsBy(int64_t delta)
    {
        (void)delta;
        return false;
    }

    const char* className() const override { return "VXRenderedPage"; }
};
