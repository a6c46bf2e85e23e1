// What a page view does under the pointer: presses on the bubbles and
// buttons of its annotations pane, on its header or footer overlay and on a
// lit indicator of hidden inline objects; the target under a moving pointer
// with its highlight and the indicator's delayed popup; the tooltip zones
// rebuilt after a drawing that found them invalid, and the tooltip text of
// the zone the pointer rests in.

#include "window/pages/VXPageView.h"
#include "rendering/annotations/VXAnnotationsPane.h"

#include "window/views/VXMouseWaiting.h"

#include "text-editing/accessors/VXTransformFunctions.h"

#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "rendering/annotations/VXAnnotationBubble.h"
#include "rendering/page/VXTextShowingPage.h"
#include "rendering/flachtas/VXSuperContainer.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "strikes/features/VXGhostInlineIndicator.h"

#include "pf/ui/TrackingLoop.h"
#include "pf/ui/Window.h"

namespace {

// Far outside any page: every highlight goes off.
constexpr pf::Point kPageViewPointerNowhere{50000, 50000};
// A lit indicator is redrawn with its outline, which stands this far out.
constexpr double kPageViewIndicatorOutline = 2;

bool pageViewPaneButton(VXAnnotationsPaneElementType type)
{
    // Depends on the order of the enumerators: the button types must stay together, with Reject
    // first and PageDown last. A button type added outside that span would be swallowed as a plain
    // press.
    return type >= VXAnnotationsPaneElementReject && type <= VXAnnotationsPaneElementPageDown;
}

} // namespace

// ---- presses ----

bool VXPageView::checkAndHandleDirectClickClick(const pf::ui::MouseEvent& event)
{
    // Events are read in the superview's coordinates when there is one, and the tracking below
    // uses the same view, so every location has to be converted before it is compared with this
    // view's rectangles.
    pf::ui::View& eventView = superview() ? *superview() : *this;
    const pf::Point viewPoint = eventView.convertPointToView(event.location, this);
    // A press while an indicator waits for its popup: a click shows it at
    // once, a drag only cancels it.
    if (pf::Ref<VXGhostInlineIndicator> pending = scheduledGhostInlineIndicator_) {
        // The timer is stopped before the wait, so the popup cannot also fire while the button is
        // held. The local reference keeps the indicator once the member is cleared.
        cancelScheduledGhostInlineIndicatorPopup();
        if (VXWaitForMouseWithEventTimeout(eventView, event, -1) == VXMouseWaitReleased)
            popupGhostInlineIndicator(pending.get());
        return true;
    }
    // The overlay is asked before the pane and takes the press where it is hit. It gets a copy of
    // the event with the location already in this view's coordinates.
    if (hooterOverlay_ && hooterOverlay_->hitTest(viewPoint)) {
        pf::ui::MouseEvent inPage = event;
        inPage.location = viewPoint;
        hooterOverlay_->trackMouse(inPage, eventView);
        return true;
    }
    // Makes the pane if needed, which is why annotationsPane_ can be used without a test further
    // down. False hands the press back to the caller.
    if (!documentPageAnnotationsPane())
        return false;
    const VXAnnotationsPaneElementSpec element = hitTestAnnotationsPaneWithViewPoint(viewPoint);
    if (element.elementType == VXAnnotationsPaneElementNone)
        return false;
    if (element.elementType == VXAnnotationsPaneElementBubble) {
        VXAnnotationBubble* bubble = annotationsPane_->getBubble(element.bubbleSpec);
        VXAnnotationLocation* location = bubble ? bubble->location() : nullptr;
        // A comment's bubble takes the click into the comment's text.
        if (!location || location->locationType() == VXAnnotationLocationTypeComment)
            return false;
        if (owner_)
            owner_->selectAnnotationLocation(location);
        return true;
    }
    if (pageViewPaneButton(element.elementType))
        trackAnnotationsPaneButton(element);
    // A press on any other element of the pane is used up as well, and so is one on a button whose
    // tracking ended outside it.
    return true;
}

// The button stays lit exactly while the pointer is on it, and acts only
// when the press ends there.
bool VXPageView::trackAnnotationsPaneButton(VXAnnotationsPaneElementSpec element)
{
    // A reference of its own keeps the pane through the whole press, even if annotationsPane_ is
    // cleared by what the tracking or the owner's answer sets off.
    pf::Ref<VXAnnotationsPane> pane = annotationsPane_;
    pf::ui::View& eventView = superview() ? *superview() : *this;
    pane->setHilightForElement(true, element);
    // Taken once, in view coordinates; each drag point is converted to the same coordinates for
    // the test.
    const pf::Rect buttonInView = annotationsPaneRectToView(pane->rectForElement(element));
    {
        // The block ends the tracking loop before the button's action runs.
        pf::ui::TrackingLoop loop(eventView, true, pf::ui::TrackingLoop::DefaultDelay,
                                  pf::ui::TrackingLoop::DefaultPeriod);
        for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
            if (e.type != pf::ui::EventType::MouseDragged)
                continue;
            const bool on = pf::rectContainsPoint(buttonInView, eventView.convertPointToView(e.location, this));
            if (on != pane->hilightForElement(element))
                pane->setHilightForElement(on, element);
        }
    }
    // The highlight doubles as the record of where the pointer last was. A press without any drag
    // is still lit from the start and acts; one whose last drag was off the button does nothing.
    if (!pane->hilightForElement(element))
        return false;
    pane->setHilightForElement(false, element);
    VXAnnotationBubble* bubble = nullptr;
    // Only accept and reject belong to a bubble; the page buttons act on the pane itself, so their
    // bubbleSpec is not looked up.
    if (element.elementType == VXAnnotationsPaneElementReject || element.elementType == VXAnnotationsPaneElementAccept)
        bubble = pane->getBubble(element.bubbleSpec);
    switch (element.elementType) {
    case VXAnnotationsPaneElementReject:
        if (owner_ && bubble && bubble->location())
            owner_->rejectAnnotationLocation(bubble->location());
        break;
    case VXAnnotationsPaneElementAccept:
        if (owner_ && bubble && bubble->location())
            owner_->acceptAnnotationLocation(bubble->location());
        break;
    case VXAnnotationsPaneElementPageUp:
        pane->pageUp();
        break;
    case VXAnnotationsPaneElementPageDown:
        pane->pageDown();
        break;
    default:
        break;
    }
    return true;
}

// ---- the pointer over the view ----

std::optional<VXPageViewMouseOverInfo> VXPageView::mouseOverInfoWithPoint(pf::Point viewPoint)
{
    const VXPageViewMeasurements m = measurements();
    // The pane's rectangle is tested first and settles the matter: a point in it is not tried
    // against the page's indicators, even when no pane can be had.
    if (annotationsPaneVisible_ && pf::rectContainsPoint(m.annotationsPaneRect, viewPoint)) {
        if (VXAnnotationsPane* pane = documentPageAnnotationsPane())
            return VXPageViewMouseOverInfo{pf::Ref<pf::Object>(pane), m.annotationsPaneRect};
        return std::nullopt;
    }
    pf::Rect page = m.visiblePageRect;
    // The marks strip left of a compact page counts as the page.
    if (compactViewMode_) {
        // The width must grow before the origin is zeroed, or the right edge would move. A page at
        // x 40 and 500 wide becomes x 0 and 540 wide, with its right edge still at 540.
        page.size.width += page.origin.x;
        page.origin.x = 0;
    }
    if (!pf::rectContainsPoint(page, viewPoint))
        return std::nullopt;
    const VXTextShowingPage* rendered = static_cast<const VXPageView*>(this)->documentPageRendering();
    const pf::Array* indicators = rendered ? rendered->textPageIndexMarkIndicators() : nullptr;
    for (uint64_t i = 0; indicators && i < indicators->count(); ++i) {
        auto* indicator = dynamic_cast<VXGhostInlineIndicator*>(indicators->objectAtIndex(i));
        if (!indicator)
            continue;
        const pf::Rect frame = convertGhostInlineIndicatorFrame(indicator->frame());
        // The first indicator containing the point wins where frames overlap. Its frame in the
        // view is kept as the target's rectangle, so later moves are tested without another
        // search.
        if (pf::rectContainsPoint(frame, viewPoint))
            return VXPageViewMouseOverInfo{pf::Ref<pf::Object>(indicator), frame};
    }
    return std::nullopt;
}

void VXPageView::mouseOverUpdateWithPoint(pf::Point viewPoint)
{
    // The old target is left before a new one is looked for, so its highlight goes off first.
    // While the pointer stays inside the target's rectangle, the same target is kept.
    if (mouseOverInfo_ && !pf::rectContainsPoint(mouseOverInfo_->targetRect, viewPoint))
        clearMouseOverTracking();
    if (!mouseOverInfo_)
        mouseOverInfo_ = mouseOverInfoWithPoint(viewPoint);
    if (mouseOverInfo_)
        updateMouseOverTargetWithPoint(viewPoint);
}

void VXPageView::updateMouseOverTargetWithPoint(pf::Point viewPoint)
{
    if (!mouseOverInfo_)
        return;
    pf::Object* target = mouseOverInfo_->targetObject.get();
    if (auto* pane = dynamic_cast<VXAnnotationsPane*>(target)) {
        // The far point goes through unconverted, so that the pane's origin and scale cannot
        // change it.
        pane->updateMouseOverForPoint(viewPoint == kPageViewPointerNowhere ? viewPoint
                                                                           : convertPointToAnnotationPane(viewPoint));
        return;
    }
    auto* indicator = dynamic_cast<VXGhostInlineIndicator*>(target);
    if (!indicator)
        return;
    const bool on = pf::rectContainsPoint(mouseOverInfo_->targetRect, viewPoint);
    // Moves inside a lit indicator end here, so they neither redraw it nor disturb the popup's
    // timer.
    if (on == indicator->hilight())
        return;
    indicator->setHilight(on);
    // Negative insets enlarge the rectangle to take in the outline: x 50 and width 100 become 48
    // and 104.
    setNeedsDisplayInRect(
        pf::insetRect(mouseOverInfo_->targetRect, -kPageViewIndicatorOutline, -kPageViewIndicatorOutline));
    // The highlight follows the pointer in any window, but the popup is scheduled only in the key
    // window. Going off cancels one that still waits.
    if (on && isInKeyWindow())
        scheduleGhostInlineIndicatorPopup(indicator);
    else
        cancelScheduledGhostInlineIndicatorPopup();
}

void VXPageView::clearMouseOverTracking()
{
    // Must run while mouseOverInfo_ is still set: it turns the target's highlight off and cancels
    // a lit indicator's popup. With the info reset first it would return at once and leave both.
    updateMouseOverTargetWithPoint(kPageViewPointerNowhere);
    mouseOverInfo_.reset();
}

bool VXPageView::isInKeyWindow() const
{
    const pf::ui::Window* w = window();
    return w && w->isKeyWindow();
}

pf::Rect VXPageView::convertGhostInlineIndicatorFrame(pf::Rect pageFrame) const
{
    const VXPageViewMeasurements m = measurements();
    // Page coordinates are scaled, then moved to the whole page's origin. At scale 1.5 and page x
    // 20, a frame at x 100 and 10 wide lands at 170 and is 15 wide.
    return pf::makeRect(m.wholePageRect.origin.x + pageFrame.origin.x * m.pageScale,
                        m.wholePageRect.origin.y + pageFrame.origin.y * m.pageScale, pageFrame.size.width * m.pageScale,
                        pageFrame.size.height * m.pageScale);
}

void VXPageView::scheduleGhostInlineIndicatorPopup(VXGhostInlineIndicator* indicator)
{
    // An indicator already waiting keeps its running timer; starting again would put the popup
    // off.
    if (indicator && indicator == scheduledGhostInlineIndicator_.get())
        return;
    cancelScheduledGhostInlineIndicatorPopup();
    scheduledGhostInlineIndicator_ = pf::Ref<VXGhostInlineIndicator>(indicator);
    // The callback reads the member when it fires, so after a cancel it finds nothing to show.
    ghostInlinePopupTimer_ = pf::ui::Timer::scheduled(kGhostInlinePopupDelay, false, [this] {
        if (pf::Ref<VXGhostInlineIndicator> due = scheduledGhostInlineIndicator_)
            popupGhostInlineIndicator(due.get());
    });
}

void VXPageView::cancelScheduledGhostInlineIndicatorPopup()
{
    if (ghostInlinePopupTimer_)
        ghostInlinePopupTimer_->invalidate();
    ghostInlinePopupTimer_.reset();
    scheduledGhostInlineIndicator_ = nullptr;
}

void VXPageView::popupGhostInlineIndicator(VXGhostInlineIndicator* indicator)
{
    // The argument may be the very indicator the member holds, so a reference is taken before the
    // member is cleared. Clearing it also stops the next press from being treated as one on a
    // waiting indicator.
    pf::Ref<VXGhostInlineIndicator> keep(indicator);
    scheduledGhostInlineIndicator_ = nullptr;
    if (!owner_ || !indicator)
        return;
    const pf::Rect frame = convertGhostInlineIndicatorFrame(indicator->frame());
    owner_->popupGhostInlineIndicatorForLocationAtPointForPageView(indicator->documentTextRange(),
                                                                   {pf::midX(frame), pf::midY(frame)}, *this);
}

// ---- tooltips ----

void VXPageView::setupTooltips()
{
    // The zones are kept until something marks them invalid, as clearAnnotationPane does; until
    // then repeated calls cost nothing.
    if (tooltipsValid_)
        return;
    tooltipRects_.clear();
    tooltipOwners_.clear();
    const VXPageViewMeasurements m = measurements();
    // Brings zones from page or pane coordinates into the view's. A zone at (10, 20), 30 by 8,
    // with origin (100, 50) and scale 2 becomes (120, 90), 60 by 16. Zones of other features are
    // left out.
    auto takeTooltips = [this](const pf::MutableArray& zones, pf::Point origin, double scale) {
        for (uint64_t i = 0; i < zones.count(); ++i) {
            auto* zone = dynamic_cast<VXTooltipRect*>(zones.objectAtIndex(i));
            if (!zone || zone->featureType() != VXViewFeatureTooltip)
                continue;
            const pf::Rect r = zone->rect();
            tooltipRects_.push_back(VXTooltipRect::tooltipRectWithRectTooltipOwner(
                pf::makeRect(origin.x + r.origin.x * scale, origin.y + r.origin.y * scale, r.size.width * scale,
                             r.size.height * scale),
                zone->tooltipOwner()));
            // Holds a reference to the owner for as long as its rectangle is in the list, since
            // the text is asked of it only when the pointer rests there.
            tooltipOwners_.push_back(pf::Ref<pf::Object>(zone->tooltipOwner()));
        }
    };
    if (auto* containers = dynamic_cast<VXSuperContainer*>(documentPageRendering())) {
        pf::Ref<pf::MutableArray> zones = pf::MutableArray::create();
        // Collected with no translation, so the zones stay in page coordinates and takeTooltips
        // alone applies the origin and scale.
        containers->addViewFeatureZonesViewTranslationRenderingDelegate(zones.get(), pf::ZeroPoint, nullptr);
        takeTooltips(*zones, m.wholePageRect.origin, m.pageScale);
    }
    if (VXAnnotationsPane* pane = documentPageAnnotationsPane()) {
        pf::Ref<pf::MutableArray> zones = pf::MutableArray::create();
        pane->addViewFeatureZonesRenderingDelegate(zones.get(), nullptr);
        takeTooltips(*zones, m.annotationsPaneRect.origin, m.annotationsPaneScale);
    }
    tooltipsValid_ = true;
}

std::optional<pf::ui::View::PointToolTip> VXPageView::toolTipAtPoint(pf::Point viewPoint)
{
    setupTooltips();
    // The first zone containing the point answers, and the page's zones were added ahead of the
    // pane's. An object that is no VXTooltipOwner gives an empty text, still with the zone's
    // rectangle.
    for (const pf::Ref<VXTooltipRect>& zone : tooltipRects_) {
        if (!pf::rectContainsPoint(zone->rect(), viewPoint))
            continue;
        const auto* owner = dynamic_cast<const VXTooltipOwner*>(zone->tooltipOwner());
        return PointToolTip{owner ? owner->viewStringForToolTipPointUserData(viewPoint, nullptr) : QString(),
                            zone->rect()};
    }
    return std::nullopt;
}
