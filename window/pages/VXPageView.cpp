/*
 * Shows one planned page scaled into a view's frame, and converts points and rectangles between
 * page and view. The plan is the source: documentPageRendering makes a rendered page from it on
 * demand, and drawRect and documentLocationAtPoint both work on that kept rendering. Geometry is
 * not stored; measurements works it out anew from the frame, the plan and the view flags, so
 * drawing, conversion and hit testing agree. The plan's layout stamp and text offset are noted
 * with the rendering, and after a new flow they decide whether it is shifted and kept or dropped.
 * Replacing the plan must drop the rendering, since the two are assumed to match.
 */
#include "window/pages/VXPageView.h"
#include "rendering/annotations/VXAnnotationsPane.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/features/VXGhostInlineIndicator.h"
#include "window/pages/VXPagePositioningMap.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "structures/changes/VXChangeAuthorList.h"

#include "rendering/flachtas/VXSuperContainer.h"
#include "rendering/page/VXChangeMarks.h"
#include "rendering/page/VXTextShowingPage.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

// Render option bits the view adds to the base ones.
constexpr uint32_t RenderFocused = 0x800;
// Set in the negative sense: renderOptions adds it while the pane is hidden.
constexpr uint32_t RenderWithoutAnnotationsPane = 0x100;
constexpr uint32_t RenderDark = 0x400;
constexpr uint32_t RenderCompact = 0x20;
// No guide line between the header (footer) being edited and the text.
constexpr uint32_t RenderEditingHeader = 0x8;
constexpr uint32_t RenderEditingFooter = 0x10;

// In unscaled page units. Only compact view needs it, because there the marks strip may take part
// of the room beside the content; otherwise the pane gets whatever width the page leaves.
constexpr double AnnotationsPaneWidth = 168;

} // namespace

// Forwards to the map so that the width a view divides by when finding its scale is the one the
// map uses for nominal page view sizes.
pf::Size VXPageView::nominalPageViewSize(pf::Size pageSize, pf::Size contentSize, bool annotationsPaneVisible,
                                         bool marksStripVisible, bool compactViewMode)
{
    return VXPagePositioningMap::nominalPageViewSize(pageSize, contentSize, annotationsPaneVisible, marksStripVisible,
                                                     compactViewMode);
}

// Works backwards from the view's size to the scale. Say the page is 600 by 800, the nominal width
// with the pane 768 and the view 400 by 420: 400 / 768 * 600 is 312.5, floored to 312, so the
// scale is 0.52 and the visible height 416. The page then lies at x 88, y 4, and the pane takes
// the 88 on its left.
VXPageViewMeasurements VXPageView::measurementsForViewSize(pf::Size viewSize, pf::Size pageSize,
                                                           const pf::Rect& contentBounds, bool annotationsPaneVisible,
                                                           bool marksStripVisible, bool compactViewMode)
{
    VXPageViewMeasurements m;
    const double nominalWidth =
        nominalPageViewSize(pageSize, contentBounds.size, annotationsPaneVisible, marksStripVisible, compactViewMode)
            .width;
    // What has to fit in the visible rectangle: the content area alone in compact view, the whole
    // page otherwise.
    const pf::Size basis = compactViewMode ? contentBounds.size : pageSize;
    // Without a page or width there is nothing to divide by. The result keeps its zeros, so
    // callers that divide by pageScale must test it first.
    if (nominalWidth <= 0 || basis.width <= 0)
        return m;
    const double visibleWidth = std::floor(viewSize.width / nominalWidth * basis.width);
    // Taken from the floored width, not from the view's ratio, so that the page fills exactly a
    // whole number of view units across. The height follows from this scale and may be fractional.
    m.pageScale = visibleWidth / basis.width;
    const double visibleHeight = basis.height * m.pageScale;
    // The view's y axis points upwards, so subtracting the height puts the page against the top
    // edge and leaves spare room below it.
    m.visiblePageRect = pf::makeRect(0, viewSize.height - visibleHeight, visibleWidth, visibleHeight);
    if (annotationsPaneVisible) {
        // The pane stands left of the page, which is flush with the right edge.
        m.visiblePageRect.origin.x = viewSize.width - visibleWidth;
        double paneWidth = viewSize.width - visibleWidth;
        // With content 400 wide, a nominal width of 580 and a view 290 wide, the content gets 200
        // and the pane 84; the 6 left between them belong to the strip.
        if (compactViewMode) {
            // Between pane and content: the marks strip, scaled.
            paneWidth = std::floor(viewSize.width / nominalWidth * AnnotationsPaneWidth);
            // Kept in unscaled page units, unlike the rectangles beside it.
            m.annotationsPanePageOffset = contentBounds.origin.y;
        }
        m.annotationsPaneRect = pf::makeRect(0, m.visiblePageRect.origin.y, paneWidth, visibleHeight);
        m.annotationsPaneScale = m.pageScale;
    } else if (compactViewMode && marksStripVisible) {
        // No pane here, but the strip still needs its room at the left, so the content moves flush
        // with the right edge.
        m.visiblePageRect.origin.x = viewSize.width - visibleWidth;
    }
    if (compactViewMode) {
        // The full page reaches beyond the visible part. With content starting 72 in from the
        // page's left and a scale of 0.5, the whole page starts 36 left of the visible rectangle.
        m.wholePageRect = pf::makeRect(m.visiblePageRect.origin.x - contentBounds.origin.x * m.pageScale,
                                       m.visiblePageRect.origin.y - contentBounds.origin.y * m.pageScale,
                                       pageSize.width * m.pageScale, pageSize.height * m.pageScale);
    } else {
        m.wholePageRect = m.visiblePageRect;
    }
    return m;
}

// The base class is initialised before the members, so pagePlan can still be read for the first
// frame; it is moved from only afterwards. That frame is the page at its unscaled size, or empty
// without a plan.
VXPageView::VXPageView(pf::Ref<VXPlannedPage> pagePlan, VXPageViewOwner* owner)
    : View(pf::makeRect(0, 0, pagePlan ? pagePlan->pageBounds().size.width : 0,
                        pagePlan ? pagePlan->pageBounds().size.height : 0)),
      pagePlan_(std::move(pagePlan)), owner_(owner), editorView_(pf::make<VXPageEditorView>(this))
{
    // drawRect fills the whole view first: a redraw of a few lines of the
    // page need not draw the document view's background behind it too.
    setOpaque(true);
}

VXPageView::~VXPageView()
{
    // Frame accessors made over this page may outlive it.
    editorView_->detach();
}

// Goes through the non-const overload, so even this const call may make, shift or drop the
// rendering. Null when there is no rendering or it is not a text showing page.
VXTextShowingPage* VXPageView::documentPageRendering() const
{
    return dynamic_cast<VXTextShowingPage*>(const_cast<VXPageView*>(this)->documentPageRendering());
}

// The same mapping as pagePointToView written as a matrix; the two must change together, or text
// positions found through the transform part from what the view converts.
VXAffineTransform VXPageView::documentPageRenderingTransform() const
{
    const VXPageViewMeasurements m = measurements();
    const pf::Point content = compactViewMode_ ? contentBoundsOfPage().origin : pf::ZeroPoint;
    VXAffineTransform t;
    t.a = t.d = m.pageScale;
    t.tx = m.visiblePageRect.origin.x - content.x * m.pageScale;
    t.ty = m.visiblePageRect.origin.y - content.y * m.pageScale;
    return t;
}

void VXPageView::setPagePlan(pf::Ref<VXPlannedPage> pagePlan)
{
    setPagePlanWithoutRedraw(std::move(pagePlan));
    setNeedsDisplay();
}

// The plan is replaced first and the rendering made from the old one dropped at once, so no later
// step can pair the new plan with the old rendering.
void VXPageView::setPagePlanWithoutRedraw(pf::Ref<VXPlannedPage> pagePlan)
{
    pagePlan_ = std::move(pagePlan);
    dropRendering();
    clearAnnotationPane();
    adjustHooterOverlay();
}

bool VXPageView::takePagePlanOfNewFlow(pf::Ref<VXPlannedPage> pagePlan)
{
    // Whether the rendering can follow is asked when it is next needed:
    // views of a long book may hold many renderings, most never asked
    // for again before the next edit. The plan's stamp and offset are
    // its own until then, so the answer is the same.
    if (pageRendering_ && pagePlan && pagePlan == pagePlan_ && renderingLayoutStamp_ != 0
        && renderingShowsOnlyItsPlannedText_) {
        // Only this flag is set; the stored stamp and offset stay those of the last settled state,
        // which renderingFollowsItsPlan compares against. Several flows in a row therefore settle
        // in one step.
        renderingMayHaveMoved_ = true;
        // The bubbles follow the comments' texts, which any edit may change.
        clearAnnotationPane();
        return true;
    }
    setPagePlanWithoutRedraw(std::move(pagePlan));
    return false;
}

// Unlike documentPageRendering, this never makes a rendering: a view that has none, or whose
// rendering no longer fits, answers false.
bool VXPageView::settleKeptRendering()
{
    if (pageRendering_ && renderingMayHaveMoved_ && !renderingFollowsItsPlan())
        dropRendering();
    return pageRendering_ != nullptr;
}

// Needs both a rendering and a plan: callers test the first, and the flag is raised only for a
// plan that is not null. The flag is cleared up front because either answer settles the question;
// on false the caller must drop the rendering.
bool VXPageView::renderingFollowsItsPlan()
{
    renderingMayHaveMoved_ = false;
    if (pagePlan_->layoutStamp() != renderingLayoutStamp_)
        return false;
    // The flow kept the page: its text moved with the edits before it.
    const uint64_t offset = pagePlan_->logicalOffset();
    // Signed, because text before the page may have been removed: a page that began at 150 and now
    // begins at 120 gives -30. An unsigned difference would wrap round.
    const int64_t delta = int64_t(offset) - int64_t(renderingLogicalOffset_);
    if (delta != 0 && !pageRendering_->moveTextOffsetsBy(delta))
        return false;
    // The next shift is counted from here; left at the old value, the same move would be applied
    // twice.
    renderingLogicalOffset_ = offset;
    return true;
}

// The rendering is kept, as compact view reaches it only at drawing time, through the transform
// and a render option.
void VXPageView::setCompactViewMode(bool flag)
{
    if (flag == compactViewMode_)
        return;
    compactViewMode_ = flag;
    clearAnnotationPane();
    setNeedsDisplay();
}

void VXPageView::setAnnotationsPaneVisible(bool flag)
{
    if (flag == annotationsPaneVisible_)
        return;
    annotationsPaneVisible_ = flag;
    clearAnnotationPane();
    setNeedsDisplay();
}

void VXPageView::setRevisionMarksVisible(bool flag)
{
    if (flag == revisionMarksVisible_)
        return;
    revisionMarksVisible_ = flag;
    dropRendering();
    clearAnnotationPane();
}

void VXPageView::setSideMarksVisible(bool flag)
{
    if (flag == sideMarksVisible_)
        return;
    sideMarksVisible_ = flag;
    dropRendering();
    clearAnnotationPane();
}

pf::Rect VXPageView::contentBoundsOfPage() const { return pagePlan_ ? pagePlan_->contentBounds() : pf::ZeroRect; }

// Either kind of marks calls for the strip, so they share one flag here. Without a plan the sizes
// are zero and the scale comes out as 0.
VXPageViewMeasurements VXPageView::measurements() const
{
    const pf::Size pageSize = pagePlan_ ? pagePlan_->pageBounds().size : pf::ZeroSize;
    return measurementsForViewSize(frame().size, pageSize, contentBoundsOfPage(), annotationsPaneVisible_,
                                   sideMarksVisible_ || revisionMarksVisible_, compactViewMode_);
}

pf::Size VXPageView::nominalContentSize() const
{
    if (!pagePlan_)
        return pf::ZeroSize;
    return compactViewMode_ ? contentBoundsOfPage().size : pagePlan_->pageBounds().size;
}

VXRenderedPage* VXPageView::documentPageRendering()
{
    if (pageRendering_ && renderingMayHaveMoved_ && !renderingFollowsItsPlan())
        dropRendering();
    if (!pageRendering_ && pagePlan_) {
        pageRendering_ = pagePlan_->makeRenderedPage(owner_ ? owner_->documentModel() : nullptr);
        // Noted together with the making, so that later comparisons are against the plan as this
        // rendering shows it.
        renderingLayoutStamp_ = pagePlan_->layoutStamp();
        renderingLogicalOffset_ = pagePlan_->logicalOffset();
        renderingShowsOnlyItsPlannedText_ = pageRendering_ && pageRendering_->showsOnlyItsPlannedText();
        renderingMayHaveMoved_ = false;
    }
    return pageRendering_.get();
}

void VXPageView::renderAgainFromPlan()
{
    dropRendering();
    setNeedsDisplay();
}

void VXPageView::clearSpellingMarksRendering()
{
    if (pagePlan_)
        pagePlan_->clearSpellingMarksRendering();
}

pf::Point VXPageView::pagePointToView(pf::Point p) const
{
    const VXPageViewMeasurements m = measurements();
    const pf::Point content = compactViewMode_ ? contentBoundsOfPage().origin : pf::ZeroPoint;
    return {m.visiblePageRect.origin.x + (p.x - content.x) * m.pageScale,
            m.visiblePageRect.origin.y + (p.y - content.y) * m.pageScale};
}

// The inverse of pagePointToView. A scale of 0, as without a plan, gives the zero point instead of
// a division by zero.
pf::Point VXPageView::viewPointToPage(pf::Point p) const
{
    const VXPageViewMeasurements m = measurements();
    if (m.pageScale <= 0)
        return pf::ZeroPoint;
    const pf::Point content = compactViewMode_ ? contentBoundsOfPage().origin : pf::ZeroPoint;
    return {(p.x - m.visiblePageRect.origin.x) / m.pageScale + content.x,
            (p.y - m.visiblePageRect.origin.y) / m.pageScale + content.y};
}

// Starts from the whole page's origin, which already has the compact content offset taken off, so
// no content term appears. With the visible part at x 10, content at 72 and scale 0.5, page x 172
// gives -26 + 86 = 60, just as pagePointToView gives 10 + 50.
pf::Rect VXPageView::pageRectToView(const pf::Rect& r) const
{
    const VXPageViewMeasurements m = measurements();
    return pf::makeRect(m.wholePageRect.origin.x + r.origin.x * m.pageScale,
                        m.wholePageRect.origin.y + r.origin.y * m.pageScale, r.size.width * m.pageScale,
                        r.size.height * m.pageScale);
}

// Asks from the top layer down: a comment bubble in the pane, then floating elements, then the
// page's text. Null when no page can be rendered; without a superview the point is taken as the
// view's own.
pf::Ref<VXDocumentTextRange> VXPageView::documentLocationAtPoint(pf::Point pointInSuperview)
{
    VXRenderedPage* page = documentPageRendering();
    if (!page)
        return nullptr;
    const pf::Point inView = superview() ? superview()->convertPointToView(pointInSuperview, this) : pointInSuperview;
    if (pf::Ref<VXDocumentTextRange> inComment = commentLocationAtViewPoint(inView))
        return inComment;
    const pf::Point onPage = viewPointToPage(inView);
    // The rendered page counts its points upwards from its bottom, as the
    // page view's page space does. A floating element over the text is
    // what the press is on.
    if (auto* floaters = dynamic_cast<VXSuperContainer*>(page)) {
        // Page points count from zero while the container's bounds may start elsewhere: with an
        // origin of (5, 0), page point (10, 20) is asked for as (15, 20).
        const pf::Rect bounds = page->bounds();
        return floaters->documentLocationAtPoint(pf::makePoint(onPage.x + bounds.origin.x, onPage.y + bounds.origin.y));
    }
    return page->documentLocationIgnoringFloatersAtPoint(onPage);
}

void VXPageView::setTrackingGuides(std::vector<pf::Ref<VXTrackingGuideLocation>> guides)
{
    const auto sameGuide = [](const pf::Ref<VXTrackingGuideLocation>& a, const pf::Ref<VXTrackingGuideLocation>& b) {
        return a && b ? a->isEqualToTrackingGuideLocation(b.get()) : a == b;
    };
    // Compares lengths as well as guides, in order, so setting an unchanged list again costs no
    // redraw.
    if (std::equal(guides.begin(), guides.end(), trackingGuides_.begin(), trackingGuides_.end(), sameGuide))
        return;
    trackingGuides_ = std::move(guides);
    setNeedsDisplay();
}

// Adds to the handlers already there; one registered twice draws twice and must be removed twice.
// Only the bare pointer is held, so a handler has to be removed before it is destroyed.
void VXPageView::setExtraDrawingHandler(VXExtraDrawingHandler* handler)
{
    if (handler)
        extraDrawingHandlers_.push_back(handler);
}

void VXPageView::removeExtraDrwingHandler(VXExtraDrawingHandler* handler)
{
    const auto it = std::find(extraDrawingHandlers_.begin(), extraDrawingHandlers_.end(), handler);
    if (it == extraDrawingHandlers_.end()) {
        qWarning("removeExtraDrwingHandle: handler didn't register");
        return;
    }
    extraDrawingHandlers_.erase(it);
}

// Adding works like or-ing only because each added bit is absent from the base options, 0xC7.
// Unfocused, light and not compact with the pane hidden gives 0x1C7; dark and compact as well
// gives 0x5E7.
uint32_t VXPageView::renderOptions()
{
    uint32_t options = BaseRenderOptions;
    if (owner_ && owner_->pageViewShouldDrawFocused(*this))
        options += RenderFocused;
    if (!annotationsPaneVisible_)
        options += RenderWithoutAnnotationsPane;
    if (pf::ui::Appearance::isDark())
        options |= RenderDark;
    if (compactViewMode_)
        options |= RenderCompact;
    // No guide line between the header or footer being edited and the
    // text: the overlay's line stands there.
    if (hooterOverlay_)
        options |= hooterOverlay_->isHeader() ? RenderEditingHeader : RenderEditingFooter;
    return options;
}

pf::Rect VXPageView::pageRectToRedraw(const pf::Rect& dirtyRect, const VXPageViewMeasurements& m,
                                      const pf::Rect& pageRect) const
{
    // No scale to convert with, so the whole page counts as needing a redraw.
    if (m.pageScale <= 0)
        return pageRect;
    // Two device pixels more on every side: what the page culls by its
    // parts' bounds, the clip cuts to the pixel, and an edge that
    // antialiases into the dirty rectangle is still drawn.
    const double margin = 2 * std::max(1.0, backingScaleFactor()) / m.pageScale;
    const pf::Point content = compactViewMode_ ? contentBoundsOfPage().origin : pf::ZeroPoint;
    const pf::Rect inPage = pf::makeRect((dirtyRect.origin.x - m.visiblePageRect.origin.x) / m.pageScale + content.x,
                                         (dirtyRect.origin.y - m.visiblePageRect.origin.y) / m.pageScale + content.y,
                                         dirtyRect.size.width / m.pageScale, dirtyRect.size.height / m.pageScale);
    // Negative insets grow the rectangle. A dirty area well inside the pane misses the page, and
    // the null result lets drawRect skip both marking and rendering.
    return pf::rectIntersection(pf::insetRect(inPage, -margin, -margin), pageRect);
}

void VXPageView::markChangesOnPage(VXRenderedPage* page, VXTarsinDocumentModel* model)
{
    if (!page || !model)
        return;
    VXChangeMarks marks(model->trackChangesDisplayMode(),
                        model->changeAuthorsList() ? model->changeAuthorsList()->authorsList() : nullptr,
                        [model](const VXDocumentPart* part) { return model->stringForDocumentPart(part); },
                        model->autotitleConfiguration());
    // The marks object is built for this one call, so the model pointer held by its lambda is not
    // kept beyond it.
    marks.markPage(page);
}

void VXPageView::drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect)
{
    const bool dark = pf::ui::Appearance::isDark();
    VXRenderedPage* page = documentPageRendering();
    // The desktop's text background in the dark appearance, the owner's
    // screen colour else.
    VXFColorSetFillIn(&context, dark ? VXFColorMakeGray(0.12, 1)
                                     : (owner_ ? owner_->screenBackgroundColor() : VXFColorMakeGray(0.5, 1)));
    // Fills all of the bounds, not just the page: the view is opaque, so nothing behind it would
    // show in the room around the page.
    context.fillRect(bounds());
    const uint32_t options = renderOptions();
    if (dark && !compactViewMode_) {
        VXFColorSetStrokeIn(&context, VXFColor_PageDarkModeHighlightFrame(options));
        context.setLineWidth(0.5);
        context.beginPath();
        // Half the line width inwards, so the stroke covers exactly the outermost 0.5 and is not
        // cut by the view's edge.
        context.addRect(pf::insetRect(bounds(), 0.25, 0.25));
        context.strokePath();
    }
    const VXPageViewMeasurements m = measurements();
    context.saveGState();
    context.translate(m.visiblePageRect.origin.x, m.visiblePageRect.origin.y);
    context.scale(m.pageScale, m.pageScale);
    // Comes after the scaling, so the offset is in page units: 72 at a scale of 0.5 moves the
    // drawing by 36 in the view.
    if (compactViewMode_) {
        const pf::Point content = contentBoundsOfPage().origin;
        context.translate(-content.x, -content.y);
    }
    if (page) {
        // Only the parts of the page in the dirty rectangle: a typed line
        // redraws its paragraph, not every glyph of the page.
        const pf::Rect pageRect = pf::makeRect(0, 0, page->bounds().size.width, page->bounds().size.height);
        const pf::Rect redraw = pageRectToRedraw(dirtyRect, m, pageRect);
        // The bars beside the tracked changes of the page's texts, as the
        // display mode marks them up now: a page kept across edits shows
        // the changes made since it was made.
        if (VXTarsinDocumentModel* model = owner_ ? owner_->documentModel() : nullptr; model && !pf::rectIsNull(redraw))
            markChangesOnPage(page, model);
        if (!pf::rectIsNull(redraw))
            page->renderInRectContextRenderOptionsRenderingDelegate(redraw, &context, options,
                                                                    owner_ ? owner_->renderingDelegate() : nullptr);
    }
    // Still under the page's transform, so guides take page coordinates and their thickness scales
    // with the page. One at position 100 covers 99.5 to 100.5.
    context.setFillColor(1, 0, 1, 0.9);
    for (const pf::Ref<VXTrackingGuideLocation>& guide : trackingGuides_) {
        const VXFloatRange limit = guide->limit();
        context.fillRect(guide->vertical() ? pf::makeRect(guide->position() - 0.5, limit.location, 1, limit.length)
                                           : pf::makeRect(limit.location, guide->position() - 0.5, limit.length, 1));
    }
    // What follows is placed in view coordinates, so the page's transform must be gone by here.
    // The later a layer is drawn, the higher it lies: overlay, pane, then the extra handlers.
    context.restoreGState();
    if (hooterOverlay_)
        hooterOverlay_->drawInContextDarkMode(&context, dark);
    if (annotationsPaneVisible_)
        drawAnnotationsPane(context, m, options);
    for (VXExtraDrawingHandler* handler : extraDrawingHandlers_)
        handler->extraDrawingHandlerDrawInContextDarkMode(&context, dark);
    setupTooltips();
}

QString VXPageView::description() const
{
    return QStringLiteral("page index = %1, frame = %2").arg(pageIndex()).arg(pf::stringFromRect(frame()));
}

