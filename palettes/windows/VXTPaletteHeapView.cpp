/*
 * Shows one heap and turns mouse presses on it into changes of palettes and windows. Changes of
 * the heap come in through its changed callback, and sync then brings the frame, the tab strip and
 * the lent surface after it. The rectangle methods work out the layout from the bounds and the
 * strip's frame, and drawing and hit testing both use them, so what is drawn and what can be
 * pressed agree. A press is followed to its release inside mouseDown by a tracking loop. The heap
 * can go while such a loop runs, which is why its pointer is tested again after some of them.
 */
#include "palettes/windows/VXTPaletteHeapView.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "palettes/framework/VXTPalette.h"
#include "palettes/framework/VXTPaletteHeap.h"
#include "palettes/framework/VXTPaletteHeapGroup.h"
#include "palettes/framework/VXTPaletteManager.h"
#include "palettes/windows/VXTPaletteTabStrip.h"

#include "controls/additions/VXControlAdditions.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/interface/VXLocalization.h"
#include "paragraph/drawing/VXDrawingHelpers.h"

#include "pf/Number.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Menu.h"
#include "pf/ui/TrackingLoop.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr double kTitleStripHeight = 15;
// Room kept free at the leading end of the title strip. The title tabs start after it even on a
// heap that draws no close box.
constexpr double kCloseBoxAreaWidth = 19;
constexpr double kCloseBoxSize = 11;
constexpr double kTitleFontSize = 10;
constexpr double kMenuButtonSize = 10;
constexpr double kTitleTabDragThreshold = 2;
constexpr int32_t kSurfaceColor = 13;
constexpr int32_t kTitleTabColor = 14;
// Where a palette taken out of a heap gets its window: left of and below
// the heap's bottom left corner.
constexpr double kRemovedPaletteOffset = 20;

// Finds the view of a heap by the heap's address. The constructor enters the view; the destructor
// or the heap's destroyed callback, whichever runs first, takes it out, so no entry outlives its
// heap or its view.
std::unordered_map<const VXTPaletteHeap*, VXTPaletteHeapView*>& heapViews()
{
    static std::unordered_map<const VXTPaletteHeap*, VXTPaletteHeapView*> views;
    return views;
}

// The title centred in the rectangle, cut with an ellipsis when too wide.
void drawCentredPaletteTitle(pf::GraphicsContext& context, const QString& title, const pf::Rect& rect,
                             const pf::TextLabel::Run& attributes)
{
    // One point more than measured, so that rounding does not bring on the ellipsis, but never
    // wider than the rectangle. A title 40 wide in a rectangle of 100 is drawn 41 wide, starting
    // 20.5 left of the middle.
    const double width = std::min(VXSizeOfString(title, attributes).width + 1, rect.size.width);
    VXDrawStringInRectTruncatingIfNeeded(
        context, title, pf::makeRect(pf::midX(rect) - width / 2, rect.origin.y, width, rect.size.height), attributes);
}

} // namespace

// The heap must not be null: it is used at once. The view takes over the heap's two callbacks, so
// a heap reports to one view at a time.
VXTPaletteHeapView::VXTPaletteHeapView(VXTPaletteHeap* heap) : heap_(heap)
{
    heapViews()[heap] = this;
    heap->changed = [this](bool) { sync(); };
    // The heap goes before its view. The map entry is erased while heap_ still holds the key;
    // after that the null pointer makes sync, drawRect and mouseDown return early, and the strip
    // is told as well because it keeps a pointer of its own.
    heap->destroyed = [this] {
        heapViews().erase(heap_);
        heap_ = nullptr;
        if (strip_)
            strip_->setHeap(nullptr);
    };
    // The superview owns the strip; strip_ is a plain pointer to it. sync uses strip_ without a
    // test, so the strip has to exist before the first call.
    strip_ = static_cast<VXTPaletteTabStrip*>(addSubview(std::make_unique<VXTPaletteTabStrip>(heap)));
    sync();
}

VXTPaletteHeapView::~VXTPaletteHeapView()
{
    // Hands the palette's surface back before the base class destroys the subviews, which would
    // otherwise delete a view that the palette owns.
    showSurface(nullptr);
    // Null when the heap went first. Otherwise both callbacks are cleared, since they capture this
    // view and the heap lives on.
    if (heap_) {
        heapViews().erase(heap_);
        heap_->changed = nullptr;
        heap_->destroyed = nullptr;
    }
}

VXTPaletteHeapView* VXTPaletteHeapView::viewForHeap(const VXTPaletteHeap* heap)
{
    const auto it = heapViews().find(heap);
    return it == heapViews().end() ? nullptr : it->second;
}

// Can be called at any time and repeatedly. The order matters: the surface is placed by
// surfaceAndTabRect, which reads the bounds, so the frame has to have its new size before
// showSurface runs.
void VXTPaletteHeapView::sync()
{
    if (!heap_)
        return;
    const pf::Size size = heap_->size();
    // Takes only the size from the heap. The origin stays as it is, for whoever placed this view.
    if (!(frame().size == size))
        setFrame(pf::makeRect(frame().origin.x, frame().origin.y, size.width, size.height));
    strip_->setFrame(heap_->tabStripFrame());
    strip_->heapDidChange();
    VXTPalette* selected = heap_->selectedPalette();
    // Called even when the surface is the same as before, because that call moves it to its place
    // in the new layout. With no palette selected, null takes the old surface out.
    showSurface(selected ? selected->currentSurface() : nullptr);
    setNeedsDisplay();
}

// Works in two passes: a new surface is swapped in first, then the call is repeated with the same
// pointer, which takes the branch that only places it.
void VXTPaletteHeapView::showSurface(pf::ui::View* surface)
{
    if (surface == surface_) {
        if (surface_ && heap_) {
            const pf::Rect r = surfaceAndTabRect();
            // The surface keeps its own size; only its origin is set, one point inside the body
            // and SurfaceInset above the view's bottom edge.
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
    // The surface may still sit in another view. It is taken out there first, and release keeps
    // the returned owner from deleting it.
    if (surface_->superview())
        surface_->removeFromSuperview().release();
    // addSubview wants an owning pointer, so for as long as the surface is shown this view
    // formally owns it. That is why taking it out must go through release.
    addSubview(std::unique_ptr<pf::ui::View>(surface_));
    showSurface(surface_);
}

// The part of the view beside the tab strip, with a margin of one point at the outer edges. In a
// view of 200 by 300 with a strip 30 wide at x 170, it runs from 1 to 170 and is 298 high;
// mirrored, with the strip at 0, it runs from 30 to 199.
pf::Rect VXTPaletteHeapView::surfaceAndTabRect() const
{
    const pf::Rect strip = heap_ ? heap_->tabStripFrame() : pf::ZeroRect;
    const double height = bounds().size.height - 2;
    if (VXTPaletteHeap::interfaceIsMirrored())
        return pf::makeRect(pf::maxX(strip), 1, bounds().size.width - pf::maxX(strip) - 1, height);
    return pf::makeRect(1, 1, strip.origin.x - 1, height);
}

// The view is not flipped, so the title bar at the top has the highest y values. It spans the full
// width, the part above the tab strip included.
pf::Rect VXTPaletteHeapView::fullTitleRect() const
{
    return pf::makeRect(0, bounds().size.height - VXTPaletteHeap::TitleBarHeight, bounds().size.width,
                        VXTPaletteHeap::TitleBarHeight);
}

// Centres the box in its area at the leading end of the title strip. With a body starting at x 1
// and ending at y 299, the area is 19 by 15 at (1, 284), its middle is (10.5, 291.5), and the box
// starts at (5, 286).
pf::Rect VXTPaletteHeapView::closeBoxRect() const
{
    const pf::Rect r = surfaceAndTabRect();
    const double areaX = VXTPaletteHeap::interfaceIsMirrored() ? pf::maxX(r) - kCloseBoxAreaWidth : r.origin.x;
    const pf::Rect area = pf::makeRect(areaX, pf::maxY(r) - kTitleStripHeight, kCloseBoxAreaWidth, kTitleStripHeight);
    return pf::makeRect(std::round(pf::midX(area) - kCloseBoxSize / 2), std::round(pf::midY(area) - kCloseBoxSize / 2),
                        kCloseBoxSize, kCloseBoxSize);
}

// Sits at the trailing end of the title bar, 3 points from its side and bottom: in a view 200 wide
// it starts at x 187.
pf::Rect VXTPaletteHeapView::menuButtonRect() const
{
    const pf::Rect title = fullTitleRect();
    const double x = VXTPaletteHeap::interfaceIsMirrored() ? title.origin.x + 3 : pf::maxX(title) - (kMenuButtonSize + 3);
    return pf::makeRect(x, title.origin.y + 3, kMenuButtonSize, kMenuButtonSize);
}

int64_t VXTPaletteHeapView::surfaceCount() const
{
    VXTPalette* selected = heap_ ? heap_->selectedPalette() : nullptr;
    return selected ? int64_t(selected->paletteSurfacesTitles().size()) : 0;
}

// Divides the room beside the close box into equal whole-point slots, with one point of each slot
// left as a gap. A body 169 wide leaves 150; four tabs get slots of 37 and are 36 wide.
pf::Rect VXTPaletteHeapView::titleTabRect(int64_t index, int64_t count) const
{
    const pf::Rect r = surfaceAndTabRect();
    const pf::Rect strip = pf::makeRect(r.origin.x, pf::maxY(r) - kTitleStripHeight, r.size.width, kTitleStripHeight);
    if (count <= 1)
        return strip;
    const double room = r.size.width - kCloseBoxAreaWidth;
    const double each = std::floor(room / double(count));
    double width = each - 1;
    // The last tab takes what rounding down left over, so the row ends flush with the body: 150 -
    // 4 * 37 = 2 points more, 38 instead of 36.
    if (index == count - 1)
        width += room - double(count) * each;
    pf::Rect tab = pf::makeRect(r.origin.x + kCloseBoxAreaWidth + double(index) * each + 1, strip.origin.y, width,
                                kTitleStripHeight);
    // Mirrored, the close box's room is at the right and the tabs run leftwards.
    if (VXTPaletteHeap::interfaceIsMirrored())
        tab.origin.x = r.origin.x + pf::maxX(r) - pf::maxX(tab);
    return tab;
}

// With one surface or none, the whole title strip counts as tab 0. With several, a point in the
// gap between two tabs or in the close box's room gives -1.
int64_t VXTPaletteHeapView::hitTestTitleTab(pf::Point point) const
{
    const int64_t count = std::max<int64_t>(surfaceCount(), 1);
    for (int64_t i = 0; i < count; ++i)
        if (pf::rectContainsPoint(titleTabRect(i, count), point))
            return i;
    return -1;
}

// Heap 0 is the top one of its window. Drawing and mouseDown both ask here, so a close box that is
// not drawn cannot be pressed either.
bool VXTPaletteHeapView::isTopmostInGroup() const
{
    return heap_ && heap_->group() && heap_->group()->indexOfHeap(heap_) == 0;
}

// Paints from back to front and ignores the dirty rectangle. The title tabs have to come after the
// body, since they are filled over it.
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

    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(kTitleFontSize);
    VXSetTextColor(attributes, VXFColor_ControlLabel(false, false, dark, false));
    if (VXTPalette* selected = heap_->selectedPalette()) {
        const int64_t count = surfaceCount();
        if (count >= 2) {
            const QStringList titles = selected->paletteSurfacesTitles();
            for (int64_t i = 0; i < count; ++i) {
                const pf::Rect tab = titleTabRect(i, count);
                // The selected tab gets no fill of its own: the body's colour shows through and
                // joins it to the surface below.
                if (i != selected->selectedSurfaceIndex()) {
                    // The other surfaces' tabs stand back in the darker colour.
                    context.saveGState();
                    const uint32_t flags = (dark ? uint32_t(VXInterfaceColorDark) : 0u) |
                                           (i == pressedTitleTab_ ? uint32_t(VXInterfaceColorHighlighted) : 0u);
                    VXFColorSetFillIn(&context, VXFColor_InterfaceColor(kTitleTabColor, flags));
                    VXContextSetPathToRoundRect(&context, 4, pf::insetRect(tab, 0, 1));
                    context.fillPath();
                    context.restoreGState();
                }
                drawCentredPaletteTitle(context, titles.value(int(i)), pf::insetRect(tab, 2, 0), attributes);
            }
        } else {
            // The room of the close box is taken off at both ends, not just at its own, so that
            // the title stays in the middle of the strip: 169 points leave 131.
            const pf::Rect strip = titleTabRect(0, 1);
            drawCentredPaletteTitle(
                context, selected->paletteTitle(),
                pf::makeRect(strip.origin.x + kCloseBoxAreaWidth, strip.origin.y,
                             strip.size.width - 2 * kCloseBoxAreaWidth, strip.size.height),
                attributes);
        }
    }
    // The menu button: three short bars.
    const pf::Rect menu = menuButtonRect();
    context.saveGState();
    VXFColorSetFillIn(&context, VXFColor_ControlSymbol(false, false, dark, false));
    for (int bar = 0; bar < 3; ++bar)
        context.fillRect(pf::makeRect(menu.origin.x + 1, menu.origin.y + 1.5 + 3 * bar, menu.size.width - 2, 1.2));
    context.restoreGState();
    // Ends the drawing for lower heaps, so anything that every heap should show has to be painted
    // before this.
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

// The close box and the menu button are tried before the title bar, so that a press on them does
// not start a drag.
void VXTPaletteHeapView::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!heap_)
        return;
    pf::ui::TrackingLoop loop(*this);
    if (isTopmostInGroup() && pf::rectContainsPoint(closeBoxRect(), event.location)) {
        // The heap is tested again because it may have gone or left its group while the loop ran.
        if (trackCloseBox(loop) && heap_ && heap_->group())
            heap_->group()->setVisible(false);
        return;
    }
    if (pf::rectContainsPoint(menuButtonRect(), event.location)) {
        // The menu reads the release itself; the loop only held the press.
        std::unique_ptr<pf::ui::Menu> menu = heapMenu();
        menu->popUp(*this, {menuButtonRect().origin.x, menuButtonRect().origin.y});
        return;
    }
    if (!pf::rectContainsPoint(fullTitleRect(), event.location))
        return;
    const int64_t tab = hitTestTitleTab(event.location);
    VXTPalette* selected = heap_->selectedPalette();
    // Only a tab that is not selected waits for a click. A press on the selected tab or beside the
    // tabs goes straight on to dragging.
    if (selected && surfaceCount() > 1 && tab >= 0 && tab != selected->selectedSurfaceIndex()) {
        pressedTitleTab_ = tab;
        setNeedsDisplay();
        const bool click = isClick(event, loop);
        pressedTitleTab_ = -1;
        setNeedsDisplay();
        // The tab index belongs to the palette that was pressed, so it is used only if that
        // palette is still the selected one.
        if (click && heap_ && heap_->selectedPalette() == selected) {
            selected->setSelectedSurfaceIndex(tab);
            sync();
            return;
        }
        // The button is already up. Going on to the drag would wait for a release that has been
        // used.
        if (click)
            return;
    }
    dragByTitleBar(event, loop);
}

// Returns false at the first move that is too far, with the release still to come, so
// dragByTitleBar can go on with the same loop. A move of (2, 0) still counts as a click; (2, 1) is
// 2.24 points away and does not.
bool VXTPaletteHeapView::isClick(const pf::ui::MouseEvent& press, pf::ui::TrackingLoop& loop)
{
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent())
        if (e.type == pf::ui::EventType::MouseDragged &&
            std::hypot(e.location.x - press.location.x, e.location.y - press.location.y) > kTitleTabDragThreshold)
            return false;
    return true;
}

// Without a heap, group or manager the menu comes back empty. The items keep plain pointers to
// this view, the palettes and the manager, so these must still exist when an item is chosen.
std::unique_ptr<pf::ui::Menu> VXTPaletteHeapView::heapMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    VXTPaletteManager* manager = heap_ && heap_->group() ? heap_->group()->manager() : nullptr;
    if (!manager)
        return menu;
    std::vector<VXTPalette*> others;
    for (VXTPalette* palette : manager->allAvailablePalettes()) {
        VXTPaletteHeap* home = manager->heapForPalette(palette);
        // A heap gives up its last palette only where the window may lose it.
        if (home && home != heap_ &&
            (home->palettes().size() > 1 || !manager->paletteHeapGroupBelongsToFullScreen(home->group())))
            others.push_back(palette);
    }
    // The action is copied into the item, since it runs long after this function has returned.
    auto addPaletteItem = [&](VXTPalette* palette, std::function<void(VXTPalette*)> act) {
        menu->addItemWithTitle(palette->paletteTitle(), [act, palette](pf::ui::MenuItem&) { act(palette); });
    };
    if (!others.empty()) {
        menu->addItem(labeledSeparatorItemWithTitle(VXLocalizedString("Add Palette")));
        for (VXTPalette* palette : others)
            addPaletteItem(palette, [this](VXTPalette* p) { addPaletteFromOtherHeap(p); });
    }
    // A heap with a single palette offers none to remove, which matches the test in
    // removePaletteIntoOwnWindow.
    if (heap_->palettes().size() >= 2) {
        if (!menu->items().empty())
            menu->addSeparator();
        menu->addItem(labeledSeparatorItemWithTitle(VXLocalizedString("Remove Palette")));
        for (VXTPalette* palette : heap_->palettes())
            addPaletteItem(palette, [this](VXTPalette* p) { removePaletteIntoOwnWindow(p); });
    }
    menu->addSeparator();
    struct ModeItem {
        const char* title;
        int32_t mode;
    };
    // The numbers are the manager's tab display modes, listed in menu order rather than by value.
    // The action copies the mode because m is gone once the loop ends.
    for (const ModeItem& m : {ModeItem{"Icon and Text", 2}, ModeItem{"Icon Only", 0}, ModeItem{"Text Only", 1}}) {
        pf::ui::MenuItem* item = menu->addItemWithTitle(
            VXLocalizedString(m.title), [manager, mode = m.mode](pf::ui::MenuItem&) { manager->setTabDisplayMode(mode); });
        item->representedObject = pf::Number::withInt(m.mode);
        item->state = heap_->tabDisplayMode() == m.mode ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
    }
    menu->addSeparator();
    // Switches between sizes 0 and 1. The size is read when the item is chosen, not when the menu
    // is made.
    pf::ui::MenuItem* small = menu->addItemWithTitle(VXLocalizedString("Use Small Size"), [manager](pf::ui::MenuItem&) {
        manager->setTabDisplaySize(manager->tabDisplaySize() == 0 ? 1 : 0);
    });
    small->state = heap_->tabDisplaySize() == 0 ? pf::ui::ItemState::On : pf::ui::ItemState::Off;
    return menu;
}

// The palette leaves its old heap before it enters this one, so it is not in two heaps at once. An
// emptied heap is killed last, because home must not be used after that.
void VXTPaletteHeapView::addPaletteFromOtherHeap(VXTPalette* palette)
{
    VXTPaletteManager* manager = heap_ && heap_->group() ? heap_->group()->manager() : nullptr;
    VXTPaletteHeap* home = manager ? manager->heapForPalette(palette) : nullptr;
    if (!home || home == heap_)
        return;
    home->removePalette(palette);
    heap_->addPalette(palette);
    if (home->palettes().empty() && home->group())
        home->group()->killHeap(home);
}

void VXTPaletteHeapView::removePaletteIntoOwnWindow(VXTPalette* palette)
{
    VXTPaletteHeapGroup* group = heap_ ? heap_->group() : nullptr;
    if (!group || heap_->palettes().size() < 2)
        return;
    std::unique_ptr<VXTPaletteHeap> detached = heap_->newDetachPalette(palette);
    if (!detached)
        return;
    const pf::Rect frame = group->frameOfHeap(heap_);
    // The new window takes over the detached heap. For a heap whose corner is at (300, 200) the
    // point passed is (280, 180).
    VXTPaletteHeapGroup* made = group->packHeap(
        std::move(detached), {frame.origin.x - kRemovedPaletteOffset, frame.origin.y - kRemovedPaletteOffset});
    // Shown at once: a palette taken out of its heap should not drop out of sight.
    if (made)
        made->setVisible(true);
}

// Holds the press until the button is let go. The box looks pressed while the pointer is over it,
// and is redrawn only when the pointer crosses its edge.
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
    // The place of the release decides, so sliding off the box before letting go cancels the
    // close.
    const bool clicked = pf::rectContainsPoint(closeBoxRect(), e.location);
    closeBoxPressed_ = false;
    setNeedsDisplayInRect(closeBoxRect());
    return clicked;
}

// Moves the window with the pointer until the release, then joins it to the group it snapped to,
// if any. The windows of a full screen group stay put.
void VXTPaletteHeapView::dragByTitleBar(const pf::ui::MouseEvent& press, pf::ui::TrackingLoop& loop)
{
    VXTPaletteHeapGroup* group = heap_->group();
    if (!group || !group->manager() || group->manager()->paletteHeapGroupBelongsToFullScreen(group))
        return;
    VXTPaletteManager& manager = *group->manager();
    const int64_t index = group->indexOfHeap(heap_);
    // For a lower heap the group is split at its index, and the part split off is what moves. The
    // top heap moves its whole group.
    VXTPaletteHeapGroup* moving = index > 0 ? group->splitGroupAtIndex(size_t(index)) : group;
    if (!moving)
        return;
    const pf::Point origin = moving->frame().origin;
    // Where the press lies within the moving window, taken after the split because the split
    // decides which window that is. A press at (500, 700) on a window at (450, 400) gives (50,
    // 300), which stays fixed for the whole drag.
    const pf::Point delta{press.screenLocation.x - origin.x, press.screenLocation.y - origin.y};
    // Paired with releaseLeavingGroups below. The joining of groups falls between the two as well,
    // so a return added in between would leave the hold in place.
    manager.holdLeavingGroups();
    // Called once before any move, so that a press let go on the spot also has an answer about
    // snapping. Later moves replace it, and the last answer counts.
    VXTPaletteHeapGroup* snapped = moving->mouseDraggedWithDelta(press.screenLocation, delta);
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent())
        if (e.type == pf::ui::EventType::MouseDragged)
            snapped = moving->mouseDraggedWithDelta(e.screenLocation, delta);
    if (snapped)
        snapped->appendGroup(moving);
    manager.releaseLeavingGroups();
}
