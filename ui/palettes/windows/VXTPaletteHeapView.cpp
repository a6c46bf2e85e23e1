/*
 * Shows one palette heap: the selected palette's surface on a rounded background, its title, the
 * tab strip and, on the topmost heap of a group, a close box. The heap's changed callback runs
 * sync(), which brings size, strip and surface in line with the heap. Presses run nested tracking
 * loops that hide the group or drag the heap. Once the heap is destroyed heap_ is null and the
 * view stays inert.
 */
#include "ui/palettes/windows/VXTPaletteHeapView.h"

#include "ui/controls/colors/VXInterfaceColors.h"
#include "ui/controls/drawing/VXInterfaceStringDrawing.h"
#include "ui/palettes/framework/VXTPalette.h"
#include "ui/palettes/framework/VXTPaletteHeap.h"
#include "ui/palettes/framework/VXTPaletteHeapGroup.h"
#include "ui/palettes/framework/VXTPaletteManager.h"
#include "ui/palettes/windows/VXTPaletteTabStrip.h"

#include "model/attributes/colors/VXFColorGraphics.h"
#include "strikes/drawing/VXDrawingHelpers.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/TrackingLoop.h"

#include <cmath>
#include <unordered_map>

namespace {

constexpr double kTitleStripHeight = 15;
constexpr double kCloseBoxAreaWidth = 19;
constexpr double kCloseBoxSize = 11;
constexpr double kTitleFontSize = 10;
constexpr int32_t kSurfaceColor = 13;

// Entries leave when either the heap or its view goes, so a lookup does not answer a dead view.
std::unordered_map<const VXTPaletteHeap*, VXTPaletteHeapView*>& heapViews()
{
    static std::unordered_map<const VXTPaletteHeap*, VXTPaletteHeapView*> views;
    return views;
}

} // namespace

VXTPaletteHeapView::VXTPaletteHeapView(VXTPaletteHeap* heap) : heap_(heap)
{
    heapViews()[heap] = this;
    heap->changed = [this](bool) { sync(); };
    // The heap can go before the view. The strip holds its own pointer to the heap, which has to
    // be cleared too.
    heap->destroyed = [this] {
        heapViews().erase(heap_);
        heap_ = nullptr;
        if (strip_)
            strip_->setHeap(nullptr);
    };
    strip_ = static_cast<VXTPaletteTabStrip*>(addSubview(std::make_unique<VXTPaletteTabStrip>(heap)));
    sync();
}

VXTPaletteHeapView::~VXTPaletteHeapView()
{
    // Takes the surface out first, since the view would otherwise delete a subview that the
    // palette owns.
    showSurface(nullptr);
    if (heap_) {
        heapViews().erase(heap_);
        // Both callbacks capture this view, so a heap that outlives it must not keep them.
        heap_->changed = nullptr;
        heap_->destroyed = nullptr;
    }
}

VXTPaletteHeapView* VXTPaletteHeapView::viewForHeap(const VXTPaletteHeap* heap)
{
    const auto it = heapViews().find(heap);
    return it == heapViews().end() ? nullptr : it->second;
}

void VXTPaletteHeapView::sync()
{
    if (!heap_)
        return;
    const pf::Size size = heap_->size();
    if (!(frame().size == size))
        setFrame(pf::makeRect(frame().origin.x, frame().origin.y, size.width, size.height));
    strip_->setFrame(heap_->tabStripFrame());
    strip_->setNeedsDisplay();
    VXTPalette* selected = heap_->selectedPalette();
    showSurface(selected ? selected->currentSurface() : nullptr);
    setNeedsDisplay();
}

// Changes the surface in two passes: the new one is added, then a second call with the same
// pointer takes the first branch, which only positions it. A null surface leaves the place empty.
void VXTPaletteHeapView::showSurface(pf::ui::View* surface)
{
    if (surface == surface_) {
        if (surface_ && heap_) {
            const pf::Rect r = surfaceAndTabRect();
            surface_->setFrame(pf::makeRect(r.origin.x + 1, VXTPaletteHeap::SurfaceInset, surface_->frame().size.width,
                                            surface_->frame().size.height));
        }
        return;
    }
    // The palette owns its surfaces: this view only lends them a place.
    if (surface_)
        surface_->removeFromSuperview().release();
    surface_ = surface;
    if (!surface_)
        return;
    // The surface may still sit in another view and must be detached before this one adopts it.
    if (surface_->superview())
        surface_->removeFromSuperview().release();
    addSubview(std::unique_ptr<pf::ui::View>(surface_));
    showSurface(surface_);
}

// The area beside the tab strip, one point inside the view's edges and flush with the strip. With
// the strip starting at x = 200 it runs from 1 to 200, a width of 199; mirrored, it starts at the
// strip's right edge.
pf::Rect VXTPaletteHeapView::surfaceAndTabRect() const
{
    const pf::Rect strip = heap_ ? heap_->tabStripFrame() : pf::ZeroRect;
    const double height = bounds().size.height - 2;
    if (VXTPaletteHeap::interfaceIsMirrored())
        return pf::makeRect(pf::maxX(strip), 1, bounds().size.width - pf::maxX(strip) - 1, height);
    return pf::makeRect(1, 1, strip.origin.x - 1, height);
}

pf::Rect VXTPaletteHeapView::fullTitleRect() const
{
    return pf::makeRect(0, bounds().size.height - VXTPaletteHeap::TitleBarHeight, bounds().size.width,
                        VXTPaletteHeap::TitleBarHeight);
}

// Centres the box in a 19 by 15 corner area and rounds to whole points. With the area at x = 1 the
// middle is 10.5, so the box starts at 10.5 - 5.5 = 5.
pf::Rect VXTPaletteHeapView::closeBoxRect() const
{
    const pf::Rect r = surfaceAndTabRect();
    const double areaX = VXTPaletteHeap::interfaceIsMirrored() ? pf::maxX(r) - kCloseBoxAreaWidth : r.origin.x;
    const pf::Rect area = pf::makeRect(areaX, pf::maxY(r) - kTitleStripHeight, kCloseBoxAreaWidth, kTitleStripHeight);
    return pf::makeRect(std::round(pf::midX(area) - kCloseBoxSize / 2), std::round(pf::midY(area) - kCloseBoxSize / 2),
                        kCloseBoxSize, kCloseBoxSize);
}

bool VXTPaletteHeapView::isTopmostInGroup() const
{
    return heap_ && heap_->group() && heap_->group()->indexOfHeap(heap_) == 0;
}

void VXTPaletteHeapView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (!heap_)
        return;
    const bool dark = pf::ui::Appearance::isDark();
    const pf::Rect r = surfaceAndTabRect();
    context.saveGState();
    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(kSurfaceColor, dark ? uint32_t(VXInterfaceColorDark) : 0u));
    VXContextSetPathToRoundRect(&context, 4, r);
    context.fillPath();
    context.restoreGState();

    // Leaves the close box's width free on both sides, so the title area stays centred and clears
    // the box in either layout.
    const pf::Rect title = pf::makeRect(r.origin.x + kCloseBoxAreaWidth, pf::maxY(r) - kTitleStripHeight,
                                        r.size.width - 2 * kCloseBoxAreaWidth, kTitleStripHeight);
    if (VXTPalette* selected = heap_->selectedPalette()) {
        pf::TextLabel::Run attributes = VXInterfaceTextAttributes(kTitleFontSize);
        VXSetTextColor(attributes, VXFColor_ControlLabel(false, false, dark, false));
        VXDrawStringInRectTruncatingIfNeeded(context, selected->paletteTitle(), title, attributes);
    }
    if (!isTopmostInGroup())
        return;
    // The close box: a round button with a cross, darker while pressed.
    const pf::Rect box = closeBoxRect();
    context.saveGState();
    VXFColorSetFillIn(&context, VXFColor_ControlFill(dark, closeBoxPressed_, false));
    context.addArc({pf::midX(box), pf::midY(box)}, kCloseBoxSize / 2, 0, 2 * M_PI, false);
    context.fillPath();
    VXFColorSetStrokeIn(&context, VXFColor_ControlSymbol(false, closeBoxPressed_, dark, false));
    context.setLineWidth(1.2);
    const pf::Rect cross = pf::insetRect(box, 3.5, 3.5);
    context.moveTo(cross.origin);
    context.lineTo({pf::maxX(cross), pf::maxY(cross)});
    context.moveTo({cross.origin.x, pf::maxY(cross)});
    context.lineTo({pf::maxX(cross), cross.origin.y});
    context.strokePath();
    context.restoreGState();
}

void VXTPaletteHeapView::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!heap_)
        return;
    pf::ui::TrackingLoop loop(*this);
    if (isTopmostInGroup() && pf::rectContainsPoint(closeBoxRect(), event.location)) {
        // The heap can be destroyed while the loop handles events, so heap_ is tested again before
        // use.
        if (trackCloseBox(loop) && heap_ && heap_->group())
            heap_->group()->setVisible(false);
        return;
    }
    if (pf::rectContainsPoint(fullTitleRect(), event.location))
        dragByTitleBar(event, loop);
}

bool VXTPaletteHeapView::trackCloseBox(pf::ui::TrackingLoop& loop)
{
    closeBoxPressed_ = true;
    setNeedsDisplayInRect(closeBoxRect());
    pf::ui::MouseEvent e = loop.nextEvent();
    for (; e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        const bool inside = pf::rectContainsPoint(closeBoxRect(), e.location);
        if (inside != closeBoxPressed_) {
            closeBoxPressed_ = inside;
            setNeedsDisplayInRect(closeBoxRect());
        }
    }
    // The release point alone decides, so sliding off the box and letting go cancels the click.
    const bool clicked = pf::rectContainsPoint(closeBoxRect(), e.location);
    closeBoxPressed_ = false;
    setNeedsDisplayInRect(closeBoxRect());
    return clicked;
}

void VXTPaletteHeapView::dragByTitleBar(const pf::ui::MouseEvent& press, pf::ui::TrackingLoop& loop)
{
    VXTPaletteHeapGroup* group = heap_->group();
    if (!group || !group->manager() || group->manager()->paletteHeapGroupBelongsToFullScreen(group))
        return;
    VXTPaletteManager& manager = *group->manager();
    const int64_t index = group->indexOfHeap(heap_);
    // Dragging the topmost heap moves the whole group; a lower one first splits the group at its
    // index.
    VXTPaletteHeapGroup* moving = index > 0 ? group->splitGroupAtIndex(size_t(index)) : group;
    if (!moving)
        return;
    const pf::Point origin = moving->frame().origin;
    // Offset of the grab point from the group's origin, fixed for the whole drag: a press at (110,
    // 220) with the origin at (100, 200) gives (10, 20).
    const pf::Point delta{press.screenLocation.x - origin.x, press.screenLocation.y - origin.y};
    manager.holdLeavingGroups();
    // Called once for the press itself, so that a release without movement also has a result.
    VXTPaletteHeapGroup* snapped = moving->mouseDraggedWithDelta(press.screenLocation, delta);
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent())
        if (e.type == pf::ui::EventType::MouseDragged)
            snapped = moving->mouseDraggedWithDelta(e.screenLocation, delta);
    // Only the last answer counts: the groups join at the release, before the hold on leaving
    // groups ends.
    if (snapped)
        snapped->appendGroup(moving);
    manager.releaseLeavingGroups();
}
