// The annotations pane at a page's side: a bubble for each comment and
// tracked change on the page, made from the page's annotations when first
// needed, drawn with lines to their text, and a click on a comment's bubble
// answered with the place in the comment's text under it.

#include "window/pages/VXPageView.h"

#include "editing/text/accessors/VXTransformFunctions.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "model/structures/revisions/VXAnnotationLocation.h"
#include "rendering/pages/annotations/VXAnnotationBubble.h"
#include "rendering/pages/page/VXTextShowingPage.h"

#include "pf/UserDefaults.h"

namespace {

// Whether bubbles show their author and date: yes unless set otherwise.
bool pageViewAnnotationSetting(const QString& key)
{
    const pf::Ref<pf::Object> stored = pf::UserDefaults::standard()->objectForKey(key);
    return !stored || pf::UserDefaults::standard()->boolForKey(key);
}

} // namespace

VXAnnotationsPane* VXPageView::documentPageAnnotationsPane() const
{
    if (!annotationsPaneVisible_)
        return nullptr;
    if (annotationsPane_)
        return annotationsPane_.get();
    auto* self = const_cast<VXPageView*>(this);
    pf::Ref<VXAnnotationsPane> pane = VXAnnotationsPane::initWithSizeOwnerDrawUserNameDrawDate(
        {VXAnnotationsPane::kPaneWidth, nominalContentSize().height}, self,
        pageViewAnnotationSetting(QStringLiteral("VXShowAnnotationBubbleUserName")),
        pageViewAnnotationSetting(QStringLiteral("VXShowAnnotationBubbleDates")));
    VXTextShowingPage* page = documentPageRendering();
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModel() : nullptr;
    if (page && model) {
        pf::Ref<pf::MutableArray> collected = pf::MutableArray::create();
        pf::Ref<pf::Array> ranges = page->collectTextRanges();
        for (uint64_t i = 0; ranges && i < ranges->count(); ++i)
            if (auto* range = pf::as<VXDocumentTextRange>(ranges->objectAtIndex(i)))
                for (const pf::Ref<VXAnnotationLocation>& location :
                     model->collectAnnotationLocationsForDocumentTextRange(range))
                    collected->addObject(location);
        pf::Ref<pf::Array> placed = page->positionAndFilterAnnotationLocationsExtraLocation(collected.get(), nullptr);
        if (placed && placed->count() > 0)
            pane->setAnnotationLocationsPageOffset(placed.get(), measurements().annotationsPanePageOffset);
    }
    // A pane made again keeps the bubble page the reader turned to.
    pane->setCurrentBubblePageIndex(lastAnnotationPaneBubblePageIndex_);
    annotationsPane_ = pane;
    return annotationsPane_.get();
}

VXAffineTransform VXPageView::documentPageAnnotationsPaneTransform() const
{
    const VXPageViewMeasurements m = measurements();
    VXAffineTransform t;
    t.a = t.d = m.annotationsPaneScale;
    t.tx = m.annotationsPaneRect.origin.x;
    t.ty = m.annotationsPaneRect.origin.y;
    return t;
}

void VXPageView::clearAnnotationPane()
{
    if (!annotationsPane_)
        return;
    lastAnnotationPaneBubblePageIndex_ = annotationsPane_->currentBubblePageIndex();
    annotationsPane_ = nullptr;
}

void VXPageView::refreshAnnotationPane()
{
    clearAnnotationPane();
    setNeedsDisplay();
}

pf::Ref<VXDocumentTextRange> VXPageView::currentDocumentTextRange()
{
    return owner_ ? owner_->currentDocumentTextRangeForPageView(*this) : nullptr;
}

void VXPageView::refreshRectForAnnotationsPaneRect(pf::Rect rect)
{
    setNeedsDisplayInRect(VXAffineTransformApplyToRect(documentPageAnnotationsPaneTransform(), rect));
}

void VXPageView::drawAnnotationsPane(pf::GraphicsContext& context, const VXPageViewMeasurements& m, uint32_t options)
{
    VXAnnotationsPane* pane = documentPageAnnotationsPane();
    if (!pane || m.annotationsPaneScale <= 0)
        return;
    VXRenderingDelegate* delegate = owner_ ? owner_->renderingDelegate() : nullptr;
    context.saveGState();
    context.translate(m.annotationsPaneRect.origin.x, m.annotationsPaneRect.origin.y);
    context.scale(m.annotationsPaneScale, m.annotationsPaneScale);
    pane->drawInContextRectRenderOptionsRenderingDelegate(
        &context,
        pf::makeRect(0, -m.annotationsPaneRect.origin.y / m.annotationsPaneScale,
                     m.annotationsPaneRect.size.width / m.annotationsPaneScale,
                     bounds().size.height / m.annotationsPaneScale),
        options, delegate);
    context.restoreGState();
    VXRenderedPage* page = documentPageRendering();
    const double leftMargin = page ? contentBoundsOfPage().origin.x : 0;
    pane->drawConnectionsInContext(&context, m.wholePageRect, m.pageScale, m.annotationsPaneRect,
                                   m.annotationsPaneScale, leftMargin, compactViewMode_, options);
}

pf::Ref<VXDocumentTextRange> VXPageView::commentLocationAtViewPoint(pf::Point viewPoint)
{
    const VXPageViewMeasurements m = measurements();
    if (!annotationsPaneVisible_ || !pf::rectContainsPoint(m.annotationsPaneRect, viewPoint))
        return nullptr;
    VXAnnotationsPane* pane = documentPageAnnotationsPane();
    if (!pane)
        return nullptr;
    const VXAffineTransform paneToView = documentPageAnnotationsPaneTransform();
    const pf::Point inPane = VXAffineTransformApplyToPoint(VXAffineTransformInvert(paneToView), viewPoint);
    const VXAnnotationsPaneElementSpec hit = pane->hitTestPoint(inPane);
    if (hit.elementType != VXAnnotationsPaneElementBubble)
        return nullptr;
    VXAnnotationBubble* bubble = pane->getBubble(hit.bubbleSpec);
    VXAnnotationLocation* annotation = bubble ? bubble->location() : nullptr;
    if (!annotation || !bubble->isComment() || !annotation->documentTextRange())
        return nullptr;
    // Into the bubble's text, as the comment's frame accessor maps it.
    VXAffineTransform textToView = bubble->contentTransform();
    if (hit.bubbleSpec.bubblePageIndex < pane->bubblePages().size())
        textToView = VXAffineTransformConcat(textToView,
                                             pane->bubblePages()[hit.bubbleSpec.bubblePageIndex]->contentTransform());
    textToView = VXAffineTransformConcat(textToView, paneToView);
    const pf::Point inText = VXAffineTransformApplyToPoint(VXAffineTransformInvert(textToView), viewPoint);
    const VXCharacterEdge edge = bubble->hitTestContainerAdjustForClick(inText, true);
    pf::Ref<VXDocumentTextRange> inComment =
        annotation->documentTextRange()->startLocation()->locationByMakingAnnotationWithID(
            annotation->annotationUniqueID());
    return inComment ? inComment->locationBySettingCharacterEdge(edge) : nullptr;
}

// ---- the pointer over the pane

namespace {

// Far outside any pane: every highlight goes off.
constexpr pf::Point kPageViewNowhere{50000, 50000};

} // namespace

void VXPageView::mouseOverUpdateWithPoint(pf::Point viewPoint)
{
    const VXPageViewMeasurements m = measurements();
    const bool overPane = annotationsPaneVisible_ && pf::rectContainsPoint(m.annotationsPaneRect, viewPoint);
    if (!overPane) {
        clearMouseOverTracking();
        return;
    }
    VXAnnotationsPane* pane = documentPageAnnotationsPane();
    if (!pane)
        return;
    mouseOverPane_ = true;
    const VXAffineTransform paneToView = documentPageAnnotationsPaneTransform();
    pane->updateMouseOverForPoint(VXAffineTransformApplyToPoint(VXAffineTransformInvert(paneToView), viewPoint));
}

void VXPageView::clearMouseOverTracking()
{
    if (!mouseOverPane_)
        return;
    mouseOverPane_ = false;
    if (annotationsPane_)
        annotationsPane_->updateMouseOverForPoint(kPageViewNowhere);
}
