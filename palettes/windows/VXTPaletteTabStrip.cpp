/*
 * Draws a heap's palette tabs and turns presses on them into a selection or a drag. The strip
 * keeps no layout of its own: tab frames, the dragged index and the display mode are asked of the
 * heap whenever they are needed. mouseDown follows the press and either selects on release or
 * hands over to dragTab, which feeds pointer positions to a drag session. heapDidChange must be
 * called after changes of the heap, because it compares the dragged palette with the one seen last
 * to notice the end of a drag.
 */
#include "palettes/windows/VXTPaletteTabStrip.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "palettes/framework/VXTPalette.h"
#include "palettes/framework/VXTPaletteHeap.h"
#include "palettes/framework/VXTPaletteHeapGroup.h"
#include "palettes/framework/VXTPaletteManager.h"
#include "palettes/framework/VXTPaletteTabDragSession.h"
#include "palettes/framework/VXTPaletteTabMeasurements.h"

#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXDrawingHelpers.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/ScreenGeometry.h"
#include "pf/ui/Timer.h"
#include "pf/ui/TrackingLoop.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kTabCornerRadius = 4;
constexpr double kTabDragThreshold = 2;
constexpr int32_t kSelectedTabColor = 15;
constexpr int32_t kTabColor = 16;

} // namespace

// Mouse moves have to be asked for; mouseMoved needs them for the tool tip.
VXTPaletteTabStrip::VXTPaletteTabStrip(VXTPaletteHeap* heap) : heap_(heap) { setTracksMouseMoves(true); }

// Defined here because the header only declares Timer, and destroying the unique_ptr to it needs
// the complete type.
VXTPaletteTabStrip::~VXTPaletteTabStrip() = default;

void VXTPaletteTabStrip::heapDidChange()
{
    VXTPalette* now = nullptr;
    // A negative index means that no tab is dragged. The upper bound guards against an index that
    // no longer fits the list.
    if (heap_ && heap_->draggedPaletteIndex() >= 0 && heap_->draggedPaletteIndex() < int64_t(heap_->palettes().size()))
        now = heap_->palettes()[size_t(heap_->draggedPaletteIndex())];
    // A drag has just ended: a palette was dragged at the last call and none is now. It must still
    // be in this heap, since a tab that went elsewhere has nothing to slide into place here.
    if (dragged_ && !now && heap_ && heap_->draggedLookDelay() > 0 && heap_->containsPalette(dragged_)) {
        lingering_ = dragged_;
        lingerTimer_ = pf::ui::Timer::scheduled(heap_->draggedLookDelay(), false, [this] {
            lingering_ = nullptr;
            setNeedsDisplay();
        });
    } else if (now) {
        // A new drag ends the afterglow of the previous one, and its timer with it. With no drag
        // before or now, a running timer is left alone.
        lingering_ = nullptr;
        lingerTimer_.reset();
    }
    // Set last, since the tests above need the previous value.
    dragged_ = now;
    setNeedsDisplay();
}

void VXTPaletteTabStrip::mouseMoved(const pf::ui::MouseEvent& event)
{
    // The hit test result is used directly as an index, so an empty heap has to be ruled out
    // first.
    if (!heap_ || heap_->palettes().empty())
        return;
    const QString title = heap_->palettes()[size_t(heap_->hitTestTabAtLocation(event.location))]->paletteTitle();
    if (title != toolTip())
        setToolTip(title);
}

// Joining works by stretching the body one corner radius past the side that meets the surface, so
// its round corners fall outside the tab. For a tab of 30 by 60 at the origin, the body runs from
// x -4 to 29, mirrored from 1 to 34, and from 1 to 28 when dragged; it is 56 high in all three
// cases.
void VXTPaletteTabStrip::drawTabBackground(pf::GraphicsContext& context, const pf::Rect& rect, bool selected,
                                           bool dragged, bool dark, bool mirrored)
{
    // A resting tab runs into the surface beside it (2 points over its top
    // and bottom edges are left to the neighbours); a dragged one is free.
    pf::Rect body = pf::makeRect(rect.origin.x, rect.origin.y + 2, rect.size.width - 1, rect.size.height - 4);
    if (dragged)
        body = pf::insetRect(body, 1, 0);
    else if (mirrored)
        body = pf::makeRect(body.origin.x + 1, body.origin.y, body.size.width + kTabCornerRadius, body.size.height);
    else
        body = pf::makeRect(body.origin.x - kTabCornerRadius, body.origin.y, body.size.width + kTabCornerRadius,
                            body.size.height);
    context.saveGState();
    VXFColorSetFillIn(&context,
                      VXFColor_InterfaceColor(selected ? kSelectedTabColor : kTabColor, dark ? uint32_t(VXInterfaceColorDark) : 0u));
    VXContextSetPathToRoundRect(&context, kTabCornerRadius, body);
    context.fillPath();
    context.restoreGState();
}

void VXTPaletteTabStrip::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (!heap_)
        return;
    const bool dark = pf::ui::Appearance::isDark();
    const std::vector<pf::Rect> frames = heap_->tabFramesInStrip();
    // Negative when nothing is dragged; the loop then draws all the tabs and the second step is
    // skipped.
    const int64_t dragged = heap_->draggedPaletteIndex();
    for (size_t i = 0; i < frames.size(); ++i)
        if (int64_t(i) != dragged)
            drawTab(context, int64_t(i), frames[i], dark);
    // The dragged tab over the others.
    if (dragged >= 0 && dragged < int64_t(frames.size()))
        drawTab(context, dragged, frames[size_t(dragged)], dark);
}

// The index must be valid in the heap's palettes. The background stays opaque; only the icon and
// the title fade when the tab is dragged or lingering.
void VXTPaletteTabStrip::drawTab(pf::GraphicsContext& context, int64_t index, const pf::Rect& rect, bool dark) const
{
    VXTPalette* palette = heap_->palettes()[size_t(index)];
    const bool dragged = index == heap_->draggedPaletteIndex() || (lingering_ && palette == lingering_);
    const double opacity = dragged ? 0.75 : 1;
    drawTabBackground(context, rect, palette == heap_->selectedPalette(), dragged, dark,
                      VXTPaletteHeap::interfaceIsMirrored());
    // The measurements also say what is shown: an icon or text height of zero leaves that part
    // out.
    const VXTPaletteTabMeasurements m =
        VXTPaletteTabMeasurements::tabMeasurmentsWithDisplayMode(heap_->tabDisplayMode(), heap_->tabDisplaySize());
    if (m.icon > 0 && !palette->paletteIconBaseName().isEmpty()) {
        // "<base>_24" or "<base>_32" after the tab size, as high as the icon
        // room, centred across the tab above the title.
        const QString name = palette->paletteIconBaseName() + (heap_->tabDisplaySize() == 0 ? "_24" : "_32");
        if (pf::Ref<VXInterfaceImage> icon = VXInterfaceServices::shared().imageNamed(name)) {
            const pf::Size size = icon->size();
            // Guards the division below. The width follows the image's proportions: an image of 48
            // by 24 in a room 32 high is drawn 64 wide.
            if (size.height > 0) {
                const double height = double(m.icon);
                const double width = size.width * height / size.height;
                const pf::Point origin{std::round(pf::midX(rect) - width / 2),
                                       std::round(rect.origin.y + double(m.bottom + m.text + m.gap))};
                icon->drawInRectFromRectAlpha(pf::makeRect(origin.x, origin.y, width, height),
                                              pf::makeRect(0, 0, size.width, size.height), opacity);
            }
        }
    }
    if (m.text <= 0 || m.fontSize <= 0)
        return;
    const pf::Rect textRect = pf::makeRect(rect.origin.x + double(m.leading), rect.origin.y + double(m.bottom),
                                           double(m.content), double(m.text));
    const QString title = palette->paletteShortTitle();
    // Fitted to the content width first; the size measured further down has to include the chosen
    // font size and spacing.
    const TitleFit fit = fitTitle(title, double(m.content), double(m.fontSize));
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(fit.fontSize);
    attributes.letterSpacing = fit.letterSpacing;
    VXSetTextColor(attributes, VXFColor_ControlLabel(false, false, dark, false));
    // Multiplies the alpha instead of setting it, so a label colour that is already translucent
    // stays so.
    attributes.rgba[3] *= opacity;
    const pf::Size size = VXSizeOfString(title, attributes);
    context.saveGState();
    // Keeps a title that is still too wide from running over the tab's edges, with one point to
    // spare around it.
    context.clipToRect(pf::insetRect(textRect, -1, -1));
    VXDrawStringInRectTruncatingIfNeeded(
        context, title,
        // As wide as the title (and a point for rounding), centred: too
        // wide a title is clipped at the tab's edges, not cut short.
        pf::makeRect(pf::midX(textRect) - (size.width + 1) / 2, textRect.origin.y, size.width + 1,
                     textRect.size.height),
        attributes);
    context.restoreGState();
}

// Tries the mildest change first and stops as soon as the title fits. At size 10 the spacing goes
// from -0.04 to -0.8 in 20 steps; after that come size 9 with -0.72, size 8 with -0.64 and size 7
// with -0.56.
VXTPaletteTabStrip::TitleFit VXTPaletteTabStrip::fitTitle(const QString& title, double width, double fontSize)
{
    constexpr int kKernStep = 4;       // thousandths of the font size
    constexpr int kTightestKern = 80;
    constexpr double kSmallestSize = 7;
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(fontSize);
    // Holds the attributes by reference, so each call measures with the values just changed.
    auto fits = [&] { return VXSizeOfString(title, attributes).width <= width; };
    for (int kern = 0; !fits() && kern < kTightestKern;) {
        kern += kKernStep;
        attributes.letterSpacing = -double(kern) / 1000 * fontSize;
    }
    while (!fits() && attributes.size > kSmallestSize) {
        attributes.size -= 1;
        attributes.letterSpacing = -double(kTightestKern) / 1000 * attributes.size;
    }
    // The last values tried are returned even if the title still does not fit; drawTab then clips
    // it.
    return {attributes.size, attributes.letterSpacing};
}

void VXTPaletteTabStrip::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!heap_)
        return;
    const double height = heap_->effectiveTabSizeForPaletteCount(heap_->palettes().size()).height;
    if (height <= 0)
        return;
    // Counts tabs from the top, while y grows upwards. In a strip 300 high with tabs of 60, a
    // press at y 170 is 130 below the top, which gives slot 2, the third tab.
    const double slot = std::floor((bounds().size.height - event.location.y) / height);
    // A press below the last tab hits nothing. The test comes before the conversion to an index.
    if (slot < 0 || slot >= double(heap_->palettes().size()))
        return;
    const int64_t index = int64_t(slot);
    pf::ui::TrackingLoop loop(*this);
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type != pf::ui::EventType::MouseDragged)
            continue;
        if (std::hypot(e.location.x - event.location.x, e.location.y - event.location.y) > kTabDragThreshold) {
            // The move that crossed the threshold is passed on, because the loop will not deliver
            // it again.
            dragTab(index, event, e, loop);
            return;
        }
    }
    // Reached only when the button was let go without a drag, so a drag does not select the tab by
    // this path.
    heap_->setSelectedPaletteIndex(index);
}

void VXTPaletteTabStrip::dragTab(int64_t index, const pf::ui::MouseEvent& press, const pf::ui::MouseEvent& firstMove,
                                 pf::ui::TrackingLoop& loop)
{
    VXTPaletteHeap* heap = heap_;
    VXTPaletteHeapGroup* group = heap->group();
    if (!group || !group->manager())
        return;
    VXTPaletteManager& manager = *group->manager();
    const pf::Rect tab = heap->tabRectForPaletteIndex(index);
    const pf::Rect strip = heap->tabStripFrame();
    // The press relative to the tab's corner. The heap gives the tab in its own coordinates, so
    // the strip's origin is taken off first: with the tab at (170, 240), the strip at (170, 0) and
    // a press at (12, 250), the result is (12, 10).
    const pf::Point delta{press.location.x - (tab.origin.x - strip.origin.x),
                          press.location.y - (tab.origin.y - strip.origin.y)};
    const bool canDragOut = !manager.paletteHeapGroupBelongsToFullScreen(group);
    // The window that took the press may lose it on the way (its heap can
    // move into a window of its own): where the desktop reports the button,
    // its release ends the drag as well, and the pointer is read from it.
    bool buttonSeenDown = false;
    std::optional<pf::Point> pending = firstMove.screenLocation;
    // The session asks this function for the next pointer position; no value means that the button
    // was let go. It refers to locals of this method, so it must not be called after the method
    // returns.
    VXTPaletteTabDragSession session(manager, [&]() -> std::optional<pf::Point> {
        if (pending)
            return std::exchange(pending, std::nullopt);
        const pf::ui::MouseEvent e = loop.nextEvent();
        if (e.type == pf::ui::EventType::MouseUp)
            return std::nullopt;
        const bool down = QGuiApplication::mouseButtons() & Qt::LeftButton;
        // No button down counts as a release only once the button has been seen down. Where the
        // desktop does not report it, the drag would otherwise end at once.
        if (buttonSeenDown && !down)
            return std::nullopt;
        buttonSeenDown = buttonSeenDown || down;
        // Until the button has been seen down, the event's own position is used.
        return buttonSeenDown ? pf::ui::screenPointFromQt(QCursor::pos()) : e.screenLocation;
    });
    session.startDragWithPaletteIndex(index, heap, delta, canDragOut);
}
