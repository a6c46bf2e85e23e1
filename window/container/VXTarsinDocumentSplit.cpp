/*
 * Divides a rectangle between an optional side pane, its divider, an optional column at the right
 * edge and the document area, then draws the lines and fills between them. The setters record a
 * flag or width and run adjustSubviews, which computes frames from that shared state; the strips
 * and the bottom bar instead trade height with the panes' container directly. Side pane widths
 * pass through constrainAuxWidth, which asks the delegate for minimums. A view that is hidden is
 * owned here, and one that is shown is owned by the view tree, so showing and hiding are transfers
 * of ownership.
 */
#include "window/container/VXTarsinDocumentSplit.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "controls/colors/VXInterfaceColors.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/TrackingLoop.h"

#include <cmath>

namespace {

constexpr double kDefaultMinimumWidth = 100;
// The divider takes clicks this far on either side.
constexpr double kDividerGrab = 2;

} // namespace

// The side pane, strips and bottom bar start out kept, so at first the document area has the whole
// frame. A part passed as null is tolerated: its setter or adjustSubviews finds nothing kept and
// shows nothing.
VXTarsinDocumentSplit::VXTarsinDocumentSplit(const pf::Rect& frame, Parts parts, bool rtlInterface)
    : View(frame), rtlInterface_(rtlInterface)
{
    auto document = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, frame.size.width, frame.size.height));
    documentView_ = addSubview(std::move(document));
    if (!parts.aspectContainerView)
        parts.aspectContainerView = std::make_unique<pf::ui::View>();
    // The container must start at the exact size of the document area, because adjustSubviews
    // later adds only the difference in size to it.
    parts.aspectContainerView->setFrame(documentView_->bounds());
    aspectContainerView_ = documentView_->addSubview(std::move(parts.aspectContainerView));
    keptAux_ = std::move(parts.auxView);
    keptTrackChangesStrip_ = std::move(parts.trackChangesStrip);
    keptFindStrip_ = std::move(parts.findStrip);
    keptBottomBar_ = std::move(parts.documentBottomBar);
    lastSize_ = frame.size;
    adjustSubviews();
}

VXTarsinDocumentSplit::~VXTarsinDocumentSplit() = default;

// Lays out everything from the current flags and widths, and is also the one place where the side
// pane enters or leaves the view tree. It takes auxWidth_ as it stands, so callers constrain the
// width first.
void VXTarsinDocumentSplit::adjustSubviews()
{
    double w = bounds().size.width;
    double h = bounds().size.height;
    // The top point is left free for the line drawRect paints under the toolbar.
    if (toolbarVisible_)
        h -= 1;
    w -= double(spacerWidth_);
    if (auxVisible_ && !auxView_ && keptAux_)
        auxView_ = addSubview(std::move(keptAux_));
    else if (!auxVisible_ && auxView_) {
        keptAux_ = auxView_->removeFromSuperview();
        auxView_ = nullptr;
    }
    const double a = double(auxWidth_);
    const double d = double(dividerWidth_);
    pf::Rect document = pf::makeRect(0, 0, w, h);
    if (auxVisible_ && auxView_) {
        // With 800 points, a pane of 200 and a divider of 1, the pane starts at 600 and the
        // document covers 0 to 599; in the other branch the document starts at 201 and is also 599
        // wide.
        if (rtlInterface_) {
            auxView_->setFrame(pf::makeRect(w - a, 0, a, h));
            document = pf::makeRect(0, 0, w - (a + d), h);
        } else {
            auxView_->setFrame(pf::makeRect(0, 0, a, h));
            document = pf::makeRect(a + d, 0, w - (a + d), h);
        }
    }
    // The old size has to be read before the new frame is set, since the container is resized by
    // the difference: a document area going from 600 to 500 wide takes 100 off the container and
    // leaves the room given to the strips intact.
    const pf::Size old = documentView_->frame().size;
    documentView_->setFrame(document);
    // The panes' container follows the area's size; the strips keep theirs.
    const pf::Rect c = aspectContainerView_->frame();
    setContainerFrame(pf::makeRect(c.origin.x, c.origin.y, c.size.width + document.size.width - old.width,
                                   c.size.height + document.size.height - old.height));
    // The strip sits on the container's top edge, so it is placed from the container's new frame.
    if (trackChangesStrip_) {
        const pf::Rect t = trackChangesStrip_->frame();
        const pf::Rect n = aspectContainerView_->frame();
        trackChangesStrip_->setFrame(pf::makeRect(n.origin.x, n.origin.y + n.size.height, n.size.width, t.size.height));
    }
    if (findStrip_) {
        const pf::Rect f = findStrip_->frame();
        findStrip_->setFrame(pf::makeRect(f.origin.x, f.origin.y, aspectContainerView_->frame().size.width, f.size.height));
    }
    if (bottomBar_) {
        const pf::Rect b = bottomBar_->frame();
        bottomBar_->setFrame(pf::makeRect(0, 0, document.size.width, b.size.height));
    }
    setNeedsDisplay();
}

void VXTarsinDocumentSplit::setContainerFrame(const pf::Rect& frame) { aspectContainerView_->setFrame(frame); }

// Mirrors the arithmetic of adjustSubviews, and has to change along with it, as both dragging and
// drawing rely on this rectangle.
pf::Rect VXTarsinDocumentSplit::dividerRect() const
{
    const double a = double(auxWidth_);
    const double d = double(dividerWidth_);
    const double x = rtlInterface_ ? bounds().size.width - double(spacerWidth_) - a - d : a;
    return pf::makeRect(x, 0, d, bounds().size.height);
}

// Gives the document its minimum first and the pane what is left, but never less than the pane's
// own minimum. In 700 points with a divider of 1 and a document minimum of 455, a request for 300
// would leave 399, so the result is 700 - 456 = 244. In 500 points the same sum gives 44, and a
// pane minimum of 100 wins at the document's expense.
int64_t VXTarsinDocumentSplit::constrainAuxWidth(int64_t requested, int64_t boundsWidth) const
{
    const int64_t minimumDocument = int64_t(minDocWidth());
    const int64_t minimumAux = int64_t(minAuxWidth());
    const int64_t available = boundsWidth - spacerWidth_;
    int64_t width = available - dividerWidth_ - requested >= minimumDocument
                        ? requested
                        : available - (dividerWidth_ + minimumDocument);
    return std::max(width, minimumAux);
}

double VXTarsinDocumentSplit::minAuxWidth() const
{
    // The cast is needed because the delegate takes a non-const reference while this query is
    // const.
    const uint64_t answer = delegate_ ? delegate_->minAuxViewWidthForDocumentSplit(const_cast<VXTarsinDocumentSplit&>(*this)) : 0;
    return answer ? double(answer) : kDefaultMinimumWidth;
}

double VXTarsinDocumentSplit::minDocWidth() const
{
    const uint64_t answer = delegate_ ? delegate_->minDocViewWidthForDocumentSplit(const_cast<VXTarsinDocumentSplit&>(*this)) : 0;
    return answer ? double(answer) : kDefaultMinimumWidth;
}

double VXTarsinDocumentSplit::minWidth() const
{
    return minDocWidth() + (auxVisible_ ? double(dividerWidth_) + minAuxWidth() : 0);
}

void VXTarsinDocumentSplit::setAuxVisible(bool visible)
{
    if (visible == auxVisible_)
        return;
    auxVisible_ = visible;
    // resized() leaves the width alone while the pane is hidden, so it may no longer fit and is
    // constrained again before the layout.
    if (visible)
        auxWidth_ = constrainAuxWidth(auxWidth_, int64_t(bounds().size.width));
    adjustSubviews();
}

// Unlike setAuxVisible, this tells the delegate, which therefore hears of a toggle but not of a
// plain set.
void VXTarsinDocumentSplit::toggleAuxDisplay()
{
    setAuxVisible(!auxVisible_);
    if (delegate_)
        delegate_->splitDidChangeAuxVisibility(*this);
}

void VXTarsinDocumentSplit::setAuxWidth(int64_t width)
{
    width = constrainAuxWidth(width, int64_t(bounds().size.width));
    if (width == auxWidth_)
        return;
    auxWidth_ = width;
    if (auxVisible_)
        adjustSubviews();
}

// To be called when the delegate's minimums may have changed. The delegate is told only if the
// pane's width really moved.
void VXTarsinDocumentSplit::adjustForChangeInMinWidth()
{
    if (!auxVisible_)
        return;
    const int64_t width = constrainAuxWidth(auxWidth_, int64_t(bounds().size.width));
    if (width == auxWidth_)
        return;
    auxWidth_ = width;
    adjustSubviews();
    if (delegate_)
        delegate_->splitDidResizeViews(*this);
}

void VXTarsinDocumentSplit::attachToDocumentView(std::unique_ptr<pf::ui::View>& kept, pf::ui::View*& shown)
{
    // The raw pointer stays valid for as long as the view tree owns the view; it is also what the
    // visibility queries test.
    shown = documentView_->addSubview(std::move(kept));
}

void VXTarsinDocumentSplit::detachFromDocumentView(std::unique_ptr<pf::ui::View>& kept, pf::ui::View*& shown)
{
    kept = shown->removeFromSuperview();
    shown = nullptr;
}

bool VXTarsinDocumentSplit::trackChangesStripVisible() const { return trackChangesStrip_ != nullptr; }

// The strip takes its height from the top of the container and gives it back when hidden.
void VXTarsinDocumentSplit::setTrackChangesStripVisible(bool visible)
{
    if (visible == trackChangesStripVisible() || (visible && !keptTrackChangesStrip_))
        return;
    const pf::Rect c = aspectContainerView_->frame();
    if (visible) {
        const double h = keptTrackChangesStrip_->frame().size.height;
        setContainerFrame(pf::makeRect(c.origin.x, c.origin.y, c.size.width, c.size.height - h));
        keptTrackChangesStrip_->setFrame(pf::makeRect(c.origin.x, c.origin.y + c.size.height - h, c.size.width, h));
        attachToDocumentView(keptTrackChangesStrip_, trackChangesStrip_);
        // The document's minimum can depend on tracked changes, so a side pane that fitted before
        // may have to give way now.
        adjustForChangeInMinWidth();
    } else {
        const double h = trackChangesStrip_->frame().size.height;
        detachFromDocumentView(keptTrackChangesStrip_, trackChangesStrip_);
        setContainerFrame(pf::makeRect(c.origin.x, c.origin.y, c.size.width, c.size.height + h));
    }
}

bool VXTarsinDocumentSplit::findStripVisible() const { return findStrip_ != nullptr; }

void VXTarsinDocumentSplit::setFindStripVisible(bool visible)
{
    if (visible == findStripVisible() || (visible && !keptFindStrip_))
        return;
    const pf::Rect c = aspectContainerView_->frame();
    if (visible) {
        if (delegate_)
            delegate_->splitWillShowFindStrip(*this);
        const double h = keptFindStrip_->frame().size.height;
        // The strip goes below the container, so the container's origin rises by the height it
        // loses. With a strip of 30, a container at y 0 and 500 high becomes one at y 30 and 470
        // high.
        setContainerFrame(pf::makeRect(c.origin.x, c.origin.y + h, c.size.width, c.size.height - h));
        keptFindStrip_->setFrame(pf::makeRect(c.origin.x, c.origin.y, c.size.width, h));
        attachToDocumentView(keptFindStrip_, findStrip_);
    } else {
        const double h = findStrip_->frame().size.height;
        setContainerFrame(pf::makeRect(c.origin.x, c.origin.y - h, c.size.width, c.size.height + h));
        detachFromDocumentView(keptFindStrip_, findStrip_);
    }
}

// Must run while the strip still has its old height, because the difference is taken from its
// present frame. It moves only the container; the strip's own frame is left to the caller.
void VXTarsinDocumentSplit::findStripWillChangeHeight(double height)
{
    if (!findStrip_)
        return;
    const double d = height - findStrip_->frame().size.height;
    const pf::Rect c = aspectContainerView_->frame();
    setContainerFrame(pf::makeRect(c.origin.x, c.origin.y + d, c.size.width, c.size.height - d));
}

bool VXTarsinDocumentSplit::bottomBarVisible() const { return bottomBar_ != nullptr; }

void VXTarsinDocumentSplit::setBottomBarVisible(bool visible)
{
    if (visible == bottomBarVisible() || (visible && !keptBottomBar_))
        return;
    const pf::Rect c = aspectContainerView_->frame();
    if (visible) {
        const double b = keptBottomBar_->frame().size.height;
        keptBottomBar_->setFrame(pf::makeRect(0, 0, documentView_->bounds().size.width, b));
        setContainerFrame(pf::makeRect(c.origin.x, c.origin.y + b, c.size.width, c.size.height - b));
        // The bar goes under the find strip, so a strip already shown moves up by the bar's height
        // along with the container.
        if (findStrip_)
            findStrip_->setFrame(pf::offsetRect(findStrip_->frame(), 0, b));
        attachToDocumentView(keptBottomBar_, bottomBar_);
    } else {
        const double b = bottomBar_->frame().size.height;
        setContainerFrame(pf::makeRect(c.origin.x, c.origin.y - b, c.size.width, c.size.height + b));
        if (findStrip_)
            findStrip_->setFrame(pf::offsetRect(findStrip_->frame(), 0, -b));
        detachFromDocumentView(keptBottomBar_, bottomBar_);
    }
    setNeedsDisplay();
}

void VXTarsinDocumentSplit::setToolbarVisible(bool visible)
{
    if (visible == toolbarVisible_)
        return;
    toolbarVisible_ = visible;
    adjustSubviews();
}

void VXTarsinDocumentSplit::setPaletteSpacerVisible(bool visible, double paletteWidth)
{
    spacerVisible_ = visible;
    // The column is kept in whole points, the fraction being cut off, and hiding it gives 0
    // whatever width is passed.
    const int64_t width = visible ? int64_t(paletteWidth) : 0;
    if (width == spacerWidth_)
        return;
    spacerWidth_ = width;
    adjustSubviews();
    if (delegate_)
        delegate_->splitDidResizeViews(*this);
}

void VXTarsinDocumentSplit::setFullScreen(bool fullScreen)
{
    if (fullScreen == fullScreen_)
        return;
    fullScreen_ = fullScreen;
    setNeedsDisplay();
}

void VXTarsinDocumentSplit::frameDidChange()
{
    // A frame that only moved needs no new layout and no call to the delegate.
    if (frame().size.width == lastSize_.width && frame().size.height == lastSize_.height)
        return;
    lastSize_ = frame().size;
    resized();
}

void VXTarsinDocumentSplit::resized()
{
    if (auxVisible_)
        auxWidth_ = constrainAuxWidth(auxWidth_, int64_t(bounds().size.width));
    adjustSubviews();
    if (delegate_)
        delegate_->splitDidResizeViews(*this);
}

// Runs the whole drag inside this call, taking events until the button is released.
void VXTarsinDocumentSplit::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!auxVisible_)
        return;
    if (event.clickCount == 2) {
        toggleAuxDisplay();
        return;
    }
    // The negative inset widens the target: a divider 1 point wide at x 200 can be grabbed from
    // 198 to 203.
    const pf::Rect grab = pf::insetRect(dividerRect(), -kDividerGrab, 0);
    if (!pf::rectContainsPoint(grab, event.location))
        return;
    // Keeps the divider under the point where it was taken. Pressed at 201.5 with the divider at
    // 200, the offset is -1.5, so a pointer at 251.5 puts the divider at 250.
    const double offset = dividerRect().origin.x - event.location.x;
    setCursor(pf::ui::Cursor::ResizeLeftRight);
    pf::ui::TrackingLoop loop(*this);
    for (;;) {
        const pf::ui::MouseEvent next = loop.nextEvent();
        if (next.type == pf::ui::EventType::MouseUp)
            break;
        if (next.type != pf::ui::EventType::MouseDragged)
            continue;
        const double documentWidth = documentView_->frame().size.width;
        const double p = std::round(next.location.x + offset);
        // Inverts dividerRect: with 800 points, no spacer and a divider of 1, a position of 599
        // means a pane 200 wide.
        const double width = rtlInterface_ ? (bounds().size.width - double(spacerWidth_)) - (double(dividerWidth_) + p) : p;
        setAuxWidth(int64_t(std::trunc(width)));
        // Once the minimums stop the divider, further dragging changes nothing and the delegate is
        // not called.
        if (documentView_->frame().size.width != documentWidth && delegate_)
            delegate_->splitDidResizeViews(*this);
    }
    setCursor(pf::ui::Cursor::Arrow);
}

// Later fills cover earlier ones, so the full-screen background comes first and the divider and
// toolbar line last.
void VXTarsinDocumentSplit::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    if (fullScreen_) {
        VXFColorSetFillIn(&context, VXFColor_InterfaceColor(0, dark ? 2 : 0));
        context.fillRect(bounds());
    }
    if (spacerWidth_ > 0) {
        VXFColorSetFillIn(&context, VXFColorMakeGray(dark ? 0.157 : 0.85, 1));
        context.fillRect(pf::makeRect(bounds().size.width - double(spacerWidth_), 0, double(spacerWidth_),
                                      bounds().size.height));
    }
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(4, dark ? 2 : 0));
    if (auxVisible_)
        context.fillRect(dividerRect());
    if (toolbarVisible_)
        context.fillRect(pf::makeRect(0, bounds().size.height - 1, bounds().size.width, 1));
}
