// The annotations pane at a page's side: a bubble for each comment and
// tracked change on the page, made from the page's annotations when first
// needed, drawn with lines to their text, and a click on a comment's bubble
// answered with the place in the comment's text under it.

#include "window/pages/VXPageView.h"
#include "rendering/annotations/VXAnnotationsPane.h"

#include "text-editing/accessors/VXTransformFunctions.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"
#include "rendering/annotations/VXAnnotationBubble.h"
#include "rendering/page/VXTextShowingPage.h"

#include "pf/NotificationCenter.h"
#include "pf/UserDefaults.h"

namespace {

// Whether bubbles show their author and date: yes unless set otherwise.
bool pageViewAnnotationSetting(const QString& key)
{
    // A bool cannot say that nothing was ever stored, so the object is fetched first. No stored
    // object gives true; a stored false still gives false through boolForKey.
    const pf::Ref<pf::Object> stored = pf::UserDefaults::standard()->objectForKey(key);
    return !stored || pf::UserDefaults::standard()->boolForKey(key);
}

// The value is stored before the notification goes out, so an observer that reads the setting back
// in its handler gets the new one. The null sender ties the change to no particular page view.
void pageViewSetAnnotationSetting(const QString& key, bool value)
{
    pf::UserDefaults::standard()->setBoolForKey(value, key);
    pf::NotificationCenter::defaultCenter().postNotification(VXPageViewDidChangeAnnotationBubbleViewOptions, nullptr);
}

const QString kPageViewBubbleUserNameKey = QStringLiteral("VXShowAnnotationBubbleUserName");
const QString kPageViewBubbleDatesKey = QStringLiteral("VXShowAnnotationBubbleDates");
const QString kPageViewBubbleAuthorColorKey = QStringLiteral("VXUseAuthorColorForAnnotationBubbles");

} // namespace

bool VXPageView::showAnnotationBubbleUserName() { return pageViewAnnotationSetting(kPageViewBubbleUserNameKey); }
void VXPageView::setShowAnnotationBubbleUserName(bool show) { pageViewSetAnnotationSetting(kPageViewBubbleUserNameKey, show); }
bool VXPageView::showAnnotationBubbleDate() { return pageViewAnnotationSetting(kPageViewBubbleDatesKey); }
void VXPageView::setShowAnnotationBubbleDate(bool show) { pageViewSetAnnotationSetting(kPageViewBubbleDatesKey, show); }
bool VXPageView::useAuthorColorForAnnotationBubbles()
{
    // Read directly, without the test for a missing value in pageViewAnnotationSetting, so an
    // unset key is not turned into yes here as it is for the name and the date.
    return pf::UserDefaults::standard()->boolForKey(kPageViewBubbleAuthorColorKey);
}
void VXPageView::setUseAuthorColorForAnnotationBubbles(bool use) { pageViewSetAnnotationSetting(kPageViewBubbleAuthorColorKey, use); }

// Gives null while the pane is hidden, else the one kept in annotationsPane_, made on first call.
// The pointer is borrowed: clearAnnotationPane drops the reference behind it, so a caller that
// works across events should hold its own pf::Ref.
VXAnnotationsPane* VXPageView::documentPageAnnotationsPane() const
{
    if (!annotationsPaneVisible_)
        return nullptr;
    if (annotationsPane_)
        return annotationsPane_.get();
    auto* self = const_cast<VXPageView*>(this);
    // The size is in the pane's own units; the scale to the view comes in only when drawing and
    // converting points. The name and date settings are read at this moment, so a pane already
    // made has to be cleared and made again to receive new ones from here.
    pf::Ref<VXAnnotationsPane> pane = VXAnnotationsPane::initWithSizeOwnerDrawUserNameDrawDate(
        {VXAnnotationsPane::kPaneWidth, nominalContentSize().height}, self,
        showAnnotationBubbleUserName(), showAnnotationBubbleDate());
    pf::Ref<pf::Array> placed = self->annotationLocations();
    if (placed && placed->count() > 0)
        pane->setAnnotationLocationsPageOffset(placed.get(), measurements().annotationsPanePageOffset);
    // A pane made again keeps the bubble page the reader turned to.
    pane->setCurrentBubblePageIndex(lastAnnotationPaneBubblePageIndex_);
    annotationsPane_ = pane;
    return annotationsPane_.get();
}

namespace {

// Where the probe goes among the locations of its text range: before the
// first that does not start before it, else after them all, so that its
// index says where the selection stands among the bubbles.
void pageViewInsertProbe(pf::MutableArray& rangeLocations, VXAnnotationLocation* probe)
{
    const VXTextLocation probeStart = probe->documentTextRange()->range().location;
    uint64_t at = 0;
    // This relies on the locations being in order of their starts. With starts 3, 8, 8, 12 and a
    // probe at 8, the loop stops at index 1, ahead of both equal ones. Entries without a text
    // range cannot stop it and are passed over.
    for (; at < rangeLocations.count(); ++at) {
        auto* location = pf::as<VXAnnotationLocation>(rangeLocations.objectAtIndex(at));
        if (location && location->documentTextRange()
            && VXTextLocationsCompare(location->documentTextRange()->range().location, probeStart) >= 0)
            break;
    }
    rangeLocations.insertObjectAtIndex(pf::Ref<pf::Object>(probe), at);
}

bool pageViewSamePart(const VXDocumentTextRange* a, const VXDocumentTextRange* b)
{
    // Two ranges without a part count as the same part, while one with and one without do not.
    // Both range pointers must be non-null, which the caller checks for the probe's range.
    if (!a->documentPart() || !b->documentPart())
        return !a->documentPart() && !b->documentPart();
    return a->documentPart()->isEqualToDocumentPart(b->documentPart());
}

} // namespace

// Gathers the annotations of each text range on the page, puts the extra location among those of
// its own document part, and lets the page position and filter the lot. The extra may be null. The
// result is an empty array, not null, when there is no page, model or placement.
pf::Ref<pf::Array> VXPageView::annotationLocationsWithExtraLocation(VXAnnotationLocation* extra)
{
    auto* page = dynamic_cast<VXTextShowingPage*>(documentPageRendering());
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModel() : nullptr;
    if (!page || !model)
        return pf::Array::create();
    // The comment being edited shows its text as it is now, in its first
    // bubble on the page.
    uint64_t overrideID = 0;
    // The identifier is compared only while there is overriding text, so the initial 0 matches
    // nothing when no comment is being edited.
    pf::Ref<pf::AttributedString> overriding = owner_->getOverridingAnnotation(&overrideID);
    pf::Ref<pf::MutableArray> collected = pf::MutableArray::create();
    pf::Ref<pf::Array> ranges = page->collectTextRanges();
    for (uint64_t i = 0; ranges && i < ranges->count(); ++i) {
        auto* range = pf::as<VXDocumentTextRange>(ranges->objectAtIndex(i));
        if (!range)
            continue;
        // A separate list for each range lets the probe be placed by position among locations of
        // its own part; positions in different parts have no common order.
        pf::Ref<pf::MutableArray> found = pf::MutableArray::create();
        for (const pf::Ref<VXAnnotationLocation>& location : model->collectAnnotationLocationsForDocumentTextRange(range)) {
            // Identifiers belong to comments: a change carries none.
            if (overriding && location->locationType() == VXAnnotationLocationTypeComment
                && location->annotationUniqueID() == overrideID) {
                found->addObject(location->annotationLocationWithNewContents(overriding.get()));
                // Dropping the text after its first use leaves later locations of the same comment
                // with their stored contents.
                overriding = nullptr;
            } else {
                found->addObject(location);
            }
        }
        const bool probeHere = extra && extra->documentTextRange() && pageViewSamePart(extra->documentTextRange(), range);
        if (probeHere && found->count() > 0)
            pageViewInsertProbe(*found, extra);
        for (uint64_t j = 0; j < found->count(); ++j)
            collected->addObject(found->objectAtIndex(j));
        // A range without annotations still yields the probe, so the index search has an entry to
        // find there.
        if (probeHere && found->count() == 0)
            collected->addObject(pf::Ref<pf::Object>(extra));
    }
    // The page may leave locations out, so an index into this result counts the entries that
    // remain after filtering, not those collected. The extra is named separately so that the page
    // can tell it from the real ones.
    pf::Ref<pf::Array> placed = page->positionAndFilterAnnotationLocationsExtraLocation(collected.get(), extra);
    return placed ? placed : pf::Array::create();
}

// Finds where a range stands among the bubbles by sending a probe location through the same
// collecting and filtering as the real ones, then looking up the probe's index. That index equals
// the number of entries ahead of it.
uint64_t VXPageView::indexOfAnnotationLocationCorrespondingToDocumentTextRangeExactMatch(VXDocumentTextRange* range,
                                                                                         bool* exactMatch)
{
    if (exactMatch)
        *exactMatch = false;
    pf::Ref<VXAnnotationLocation> probe =
        VXAnnotationLocation::revisionAnnotaionLocationWithTypeDocumentTextRangeChangeAuthorTimeStampRevisionDescriptionIsHidden(
            0, pf::Ref<VXDocumentTextRange>(range), nullptr, 0, QString(), false);
    pf::Ref<pf::Array> locations = annotationLocationsWithExtraLocation(probe.get());
    for (uint64_t i = 0; locations && i < locations->count(); ++i) {
        // Compared by identity, so a real annotation covering the same range is not taken for the
        // probe.
        if (locations->objectAtIndex(i) != probe.get())
            continue;
        // The probe goes ahead of locations with an equal start, so a match is looked for right
        // behind it. If the probe is at 1 and the entry at 2 has the same range, the answer is 1
        // with exactMatch true, and 1 is that entry's own index once the probe is taken out.
        if (exactMatch && i + 1 < locations->count()) {
            auto* next = pf::as<VXAnnotationLocation>(locations->objectAtIndex(i + 1));
            *exactMatch = next && next->documentTextRange() && range
                          && VXTextLocationRangesEqual(next->documentTextRange()->range(), range->range());
        }
        return i;
    }
    VXLog_imp(1, "indexOfAnnotationLocationCorrespondingToDocumentTextRange: couldn't find corresponding location");
    // The same value as for a selection ahead of all bubbles; exactMatch stays false, and only the
    // log tells the two apart.
    return 0;
}

pf::Point VXPageView::convertPointToAnnotationPane(pf::Point viewPoint) const
{
    const VXPageViewMeasurements m = measurements();
    // A pane without a positive scale has no usable coordinates; the point comes back unchanged
    // instead of being divided by zero.
    if (m.annotationsPaneScale <= 0)
        return viewPoint;
    // With the pane at (600, 20) and a scale of 0.5, view point (650, 120) becomes pane point
    // (100, 200).
    return {(viewPoint.x - m.annotationsPaneRect.origin.x) / m.annotationsPaneScale,
            (viewPoint.y - m.annotationsPaneRect.origin.y) / m.annotationsPaneScale};
}

pf::Rect VXPageView::annotationsPaneRectToView(pf::Rect paneRect) const
{
    return VXAffineTransformApplyToRect(documentPageAnnotationsPaneTransform(), paneRect);
}

VXAnnotationsPaneElementSpec VXPageView::hitTestAnnotationsPaneWithViewPoint(pf::Point viewPoint) const
{
    VXAnnotationsPane* pane = documentPageAnnotationsPane();
    if (!pane)
        return {};
    return pane->hitTestPoint(convertPointToAnnotationPane(viewPoint));
}

VXAffineTransform VXPageView::documentPageAnnotationsPaneTransform() const
{
    const VXPageViewMeasurements m = measurements();
    VXAffineTransform t;
    // Scale first, then shift: the inverse of convertPointToAnnotationPane. Pane point (100, 200)
    // at scale 0.5 and origin (600, 20) goes back to (650, 120). The two must change together, or
    // hits and drawing drift apart.
    t.a = t.d = m.annotationsPaneScale;
    t.tx = m.annotationsPaneRect.origin.x;
    t.ty = m.annotationsPaneRect.origin.y;
    return t;
}

void VXPageView::clearAnnotationPane()
{
    // Set ahead of the early return, because the tooltip zones also cover the page and must be
    // rebuilt even when no pane exists.
    tooltipsValid_ = false;
    if (!annotationsPane_)
        return;
    // Read before the pane is let go; documentPageAnnotationsPane gives it to the next one.
    // Without a pane the index saved earlier stays.
    lastAnnotationPaneBubblePageIndex_ = annotationsPane_->currentBubblePageIndex();
    annotationsPane_ = nullptr;
}

void VXPageView::refreshAnnotationPane()
{
    // Nothing is rebuilt here: the redraw asks for the pane and thereby makes it from the current
    // annotations.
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
    // The rectangle spans the full height of the view, expressed in pane units. With the pane at y
    // 20, scale 0.5 and a view 800 high, it starts at -40 and is 1600 high, which is 0 to 800 in
    // the view.
    pane->drawInContextRectRenderOptionsRenderingDelegate(
        &context,
        pf::makeRect(0, -m.annotationsPaneRect.origin.y / m.annotationsPaneScale,
                     m.annotationsPaneRect.size.width / m.annotationsPaneScale,
                     bounds().size.height / m.annotationsPaneScale),
        options, delegate);
    // Restored before the connecting lines, which run between page and pane and are given both
    // rectangles and both scales in view terms. Under the pane's transform they would be scaled
    // twice.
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
    // The order matters: a missing bubble leaves annotation null, so the first test ends the
    // condition before bubble is used.
    if (!annotation || !bubble->isComment() || !annotation->documentTextRange())
        return nullptr;
    // Into the bubble's text, as the comment's frame accessor maps it.
    VXAffineTransform textToView = bubble->contentTransform();
    if (hit.bubbleSpec.bubblePageIndex < pane->bubblePages().size())
        textToView = VXAffineTransformConcat(textToView,
                                             pane->bubblePages()[hit.bubbleSpec.bubblePageIndex]->contentTransform());
    // The chain runs from bubble text to bubble page, to pane, to view. Its inverse below takes
    // the click back into the text in one step, so a transform left out or put in another order
    // would choose the wrong character.
    textToView = VXAffineTransformConcat(textToView, paneToView);
    const pf::Point inText = VXAffineTransformApplyToPoint(VXAffineTransformInvert(textToView), viewPoint);
    const VXCharacterEdge edge = bubble->hitTestContainerAdjustForClick(inText, true);
    // The start of the annotated text serves as the base, and the comment's identifier turns it
    // into a location inside the comment. The edge from the hit test then sets the character
    // there.
    pf::Ref<VXDocumentTextRange> inComment =
        annotation->documentTextRange()->startLocation()->locationByMakingAnnotationWithID(
            annotation->annotationUniqueID());
    return inComment ? inComment->locationBySettingCharacterEdge(edge) : nullptr;
}
