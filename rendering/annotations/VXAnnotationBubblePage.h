#pragma once
// One page of bubbles of the annotations pane: the bubbles of one rendered
// page that fit the pane's height, stacked so that each stands as near as it
// can to the height of its text without overlapping its neighbours. When
// the bubbles do not fit, the pane spreads them over several such pages.
//
// The frame lies in the pane's space; the bubbles' frames in the page's.

#include "rendering/annotations/VXAnnotationsPaneElementSpec.h"

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <vector>

class VXAnnotationBubblePage : public pf::Object {
public:
    static pf::Ref<VXAnnotationBubblePage> initWithFrame(pf::Rect frame);
    explicit VXAnnotationBubblePage(pf::Rect frame) : frame_(frame) {}

    pf::Rect frame() const { return frame_; }
    const std::vector<pf::Ref<VXAnnotationBubble>>& bubbles() const { return bubbles_; }
    VXAnnotationBubble* bubbleAtIndex(uint64_t index) const;
    void addBubble(pf::Ref<VXAnnotationBubble> bubble);
    VXAffineTransform contentTransform() const;

    double accumulatedBubbleHeight() const;
    // Whether the bubble's height still fits beside those already here.
    bool canAddBubble(const VXAnnotationBubble* bubble) const;

    // Stacks the bubbles; the offset moves the pane's space into the page's,
    // where the bubbles' locations are given.
    void layoutWithPageOffset(double pageOffset);
    // Raises bubble i (and, as far as needed, those above it) by up to the
    // delta; answers how far bubble i moved.
    double pushBubbleByDelta(uint64_t index, double delta);

    void drawInContextRectRenderOptionsRenderingDelegate(pf::GraphicsContext* context, pf::Rect rect,
                                                         uint32_t renderOptions, VXRenderingDelegate* delegate);
    void drawConnectionsInContext(pf::GraphicsContext* context, pf::Rect pageRectInView, double pageScaling,
                                  pf::Rect annotationsPaneRectInView, double annotationsPaneScaling,
                                  double pageLeftMargin, bool compactViewMode, uint32_t renderOptions);

    // Points and rectangles in the pane's space.
    VXAnnotationsPaneElementSpec hitTestPoint(pf::Point point) const;
    pf::Rect rectForElement(VXAnnotationsPaneElementSpec element) const;
    pf::Rect setHilightForElement(bool hilight, VXAnnotationsPaneElementSpec element);
    bool hilightForElement(VXAnnotationsPaneElementSpec element) const;
    // True when any bubble's mouse-over flag changed.
    bool updateMouseOverForPoint(pf::Point point);
    void addViewFeatureZonesRenderingDelegate(pf::MutableArray* zones, VXRenderingDelegate* delegate);

    const char* className() const override { return "VXAnnotationBubblePage"; }

private:
    pf::Point toLocal(pf::Point point) const { return {point.x - frame_.origin.x, point.y - frame_.origin.y}; }

    pf::Rect frame_;
    std::vector<pf::Ref<VXAnnotationBubble>> bubbles_;
};
