/*
 * Spreads the bubbles of a rendered page over one or more bubble pages and shows one of these at a
 * time, with two paging buttons along the foot when there are several. Filling runs in a fixed
 * order: reset, add the bubbles, lay out the pages, then match the selection. Drawing, connection
 * lines, hit testing and mouse tracking go to the current page, whereas selection and lookup by
 * location search all pages. Changes of state are reported to the owner, which is asked to redraw.
 */
#include "rendering/annotations/VXAnnotationsPane.h"

#include "rendering/annotations/VXAnnotationArtwork.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "paragraph/drawing/VXDrawingHelpers.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"

#include <cmath>

pf::Ref<VXAnnotationsPane> VXAnnotationsPane::initWithSizeOwnerDrawUserNameDrawDate(pf::Size size,
                                                                                    VXAnnotationsPaneOwner* owner,
                                                                                    bool drawUserName, bool drawDate)
{
    return pf::make<VXAnnotationsPane>(size, owner, drawUserName, drawDate);
}

// The owner may be null: the pane then still fills, pages and draws, but asks for no redraw and
// leaves the selection flags alone.
VXAnnotationsPane::VXAnnotationsPane(pf::Size size, VXAnnotationsPaneOwner* owner, bool drawUserName, bool drawDate)
    : owner_(owner), size_(size), drawUserName_(drawUserName), drawDate_(drawDate)
{
}

// ---- filling

void VXAnnotationsPane::setAnnotationLocationsPageOffset(const pf::Array* locations, double pageOffset)
{
    // The order of the locations becomes the stacking order, so they should run from the top of
    // the page down. Objects of another class are skipped, and a null array just empties the pane.
    // Layout waits until all bubbles are in, and the selection comes last because it needs the new
    // bubbles and may change the current page.
    reset();
    for (size_t i = 0; locations && i < locations->count(); ++i) {
        auto* location = dynamic_cast<VXAnnotationLocation*>(locations->objectAtIndex(i));
        if (!location)
            continue;
        addBubble(VXAnnotationBubble::initWithLocationDrawUserNameDrawDate(pf::Ref<VXAnnotationLocation>(location),
                                                                           drawUserName_, drawDate_));
    }
    layoutBubblePagesWithPageOffset(pageOffset);
    refreshSelection(false);
}

void VXAnnotationsPane::reset()
{
    removeAllPages();
    currentBubblePage_ = 0;
    pageUpHilighted_ = pageDownHilighted_ = false;
}

// The strip at the foot is kept free for the paging buttons even while there is only one page, so
// bubbles need not be laid out again when a second page appears.
void VXAnnotationsPane::addPage()
{
    bubblePages_.push_back(VXAnnotationBubblePage::initWithFrame(
        {{0, kButtonStripHeight}, {size_.width, size_.height - kButtonStripHeight}}));
}

// Only the last page is tried. Room left on earlier pages is not filled later, which keeps the
// bubbles in order across pages.
void VXAnnotationsPane::addBubble(pf::Ref<VXAnnotationBubble> bubble)
{
    if (!bubble)
        return;
    if (bubblePages_.empty())
        addPage();
    // A bubble that does not fit goes to a new page, fitting there or not.
    if (!bubblePages_.back()->canAddBubble(bubble.get()))
        addPage();
    bubblePages_.back()->addBubble(std::move(bubble));
}

void VXAnnotationsPane::layoutBubblePagesWithPageOffset(double pageOffset)
{
    for (const auto& page : bubblePages_)
        page->layoutWithPageOffset(pageOffset);
}

// ---- paging

VXAnnotationBubblePage* VXAnnotationsPane::pageAtIndex(uint64_t index) const
{
    return index < bubblePages_.size() ? bubblePages_[index].get() : nullptr;
}

VXAnnotationBubblePage* VXAnnotationsPane::currentBubblePage() const { return pageAtIndex(currentBubblePage_); }

// An index past the end goes to the last page: 7 with three pages gives 2. Unlike pageUp() and
// pageDown(), this asks for no redraw.
void VXAnnotationsPane::setCurrentBubblePageIndex(uint64_t index)
{
    currentBubblePage_ = bubblePages_.empty() ? 0 : std::min<uint64_t>(index, bubblePages_.size() - 1);
}

void VXAnnotationsPane::pageUp()
{
    // The check has to come before the step, as there is no page below index 0.
    if (!pageUpEnabled())
        return;
    --currentBubblePage_;
    if (owner_)
        owner_->refreshViewForAnnotationPane();
}

void VXAnnotationsPane::pageDown()
{
    if (!pageDownEnabled())
        return;
    ++currentBubblePage_;
    if (owner_)
        owner_->refreshViewForAnnotationPane();
}

pf::Rect VXAnnotationsPane::buttonRectForPageUpRect(bool pageUp, pf::Rect rect)
{
    // The left half is rounded down and the right one takes the rest, so the buttons meet without
    // a gap: a width of 169 gives 84 and 85.
    const double half = std::floor(float(rect.size.width / 2));
    if (pageUp)
        return {rect.origin, {half, kButtonStripHeight}};
    return {{rect.origin.x + half, rect.origin.y}, {rect.size.width - half, kButtonStripHeight}};
}

// ---- drawing

void VXAnnotationsPane::drawInContextRectRenderOptionsRenderingDelegate(pf::GraphicsContext* context, pf::Rect rect,
                                                                        uint32_t renderOptions,
                                                                        VXRenderingDelegate* delegate)
{
    if (!context)
        return;
    // Background and buttons need both bits, so other output gets the bubbles alone. The
    // background must be painted before the bubbles, which it would otherwise cover.
    const bool onScreen = (renderOptions & VXAnnotationRenderFills) && (renderOptions & VXAnnotationRenderOnScreen);
    if (onScreen) {
        VXFColorSetFillIn(context, VXFColor_AnnotationPaneBackground(renderOptions));
        context->fillRect(rect);
    }
    if (VXAnnotationBubblePage* page = currentBubblePage())
        page->drawInContextRectRenderOptionsRenderingDelegate(
            context, {{rect.origin.x, pf::maxY(rect) - size_.height}, {rect.size.width, size_.height}}, renderOptions,
            delegate);
    if (onScreen && bubblePages_.size() >= 2)
        drawPageButtons(context, rect);
}

void VXAnnotationsPane::drawPageButtons(pf::GraphicsContext* context, pf::Rect rect)
{
    // The buttons are placed in the rectangle being drawn, while hitTestPoint() uses
    // nominalRect(); the two must agree for a click to land on the button seen.
    drawPageButtonInContextRectImageEnabledHilighted(context, buttonRectForPageUpRect(true, rect),
                                                     kAnnotationsPanePageUpImage, pageUpEnabled(), pageUpHilighted_);
    drawPageButtonInContextRectImageEnabledHilighted(context, buttonRectForPageUpRect(false, rect),
                                                     kAnnotationsPanePageDownImage, pageDownEnabled(),
                                                     pageDownHilighted_);
}

void VXAnnotationsPane::drawPageButtonInContextRectImageEnabledHilighted(pf::GraphicsContext* context, pf::Rect rect,
                                                                         const QString& image, bool enabled,
                                                                         bool hilighted)
{
    if (!context)
        return;
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // The layers fit together without overlap. For a height of 20 the gradient fills 1 to 16, the
    // three light rows take 16 to 19, and the outermost unit on each side is left to the border.
    MYCGContextDrawGradientInRect(context, VXFColorMakeSRGB8Bit(236, 236, 236, 255),
                                  VXFColorMakeSRGB8Bit(249, 249, 249, 255), false,
                                  {{x + 1, y + 1}, {w - 2, h - 5}});
    const double top = pf::maxY(rect);
    const std::pair<double, double> highlights[] = {{2, 251}, {3, 242}, {4, 229}};
    for (const auto& [below, gray] : highlights) {
        context->setFillColor(gray / 255, gray / 255, gray / 255, 1);
        context->fillRect({{x + 1, top - below}, {w - 2, 1}});
    }
    context->setStrokeColor(149.0 / 255, 149.0 / 255, 149.0 / 255, 1);
    context->setLineWidth(1);
    context->beginPath();
    // Inset by half the line width, so that the stroke lies wholly inside the rectangle.
    context->addRect(pf::insetRect(rect, 0.5, 0.5));
    context->strokePath();
    // The 18 by 10 image is centred across but sits one unit below the middle, from 6 under it to
    // 4 over it.
    VXDrawAnnotationArtworkInRect(context, image, {{pf::midX(rect) - 9, pf::midY(rect) - 6}, {18, 10}},
                                  enabled ? 1.0 : 0.5);
    // Drawn last so that the shade also darkens the border and the image.
    if (hilighted) {
        context->setFillColor(0, 0, 0, 0.2);
        context->fillRect(rect);
    }
}

void VXAnnotationsPane::drawConnectionsInContext(pf::GraphicsContext* context, pf::Rect pageRectInView,
                                                 double pageScaling, pf::Rect annotationsPaneRectInView,
                                                 double annotationsPaneScaling, double pageLeftMargin,
                                                 bool compactViewMode, uint32_t renderOptions)
{
    if (VXAnnotationBubblePage* page = currentBubblePage())
        page->drawConnectionsInContext(context, pageRectInView, pageScaling, annotationsPaneRectInView,
                                       annotationsPaneScaling, pageLeftMargin, compactViewMode, renderOptions);
}

// ---- elements

VXAnnotationsPaneElementSpec VXAnnotationsPane::hitTestPoint(pf::Point point) const
{
    // Also guards the use of currentBubblePage() below, which answers null when there are no
    // pages.
    if (bubblePages_.empty())
        return {};
    // Paging buttons come before the bubbles. A disabled one is not hit, and the point is then
    // tried on the bubble page like any other.
    if (bubblePages_.size() >= 2) {
        if (pageUpEnabled() && pf::rectContainsPoint(buttonRectForPageUpRect(true, nominalRect()), point))
            return VXAnnotationsPaneElementSpecMake(VXAnnotationsPaneElementPageUp, 0, 0);
        if (pageDownEnabled() && pf::rectContainsPoint(buttonRectForPageUpRect(false, nominalRect()), point))
            return VXAnnotationsPaneElementSpecMake(VXAnnotationsPaneElementPageDown, 0, 0);
    }
    VXAnnotationsPaneElementSpec element = currentBubblePage()->hitTestPoint(point);
    // The bubble page cannot know its own index, so it is added here; an empty result stays as it
    // is.
    if (element.elementType != VXAnnotationsPaneElementNone)
        element.bubbleSpec.bubblePageIndex = currentBubblePage_;
    return element;
}

pf::Rect VXAnnotationsPane::rectForElement(VXAnnotationsPaneElementSpec element) const
{
    // Only buttons have a rectangle here; the bubble's body, like no element, gives the zero
    // rectangle.
    switch (element.elementType) {
    case VXAnnotationsPaneElementReject:
    case VXAnnotationsPaneElementAccept: {
        VXAnnotationBubblePage* page = pageAtIndex(element.bubbleSpec.bubblePageIndex);
        return page ? page->rectForElement(element) : pf::ZeroRect;
    }
    case VXAnnotationsPaneElementPageUp: return buttonRectForPageUpRect(true, nominalRect());
    case VXAnnotationsPaneElementPageDown: return buttonRectForPageUpRect(false, nominalRect());
    default: return pf::ZeroRect;
    }
}

void VXAnnotationsPane::setHilightForElement(bool hilight, VXAnnotationsPaneElementSpec element)
{
    pf::Rect changed = pf::ZeroRect;
    // A bubble's button is looked up on the page named by the element, not on the current one, so
    // a highlight can still be cleared after paging. For the paging buttons an unchanged flag ends
    // the call without a redraw.
    switch (element.elementType) {
    case VXAnnotationsPaneElementReject:
    case VXAnnotationsPaneElementAccept:
        if (VXAnnotationBubblePage* page = pageAtIndex(element.bubbleSpec.bubblePageIndex))
            changed = page->setHilightForElement(hilight, element);
        else
            return;
        break;
    case VXAnnotationsPaneElementPageUp:
    case VXAnnotationsPaneElementPageDown: {
        bool& flag = element.elementType == VXAnnotationsPaneElementPageUp ? pageUpHilighted_ : pageDownHilighted_;
        if (flag == hilight)
            return;
        flag = hilight;
        changed = rectForElement(element);
        break;
    }
    default: return;
    }
    // The negative inset grows the area by one unit on each side, taking in what is drawn along
    // the button's edge.
    if (owner_)
        owner_->refreshRectForAnnotationsPaneRect(pf::insetRect(changed, -1, -1));
}

bool VXAnnotationsPane::hilightForElement(VXAnnotationsPaneElementSpec element) const
{
    switch (element.elementType) {
    case VXAnnotationsPaneElementReject:
    case VXAnnotationsPaneElementAccept: {
        VXAnnotationBubblePage* page = pageAtIndex(element.bubbleSpec.bubblePageIndex);
        return page && page->hilightForElement(element);
    }
    case VXAnnotationsPaneElementPageUp: return pageUpHilighted_;
    case VXAnnotationsPaneElementPageDown: return pageDownHilighted_;
    default: return false;
    }
}

VXAnnotationBubble* VXAnnotationsPane::getBubble(VXAnnotationsPaneBubbleSpec spec) const
{
    VXAnnotationBubblePage* page = pageAtIndex(spec.bubblePageIndex);
    return page ? page->bubbleAtIndex(spec.bubbleIndex) : nullptr;
}

VXAnnotationBubble* VXAnnotationsPane::annotationBubbleWithLocationBubblePage(const VXDocumentTextRange* range,
                                                                            VXAnnotationBubblePage** bubblePage) const
{
    // Cleared first, so that every failing way out leaves the caller with null.
    if (bubblePage)
        *bubblePage = nullptr;
    if (!range)
        return nullptr;
    const uint64_t fineOffset = range->fineOffset();
    const uint64_t annotationID = range->annotationID();
    // The range lies inside a comment's text. Its place outside that text is compared with the
    // start of each comment's location, and the annotation's ID must match as well.
    const pf::Ref<VXDocumentTextRange> outside = range->locationBySteppingOutOfInline();
    for (const auto& page : bubblePages_)
        for (const auto& bubble : page->bubbles()) {
            VXAnnotationLocation* location = bubble->location();
            if (!bubble->isComment() || location->annotationUniqueID() != annotationID
                || !location->documentTextRange())
                continue;
            const pf::Ref<VXDocumentTextRange> start = location->documentTextRange()->startLocation();
            if (!start->isEqualToDocumentTextRange(outside.get()))
                continue;
            // The offset must name a character of the comment: with a length of 12, 0 to 11 pass
            // and 12 gives null. An empty comment is therefore never found this way.
            if (fineOffset >= bubble->logicalLength())
                return nullptr;
            if (bubblePage)
                *bubblePage = page.get();
            return bubble.get();
        }
    return nullptr;
}

// ---- selection and the mouse

bool VXAnnotationsPane::selectBubblesInRange(const VXDocumentTextRange* range, uint64_t* selectedCount,
                                             uint64_t* firstPage)
{
    // Visits every bubble on all pages, since flags must be cleared as well as set; a null range
    // deselects everything. Both pointers must be valid and the count must start at 0, because the
    // first page is written only when the count leaves 0.
    bool changed = false;
    for (uint64_t p = 0; p < bubblePages_.size(); ++p)
        for (const auto& bubble : bubblePages_[p]->bubbles()) {
            const VXDocumentTextRange* own = bubble->location() ? bubble->location()->documentTextRange() : nullptr;
            const bool selected = range && own && own->intersectsWithDocumentTextRange(range);
            changed |= bubble->setSelected(selected);
            if (selected && (*selectedCount)++ == 0)
                *firstPage = p;
        }
    return changed;
}

void VXAnnotationsPane::refreshSelection(bool redraw)
{
    if (!owner_ || bubblePages_.empty())
        return;
    const pf::Ref<VXDocumentTextRange> current = owner_->currentDocumentTextRange();
    uint64_t selectedCount = 0, firstPage = 0;
    bool changed = selectBubblesInRange(current.get(), &selectedCount, &firstPage);
    // Only a single selected bubble turns the page. With two or more the current page stays, as no
    // one page need show them all; with none, firstPage has no meaning.
    if (selectedCount == 1 && firstPage != currentBubblePage_) {
        currentBubblePage_ = firstPage;
        changed = true;
    }
    // While the pane is being filled redraw is false: the flags and the page are updated, but the
    // owner is not asked to refresh.
    if (redraw && changed)
        owner_->refreshViewForAnnotationPane();
}

void VXAnnotationsPane::updateMouseOverForPoint(pf::Point point)
{
    VXAnnotationBubblePage* page = currentBubblePage();
    // The owner is tested last so that the flags follow the mouse even without one. The whole pane
    // is redrawn, because the change may concern two bubbles, the one left and the one entered.
    if (page && page->updateMouseOverForPoint(point) && owner_)
        owner_->refreshRectForAnnotationsPaneRect(nominalRect());
}

void VXAnnotationsPane::addViewFeatureZonesRenderingDelegate(pf::MutableArray* zones, VXRenderingDelegate* delegate)
{
    if (VXAnnotationBubblePage* page = currentBubblePage())
        page->addViewFeatureZonesRenderingDelegate(zones, delegate);
}
