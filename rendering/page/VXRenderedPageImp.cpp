/*
 * Places the parts of one page, draws them, and translates between points on the page and
 * locations in the document's text. Three spaces nest here: the page lies in its parent at
 * pageBounds_.origin, the content area in the page at contentBounds_.origin, and the header,
 * footer and flachtas in the content area, while floating elements and the dots of index marks lie
 * in the page itself. Heights grow upwards, so positionSubContainers stacks from the top of the
 * content area down, and drawing and hit tests then use the origins it set. Work on the text
 * itself is handed down to the flachtas, columns and text boxes.
 */
#include "rendering/page/VXRenderedPageImp.h"

#include "foundation/logging/VXLog.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "rendering/flachtas/VXRenderedColumn.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "strikes/features/VXGhostInlineIndicator.h"
#include "strikes/textboxes/VXTextBoxRendering.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/GraphicsContext.h"

namespace {

// Decorations by the delegate, and the text's own colours and marks.
constexpr uint32_t kDelegateDecorations = 0x2;

pf::Point pointPlus(pf::Point p, pf::Point q) { return {p.x + q.x, p.y + q.y}; }
pf::Point pointLess(pf::Point p, pf::Point q) { return {p.x - q.x, p.y - q.y}; }

// Both edges are left out, so a point exactly on the border between two stacked boxes belongs to
// neither.
bool strictlyWithinBand(double y, const pf::Rect& r) { return r.origin.y < y && y < r.origin.y + r.size.height; }

} // namespace

pf::Ref<VXRenderedPageImp>
VXRenderedPageImp::initWithPageBoundsContentBoundsBackgroundColorPlaceHeaderFooterFlachtasFloatingElements(
    pf::Rect pageBounds, pf::Rect contentBounds, pf::Ref<VXColor> backgroundColor, VXRenderedPagePlace place,
    pf::Ref<VXRenderedHooterColumn> header, pf::Ref<VXRenderedHooterColumn> footer, pf::Ref<pf::Array> flachtas,
    pf::Ref<pf::Array> floatingElements)
{
    return pf::make<VXRenderedPageImp>(pageBounds, contentBounds, std::move(backgroundColor), place, std::move(header),
                                       std::move(footer), std::move(flachtas), std::move(floatingElements));
}

// Missing arrays become empty ones, so the loops over flachtas and floating elements can count
// them without a null check. Header and footer may stay null and are tested wherever they are
// used.
VXRenderedPageImp::VXRenderedPageImp(pf::Rect pageBounds, pf::Rect contentBounds, pf::Ref<VXColor> backgroundColor,
                                     VXRenderedPagePlace place, pf::Ref<VXRenderedHooterColumn> header,
                                     pf::Ref<VXRenderedHooterColumn> footer, pf::Ref<pf::Array> flachtas,
                                     pf::Ref<pf::Array> floatingElements)
    : pageBounds_(pageBounds), contentBounds_(contentBounds), backgroundColor_(std::move(backgroundColor)),
      place_(place), header_(std::move(header)), footer_(std::move(footer)),
      flachtas_(flachtas ? std::move(flachtas) : pf::Array::create()),
      floatingElements_(floatingElements ? std::move(floatingElements) : pf::Array::create())
{
    // hooterPart tells a footer from a header by this flag alone; without it the footer's text
    // would be reported as the header's.
    if (footer_)
        footer_->setIsFooter(true);
    if (pageBounds_.size.width <= 0 || pageBounds_.size.height <= 0)
        VXLog_imp(1, "VXRenderedPageImp: page %llu has no area (%g x %g points)",
                  static_cast<unsigned long long>(place_.pageIndex), pageBounds_.size.width,
                  pageBounds_.size.height);
}

// Answers null past the end and for an object of another kind. logicalOffset relies on the first
// when it asks an empty page for flachta 0.
VXRenderedFlachta* VXRenderedPageImp::flachtaAtIndex(uint64_t index) const
{
    return index < flachtas_->count() ? dynamic_cast<VXRenderedFlachta*>(flachtas_->objectAtIndex(index)) : nullptr;
}

// Does not check the index, so callers keep it below the count. The answer is null for an object
// that is not a floating element.
VXFloatingElementRendering* VXRenderedPageImp::floatingElementAtIndex(uint64_t index) const
{
    return dynamic_cast<VXFloatingElementRendering*>(floatingElements_->objectAtIndex(index));
}

VXFloatingElementRendering* VXRenderedPageImp::floatingElementWithID(const QString& identification) const
{
    for (uint64_t i = 0; i < floatingElements_->count(); ++i)
        if (VXFloatingElementRendering* element = floatingElementAtIndex(i))
            if (element->identification() == identification)
                return element;
    return nullptr;
}

// The page's text starts where its first flachta's does; a page without flachtas answers 0, which
// therefore does not prove that the page opens the document.
uint64_t VXRenderedPageImp::logicalOffset() const
{
    VXRenderedFlachta* first = flachtaAtIndex(0);
    return first ? first->logicalOffset() : 0;
}

// Adds up the flachtas alone: two of 300 and 150 characters give 450. Header, footer and text
// boxes hold texts of their own and do not count.
uint64_t VXRenderedPageImp::logicalLength() const
{
    uint64_t length = 0;
    for (uint64_t i = 0; i < flachtas_->count(); ++i)
        if (VXRenderedFlachta* flachta = flachtaAtIndex(i))
            length += flachta->logicalLength();
    return length;
}

// Stacks the header and then the flachtas from the top edge down, while the footer sits at the
// bottom and takes nothing from the height used. In a content area 700 high, a header of 40 goes
// to 660, and flachtas of 300 and 200 go to 360 and 160.
void VXRenderedPageImp::positionSubContainers()
{
    const double contentHeight = contentBounds_.size.height;
    double used = 0;
    if (header_) {
        used = header_->box().size.height;
        header_->setBoxOrigin({0, contentHeight - used});
    }
    if (footer_)
        footer_->setBoxOrigin({0, 0});
    // A flachta too tall for the space above the footer overlaps it: the
    // planned page already decided what fits.
    for (uint64_t i = 0; i < flachtas_->count(); ++i)
        if (VXRenderedFlachta* flachta = flachtaAtIndex(i)) {
            // The flachta places its own columns first, and its height is read only afterwards, so
            // that a height changed by the placing is the one stacked.
            flachta->positionSubContainers();
            used += flachta->bounds().size.height;
            flachta->setBoundsOrigin({0, contentHeight - used});
        }
}

// Draws what lies in the content area: the guides, then the flachtas, then header and footer. The
// rect comes by value, so moving it into the content area's space here leaves the caller's rect in
// page space for the floating elements drawn next.
void VXRenderedPageImp::drawContent(pf::Rect rect, pf::GraphicsContext* context, uint32_t renderOptions,
                                    VXRenderingDelegate* delegate)
{
    context->saveGState();
    context->translate(contentBounds_.origin.x, contentBounds_.origin.y);
    // Without a delegate there are no view options, and so no guides. Even with them, guides need
    // both the background and the on-screen option, which keeps them out of printed pages.
    const uint32_t viewOptions = delegate ? delegate->documentViewOptions() : 0;
    if ((renderOptions & VXRenderOptionPageBackground) && (renderOptions & VXRenderOptionOnScreen) &&
        (viewOptions & (VXViewOptionPageMargins | VXViewOptionHeaderFooterFrames)))
        drawFrameGuides(context, viewOptions, renderOptions & VXRenderOptionCompactView,
                        renderOptions & VXRenderOptionEditingHeader, renderOptions & VXRenderOptionEditingFooter,
                        renderOptions);
    // Set after the background and guides, so the text starts from opaque black whatever colours
    // they used.
    context->setStrokeColor(0, 0, 0, 1);
    context->setFillColor(0, 0, 0, 1);
    // The context was moved by the content area's origin, so the rect must move the other way to
    // go on naming the same area.
    rect.origin = pointLess(rect.origin, contentBounds_.origin);
    for (uint64_t i = 0; i < flachtas_->count(); ++i)
        if (VXRenderedFlachta* flachta = flachtaAtIndex(i)) {
            context->saveGState();
            flachta->renderInRectContextRenderOptionsRenderingDelegate(rect, context, renderOptions, delegate);
            context->restoreGState();
        }
    for (VXRenderedHooterColumn* hooter : {header_.get(), footer_.get()})
        if (hooter) {
            // The delegate is told which part is being drawn before and after each hooter. The two
            // calls must stay paired and name the same part, so the part is made once and held
            // across the drawing.
            pf::Ref<VXDocumentPart> part = hooterPart(hooter);
            context->saveGState();
            if (delegate)
                delegate->willRenderDocumentPart(part.get());
            hooter->renderInRectContextRenderOptionsRenderingDelegate(rect, context, renderOptions, delegate);
            if (delegate)
                delegate->didRenderDocumentPart(part.get());
            context->restoreGState();
        }
    context->restoreGState();
}

// Names the header or footer by this page's index, page type and range start. Hit tests, text
// ranges and the delegate's calls all take the part from here, so they agree on it.
pf::Ref<VXDocumentPart> VXRenderedPageImp::hooterPart(const VXRenderedHooterColumn* hooter) const
{
    return hooter->isFooter()
               ? VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(place_.pageIndex, place_.pageType,
                                                                                     place_.pageRangeStart)
               : VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(place_.pageIndex, place_.pageType,
                                                                                     place_.pageRangeStart);
}

void VXRenderedPageImp::drawFloatingElements(pf::Rect rect, pf::GraphicsContext* context, uint32_t renderOptions,
                                             VXRenderingDelegate* delegate)
{
    // Floating elements are drawn only when at least one of the two options is set; a pass that
    // asks for the background alone leaves them out.
    if (!(renderOptions & (kDelegateDecorations | VXRenderOptionStrikeMarkup)))
        return;
    for (uint64_t i = 0; i < floatingElements_->count(); ++i)
        if (VXFloatingElementRendering* element = floatingElementAtIndex(i)) {
            // A floating element is named by the start of its page range and its own
            // identification, not by the page's index.
            pf::Ref<VXDocumentPart> part =
                VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(
                    place_.pageRangeStart, element->identification());
            if (delegate)
                delegate->willRenderDocumentPart(part.get());
            context->saveGState();
            element->renderInRectContextRenderOptionsRenderingDelegate(rect, context, renderOptions, delegate);
            context->restoreGState();
            if (delegate)
                delegate->didRenderDocumentPart(part.get());
        }
}

void VXRenderedPageImp::drawGhostInlineIndicators(pf::Rect rect, pf::GraphicsContext* context,
                                                  uint32_t renderOptions, VXRenderingDelegate* delegate)
{
    if (!indexMarkIndicators_)
        return;
    for (uint64_t i = 0; i < indexMarkIndicators_->count(); ++i)
        if (auto* indicator = dynamic_cast<VXGhostInlineIndicator*>(indexMarkIndicators_->objectAtIndex(i)))
            indicator->renderInRectContextRenderOptionsRenderingDelegate(rect, context, renderOptions, delegate);
}

// Draws from back to front: background, content, floating elements, then the dots. A later step
// covers an earlier one, and documentLocationAtPoint counts on floating elements lying above the
// text.
void VXRenderedPageImp::renderInRectContextRenderOptionsRenderingDelegate(pf::Rect rect, pf::GraphicsContext* context,
                                                                          uint32_t renderOptions,
                                                                          VXRenderingDelegate* delegate)
{
    if (!context || !context->ok()) {
        VXLog_imp(1, "VXRenderedPageImp: page %llu not drawn: %s", static_cast<unsigned long long>(place_.pageIndex),
                  context ? "the drawing context reports an error" : "no drawing context");
        return;
    }
    if (pageBounds_.size.width <= 0 || pageBounds_.size.height <= 0)
        return;   // said when the page was made
    context->saveGState();
    context->translate(pageBounds_.origin.x, pageBounds_.origin.y);
    // Keeps the rect in step with the moved context. For a page at {0, 800}, a rect starting at
    // {0, 820} becomes one starting at {0, 20}.
    rect.origin = pointLess(rect.origin, pageBounds_.origin);
    if (renderOptions & VXRenderOptionPageBackground)
        drawBackground(context, renderOptions);
    drawContent(rect, context, renderOptions, delegate);
    drawFloatingElements(rect, context, renderOptions, delegate);
    // The dots of index marks are a help on screen only.
    if (renderOptions & VXRenderOptionOnScreen)
        drawGhostInlineIndicators(rect, context, renderOptions, delegate);
    // The destinations pass below is given the page's origin as its translation, so it runs once
    // the context's own shift is undone.
    context->restoreGState();
    // Destinations and links go into documents only, after everything is drawn.
    if ((renderOptions & VXRenderOptionStrikeMarkup) && !(renderOptions & VXRenderOptionOnScreen))
        setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(context, pageBounds_.origin, delegate);
}

// Carries two translations down: the flachtas, header and footer get the content area's origin
// added, the floating elements only the page's.
void VXRenderedPageImp::setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pf::GraphicsContext* context,
                                                                                       pf::Point translation,
                                                                                       VXRenderingDelegate* delegate)
{
    const pf::Point content = pointPlus(translation, contentBounds_.origin);
    for (uint64_t i = 0; i < flachtas_->count(); ++i)
        if (VXRenderedFlachta* flachta = flachtaAtIndex(i))
            flachta->setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(context, content, delegate);
    for (uint64_t i = 0; i < floatingElements_->count(); ++i)
        if (VXFloatingElementRendering* element = floatingElementAtIndex(i))
            element->setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(context, translation, delegate);
    for (VXRenderedHooterColumn* hooter : {header_.get(), footer_.get()})
        if (hooter)
            hooter->setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(context, content, delegate);
}

// Floating elements are tried from the last to the first, the reverse of the drawing order, so the
// one on top wins where two overlap. The text beneath is asked only when no frame holds the point.
pf::Ref<VXDocumentTextRange> VXRenderedPageImp::documentLocationAtPoint(pf::Point point) const
{
    const pf::Point p = pointLess(point, pageBounds_.origin);
    for (uint64_t i = floatingElements_->count(); i-- > 0;) {
        VXFloatingElementRendering* element = floatingElementAtIndex(i);
        if (!element)
            continue;
        const pf::Rect frame = element->frame();
        // The left and lower edges belong to the frame, the right and upper ones do not: a frame
        // from 100 to 200 takes 100 and leaves 200 to its neighbour.
        if (!(frame.origin.x <= p.x && p.x < frame.origin.x + frame.size.width && frame.origin.y <= p.y &&
              p.y < frame.origin.y + frame.size.height))
            continue;
        pf::Ref<VXDocumentPart> part = VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(
            place_.pageRangeStart, element->identification());
        auto* textBox = dynamic_cast<VXTextBoxRendering*>(element->graphicObjectRendering());
        // An element that is no text box has no text to point into, so the answer names the part
        // without a location in it.
        if (!textBox)
            return VXDocumentTextRange::documentTextRangeWithDocumentPart(part);
        VXCharacterEdge edge = textBox->hitTestContainerPoint(pointLess(p, frame.origin));
        VXTextLocation inBox =
            VXTextLocationMakeByMakingInline(kILT_TextBox, edge.offset, VXTextLocationMakePlain(0));
        return VXDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(
            part, VXTextLocationEdgeMake(inBox, edge.leadingEdge));
    }
    return documentLocationIgnoringFloatersAtPoint(p);
}

// The point is in the content area's space, where the hooter's box stands. The cast is there
// because the box's hit test is not a const method.
pf::Ref<VXDocumentTextRange> VXRenderedPageImp::hooterLocation(const VXRenderedHooterColumn* hooter,
                                                               pf::Point q) const
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(
        hooterPart(hooter), const_cast<VXRenderedHooterColumn*>(hooter)->textLocationEdgeAtPoint(q));
}

// Takes the point in the page's space, already freed of pageBounds_.origin by
// documentLocationAtPoint. Header and footer are asked before the flachtas, so they win where a
// tall flachta overlaps them.
pf::Ref<VXDocumentTextRange> VXRenderedPageImp::documentLocationIgnoringFloatersAtPoint(pf::Point point) const
{
    // Only y chooses among header, footer and flachtas; the edges belong to none.
    const pf::Point q = pointLess(point, contentBounds_.origin);
    for (const VXRenderedHooterColumn* hooter : {header_.get(), footer_.get()})
        if (hooter && strictlyWithinBand(q.y, hooter->box()))
            return hooterLocation(hooter, q);
    VXRenderedFlachta* last = nullptr;
    for (uint64_t i = 0; i < flachtas_->count(); ++i)
        if (VXRenderedFlachta* flachta = flachtaAtIndex(i)) {
            if (strictlyWithinBand(q.y, flachta->bounds()))
                return flachta->documentLocationAtPoint(q);
            last = flachta;
        }
    // A point below the last flachta still lands in its text, so a click in the empty space under
    // a short page finds a place. With a last flachta from 100 to 400, a height of 50 goes to it,
    // while 400 exactly or a point above the flachtas gets null.
    if (last && last->bounds().origin.y > q.y)
        return last->documentLocationAtPoint(q);
    return nullptr;
}

// Lists the ranges in a fixed order: header, flachtas, footer, then the text boxes among the
// floating elements. Floating elements without text add nothing, so positions in the result do not
// match those in floatingElements_.
pf::Ref<pf::Array> VXRenderedPageImp::collectTextRanges() const
{
    auto ranges = pf::MutableArray::create();
    auto hooterRange = [&](const VXRenderedHooterColumn* hooter) {
        if (hooter)
            ranges->addObject(hooterTextRange(hooter));
    };
    hooterRange(header_.get());
    for (uint64_t i = 0; i < flachtas_->count(); ++i)
        if (VXRenderedFlachta* flachta = flachtaAtIndex(i))
            flachta->collectDocumentTextRanges(ranges.get());
    hooterRange(footer_.get());
    for (uint64_t i = 0; i < floatingElements_->count(); ++i) {
        VXFloatingElementRendering* element = floatingElementAtIndex(i);
        auto* textBox = element ? dynamic_cast<VXTextBoxRendering*>(element->graphicObjectRendering()) : nullptr;
        if (!textBox)
            continue;
        const pf::Range range = textBox->logicalRange();
        // A text box's characters sit inside an inline of the box, so the plain offset is wrapped
        // in that inline before it becomes a range.
        ranges->addObject(VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(place_.pageRangeStart,
                                                                                            element->identification()),
            VXTextLocationRangeMake(
                VXTextLocationMakeByEnclosingInInline(kILT_TextBox, VXTextLocationMakePlain(range.location)),
                range.length)));
    }
    return ranges;
}

void VXRenderedPageImp::clearSpellingMarksRendering()
{
    if (header_)
        header_->clearSpellingMarksRendering();
    if (footer_)
        footer_->clearSpellingMarksRendering();
    for (uint64_t i = 0; i < flachtas_->count(); ++i)
        if (VXRenderedFlachta* flachta = flachtaAtIndex(i))
            flachta->clearSpellingMarksRendering();
}

// Answers false, and leaves the point as it was, when there is no hooter, when the location names
// another page's part, or when the box does not find the location.
bool VXRenderedPageImp::hooterPoint(const VXRenderedHooterColumn* hooter, pf::Point* point, double* descent,
                                    double* ascent, const VXDocumentTextRange* location) const
{
    // A header or footer part names the page it stands on.
    if (!hooter || location->documentPart()->pageIndex() != place_.pageIndex)
        return false;
    pf::Point inBox;
    // The caller may pass null for the point. That null is handed on, so the box is asked for a
    // point only when someone wants it.
    if (!hooter->pointDescentAscentForTextLocation(point ? &inBox : nullptr, descent, ascent, location->location()))
        return false;
    // The box answers in its own space; its origin and the content area's are added to get out to
    // the page.
    if (point)
        *point = {inBox.x + hooter->box().origin.x + contentBounds_.origin.x,
                  inBox.y + hooter->box().origin.y + contentBounds_.origin.y};
    return true;
}

// Finds the element by the part's identification. An element that is not on this page, or is no
// text box, answers false.
bool VXRenderedPageImp::floatingElementPoint(pf::Point* point, double* descent, double* ascent,
                                             const VXDocumentTextRange* location) const
{
    VXFloatingElementRendering* element = floatingElementWithID(location->documentPart()->uniqueID());
    auto* textBox = element ? dynamic_cast<VXTextBoxRendering*>(element->graphicObjectRendering()) : nullptr;
    if (!textBox)
        return false;
    pf::Point inBox;
    if (!textBox->pointDescentAscentForTextLocation(point ? &inBox : nullptr, descent, ascent,
                                                    VXTextLocationMakePlain(location->fineOffset())))
        return false;
    if (point)
        *point = {inBox.x + element->frame().origin.x + pageBounds_.origin.x,
                  inBox.y + element->frame().origin.y + pageBounds_.origin.y};
    return true;
}

// Sends the location to whatever shows its kind of part. The outputs hold an answer only when the
// result is true; a caller that wants just the test may pass null for the point.
bool VXRenderedPageImp::pointDescentAscentForDocumentLocation(pf::Point* point, double* descent, double* ascent,
                                                             const VXDocumentTextRange* location) const
{
    if (!location || !location->documentPart())
        return false;
    switch (location->documentPart()->type()) {
    case kDP_MainColumn:
    case kDP_Note:
        for (uint64_t i = 0; i < flachtas_->count(); ++i) {
            VXRenderedFlachta* flachta = flachtaAtIndex(i);
            pf::Point inContent;
            // A flachta that does not hold the location is no failure, since the next one may. The
            // first that finds it gives the answer.
            if (!flachta || !flachta->pointDescentAscentForDocumentLocation(point ? &inContent : nullptr, descent,
                                                                            ascent, location))
                continue;
            // With a flachta at {0, 300} and a content area at {50, 60}, the point {10, 20} in the
            // flachta becomes {60, 380}.
            if (point)
                *point = {inContent.x + flachta->bounds().origin.x + contentBounds_.origin.x,
                          inContent.y + flachta->bounds().origin.y + contentBounds_.origin.y};
            return true;
        }
        return false;
    case kDP_Header: return hooterPoint(header_.get(), point, descent, ascent, location);
    case kDP_Footer: return hooterPoint(footer_.get(), point, descent, ascent, location);
    case kDP_FloatingElement: return floatingElementPoint(point, descent, ascent, location);
    default: return false;
    }
}

// Keeps the locations this page shows and writes their place on the page into them. When none is
// left out the answer is the caller's own array, not a copy, so it must not be changed as if it
// were new. A null or empty array comes back as it is.
pf::Ref<pf::Array> VXRenderedPageImp::positionAndFilterAnnotationLocationsExtraLocation(
    const pf::Array* locations, const pf::Object* extraLocation) const
{
    if (!locations || locations->count() == 0)
        return pf::Ref<pf::Array>(const_cast<pf::Array*>(locations));
    pf::Ref<pf::MutableArray> kept;   // made at the first location left out
    for (uint64_t i = 0; i < locations->count(); ++i) {
        pf::Object* object = locations->objectAtIndex(i);
        auto* location = dynamic_cast<VXAnnotationLocation*>(object);
        // The extra location is recognised by identity and stays in the list even when this page
        // does not show it; its stored place is not touched.
        bool shown = object == extraLocation;
        if (!shown && location && location->documentTextRange()) {
            pf::Point point;
            double descent = 0;
            const pf::Ref<VXDocumentTextRange> start = location->documentTextRange()->startLocation();
            shown = pointDescentAscentForDocumentLocation(&point, &descent, nullptr, start.get());
            if (shown)
                location->setLocationInPageDescentHeight(point, descent);
        }
        // The new array starts with the locations kept so far, and later ones are added as they
        // pass. For A, B, C with B not shown, kept begins as A at the second step and ends as A,
        // C.
        if (!shown && !kept) {
            kept = pf::MutableArray::create();
            for (uint64_t j = 0; j < i; ++j)
                kept->addObject(pf::Ref<pf::Object>(locations->objectAtIndex(j)));
        } else if (shown && kept) {
            kept->addObject(pf::Ref<pf::Object>(object));
        }
    }
    if (!kept)
        return pf::Ref<pf::Array>(const_cast<pf::Array*>(locations));
    return kept;
}

// Covers what the box really shows. The bars of tracked changes and collectTextRanges both take
// the hooter's range from here.
pf::Ref<VXDocumentTextRange> VXRenderedPageImp::hooterTextRange(const VXRenderedHooterColumn* hooter) const
{
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        hooterPart(hooter), VXTextLocationRangeMakeFromNSRange(hooter->logicalRange()));
}

// Leads from the content area's space out to the page's parent. It serves the boxes of header,
// footer and flachtas.
VXAffineTransform VXRenderedPageImp::contentTransform() const
{
    return VXAffineTransformMakeTranslation(pointPlus(pageBounds_.origin, contentBounds_.origin));
}

// Leaves out the content area's origin, because floating elements stand directly in the page.
VXAffineTransform VXRenderedPageImp::floatingContentTransform() const
{
    return VXAffineTransformMakeTranslation(pageBounds_.origin);
}

// Works out both translations once. With a view translation of {10, 10}, a page at {0, 800} and
// content at {50, 50}, floating elements get {10, 810} and the rest {60, 860}.
void VXRenderedPageImp::addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones,
                                                                            pf::Point viewTranslation,
                                                                            VXRenderingDelegate* delegate)
{
    const pf::Point page = pointPlus(viewTranslation, pageBounds_.origin);
    const pf::Point content = pointPlus(page, contentBounds_.origin);
    for (VXRenderedHooterColumn* hooter : {footer_.get(), header_.get()})
        if (hooter)
            hooter->addViewFeatureZonesViewTranslationRenderingDelegate(zones, content, delegate);
    for (uint64_t i = 0; i < flachtas_->count(); ++i)
        if (VXRenderedFlachta* flachta = flachtaAtIndex(i))
            flachta->addViewFeatureZonesViewTranslationRenderingDelegate(zones, content, delegate);
    for (uint64_t i = 0; i < floatingElements_->count(); ++i)
        if (VXFloatingElementRendering* element = floatingElementAtIndex(i))
            element->addViewFeatureZonesViewTranslationRenderingDelegate(zones, page, delegate);
}

// The array is made at the first flachta that has boxes, so a page without main text answers null
// and not an empty array. Callers must test for that.
pf::Ref<pf::Array> VXRenderedPageImp::mainFlowContainers() const
{
    pf::Ref<pf::MutableArray> containers;
    for (uint64_t i = 0; i < flachtas_->count(); ++i) {
        VXRenderedFlachta* flachta = flachtaAtIndex(i);
        pf::Ref<pf::Array> own = flachta ? flachta->mainFlowContainers() : nullptr;
        if (!own || own->count() == 0)
            continue;
        if (!containers)
            containers = pf::MutableArray::create();
        containers->addObjectsFromArray(own.get());
    }
    return containers;
}

// Each text gets the ranges the provider answers in place of those it had. A null provider changes
// nothing; taking the bars away is the work of clearRevisionMarks.
void VXRenderedPageImp::renderRevisionMarks(VXRevisionMarksInfoProvider* provider)
{
    if (!provider)
        return;
    // The text range lives only until this call ends, so a provider must not keep the bare pointer
    // it is given.
    if (header_)
        header_->setRevisionMarkRanges(provider->revisionMarksRangesForDocumentTextRange(hooterTextRange(header_.get()).get()));
    for (uint64_t i = 0; i < flachtas_->count(); ++i)
        if (VXRenderedFlachta* flachta = flachtaAtIndex(i))
            flachta->renderRevisionMarks(provider);
    if (footer_)
        footer_->setRevisionMarkRanges(provider->revisionMarksRangesForDocumentTextRange(hooterTextRange(footer_.get()).get()));
}

void VXRenderedPageImp::clearRevisionMarks()
{
    if (header_)
        header_->setRevisionMarkRanges({});
    for (uint64_t i = 0; i < flachtas_->count(); ++i)
        if (VXRenderedFlachta* flachta = flachtaAtIndex(i))
            flachta->clearRevisionMarks();
    if (footer_)
        footer_->setRevisionMarkRanges({});
}

// Keeps a copy rather than the caller's array. Null takes the indicators away.
void VXRenderedPageImp::setIndexMarkIndicators(const pf::Array* indicators)
{
    pf::Ref<pf::Object> copy = indicators ? indicators->copy() : nullptr;
    indexMarkIndicators_ = pf::Ref<pf::Array>(dynamic_cast<pf::Array*>(copy.get()));
}

void VXRenderedPageImp::renderGhostInlineIndicators()
{
    // The dots are drawn while the page's origin is the context's, so they
    // are kept in the page's space: a page moved in its view keeps them
    // beside its text.
    pf::Ref<pf::MutableArray> indicators;
    for (uint64_t i = 0; i < flachtas_->count(); ++i)
        if (VXRenderedFlachta* flachta = flachtaAtIndex(i))
            flachta->renderGhostInlineIndicatorsWithTranslation(contentBounds_.origin, indicators);
    // Replaces whatever was set before. An empty result is kept as null, which
    // drawGhostInlineIndicators takes as nothing to draw.
    indexMarkIndicators_ = indicators && indicators->count() > 0 ? pf::Ref<pf::Array>(indicators) : nullptr;
}

// Finds the box that shows a location, and on request the way from its space to the page's parent.
// The transform is read as well as written: what the caller passes becomes a factor of the
// product, so it must be set beforehand, to the identity if nothing is to be added. It is left
// alone when the answer is null.
VXStrikeContainer* VXRenderedPageImp::strikeContainerForDocumentTextLocationTransform(
    const VXDocumentTextRange* location, VXAffineTransform* transform) const
{
    if (!location || !location->documentPart())
        return nullptr;
    VXStrikeContainer* candidate = nullptr;
    VXAffineTransform inner;   // what flachtas and columns put in front of the box's own
    VXFloatingElementRendering* element = nullptr;
    bool flowContainer = false;
    switch (location->documentPart()->type()) {
    case kDP_Header: candidate = header_.get(); break;
    case kDP_Footer: candidate = footer_.get(); break;
    case kDP_FloatingElement:
        element = floatingElementWithID(location->documentPart()->uniqueID());
        if (element)
            candidate = dynamic_cast<VXTextBoxRendering*>(element->graphicObjectRendering());
        break;
    case kDP_MainColumn:
    case kDP_Note:
    case kDP_NoteSymbol:
        flowContainer = true;
        // Stops at the first flachta that finds a box, so inner holds the transform that belongs
        // to the candidate.
        for (uint64_t i = 0; i < flachtas_->count() && !candidate; ++i)
            if (VXRenderedFlachta* flachta = flachtaAtIndex(i))
                candidate = flachta->strikeContainerForDocumentTextLocationTransform(location, &inner);
        break;
    default: return nullptr;
    }
    if (!candidate)
        return nullptr;
    // Columns judge their own boxes by the range they show (their main
    // frame's lines keep their offsets in the whole text).
    const pf::Range range = candidate->logicalRange();
    const uint64_t offset = location->fineOffset();
    // Header, footer and text box have to show the offset themselves. A range {10, 5} takes
    // offsets 10 to 14 and refuses 15, and an empty range refuses them all.
    if (!flowContainer && !(range.location <= offset && offset < range.location + range.length))
        return nullptr;
    // The product runs from the outside in: the page's or content area's shift, then the element's
    // or the flachta's part, the caller's transform, and last the box's own.
    if (transform) {
        if (element)
            *transform = VXAffineTransformConcat(
                floatingContentTransform(),
                VXAffineTransformConcat(VXAffineTransformConcat(element->contentTransform(), *transform),
                                        candidate->contentTransform()));
        else
            *transform = VXAffineTransformConcat(
                contentTransform(), VXAffineTransformConcat(VXAffineTransformConcat(inner, *transform),
                                                            candidate->contentTransform()));
    }
    return candidate;
}

// Walks the flachtas from last to first in search of the box before the given one. As above, the
// caller's transform is part of the product and must be set beforehand.
VXStrikeContainer* VXRenderedPageImp::strikeContainerPreceedingStrikeContainerTransformShouldContainStrikeContainer(
    const VXStrikeContainer* container, VXAffineTransform* transform, bool shouldContainContainer) const
{
    // Each flachta gets the address of this one flag, so what one flachta changes in it holds for
    // those asked after it. A flag made anew inside the loop would lose that.
    bool passOver = shouldContainContainer;
    for (uint64_t i = flachtas_->count(); i-- > 0;) {
        VXRenderedFlachta* flachta = flachtaAtIndex(i);
        VXAffineTransform inner;
        VXStrikeContainer* found =
            flachta ? flachta->strikeContainerPreceedingStrikeContainerTransformShouldContainStrikeContainer(
                          container, &inner, &passOver)
                    : nullptr;
        if (!found)
            continue;
        if (transform)
            *transform = VXAffineTransformConcat(
                contentTransform(), VXAffineTransformConcat(VXAffineTransformConcat(inner, *transform),
                                                            found->contentTransform()));
        return found;
    }
    return nullptr;
}

// Answers the columns' rectangles in the page's space, without pageBounds_.origin. A column at {0,
// 0} in a flachta at {0, 100}, with content at {50, 60}, starts at {50, 160}. Flachtas without
// columns add nothing.
std::vector<pf::Rect> VXRenderedPageImp::textPageColumnRects() const
{
    // A column's bounds lie in its flachta, the flachta's in the content area.
    std::vector<pf::Rect> rects;
    for (uint64_t i = 0; flachtas_ && i < flachtas_->count(); ++i) {
        auto* flachta = dynamic_cast<VXRenderedFlachta*>(flachtas_->objectAtIndex(i));
        if (!flachta || !flachta->columns())
            continue;
        const double dx = flachta->bounds().origin.x + contentBounds_.origin.x;
        const double dy = flachta->bounds().origin.y + contentBounds_.origin.y;
        for (uint64_t c = 0; c < flachta->columns()->count(); ++c)
            if (auto* column = dynamic_cast<VXRenderedColumn*>(flachta->columns()->objectAtIndex(c)))
                rects.push_back(pf::offsetRect(column->bounds(), dx, dy));
    }
    return rects;
}

// A header, a footer or line numbers put more on the page than the text of its columns;
// moveTextOffsetsBy refuses such a page.
bool VXRenderedPageImp::showsOnlyItsPlannedText() const
{
    if (header_ || footer_)
        return false;
    for (uint64_t i = 0; flachtas_ && i < flachtas_->count(); ++i)
        if (flachtaAtIndex(i)->lineNumberAttributes())
            return false;
    return true;
}

// Shifts the text offsets of the page's columns by delta, all or none. False means that nothing
// was changed.
bool VXRenderedPageImp::moveTextOffsetsBy(int64_t delta)
{
    if (!showsOnlyItsPlannedText())
        return false;
    const auto eachColumn = [this](auto visit) {
        for (uint64_t f = 0; f < flachtas_->count(); ++f)
            if (VXRenderedFlachta* flachta = flachtaAtIndex(f))
                for (uint64_t c = 0; c < flachta->columnCount(); ++c)
                    if (VXRenderedColumn* column = flachta->columnAtIndex(c))
                        visit(*column);
    };
    bool movable = true;
    // Asks all columns before moving one. Moving in this first walk could leave the page half
    // shifted when a later column refuses.
    eachColumn([&movable](VXRenderedColumn& column) { movable = movable && column.canMoveTextOffsets(); });
    if (!movable)
        return false;
    eachColumn([delta](VXRenderedColumn& column) { column.moveTextOffsetsBy(delta); });
    return true;
}

// Either output may be null. When the page has no such header or footer the answer is false and
// both outputs keep their values. The box's height can be less than the unadjusted height, which
// is the height the text needs.
bool VXRenderedPageImp::textPageHooterBoxUnadjustedHeight(bool isHeader, pf::Rect* box, double* unadjustedHeight) const
{
    VXRenderedHooterColumn* hooter = isHeader ? header_.get() : footer_.get();
    if (!hooter)
        return false;
    // The boxes stand in the content area's space.
    if (box)
        *box = pf::offsetRect(hooter->box(), contentBounds_.origin.x, contentBounds_.origin.y);
    if (unadjustedHeight)
        *unadjustedHeight = hooter->unadjustedHeight();
    return true;
}
