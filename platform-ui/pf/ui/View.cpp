/*
 * Keeps a tree of views in step with a parallel tree of Qt widgets, one ViewWidget behind each
 * view. Frames go from view to widget through applyFrameToWidget, while a resize of the widget
 * comes back from ViewWidget into frame_. Nearly all coordinate work rests on one flip between
 * widget space and view space, and conversions between views go by way of the screen. Drawing
 * reaches drawRect through drawWithCurrentContext, whether for the screen, for a superview's
 * picture or for an image.
 */
#include "pf/ui/View.h"

#include "pf/ui/CursorShapes.h"
#include "pf/ui/KeyboardBar.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/ScreenGeometry.h"
#include "pf/ui/ViewWidget.h"
#include "pf/ui/Window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QPixmap>

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace pf::ui {
namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int rounded(double value) { return static_cast<int>(std::lround(value)); }

QImage imageOf(const GraphicsContext& image)
{
    // The flush finishes pending cairo drawing before the pixels are read directly.
    cairo_surface_t* surface = cairo_get_target(const_cast<GraphicsContext&>(image).cairoContext());
    cairo_surface_flush(surface);
    QImage wrapped(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                   cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                   QImage::Format_ARGB32_Premultiplied);
    // The wrapper only borrows cairo's memory; the copy lets the result outlive the surface.
    return wrapped.copy();
}

} // namespace

View::View() : View(makeRect(0, 0, 100, 100)) {}

View::View(const Rect& frame) : frame_(standardizeRect(frame)), widget_(std::make_unique<ViewWidget>(*this))
{
    installAccessibleControlFactory();
    applyFrameToWidget();
}

View::~View()
{
    // Subviews' widgets are children of ours: they go first, so that Qt does
    // not delete them a second time with our widget.
    subviews_.clear();
    widget_.reset();
}

QWidget* View::nativeWidget() const { return widget_.get(); }

// The search starts at the superview and stops at the nearest bar, so a view that is itself a bar
// does not count as its own control.
bool View::stepThroughKeyboardBar(const KeyEvent& key)
{
    const bool rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    bool forward = true;
    switch (key.key) {
    case Key::Tab: forward = !(key.modifiers & ModifierShift); break;
    case Key::Right: forward = !rightToLeft; break;
    case Key::Left: forward = rightToLeft; break;
    default: return false;
    }
    for (View* v = superview_; v; v = v->superview_)
        if (v->isKeyboardBar())
            return KeyboardBar::step(*v, widget_.get(), forward);
    return false;
}

void View::setFrame(const Rect& frame)
{
    const Size before = frame_.size;
    frame_ = standardizeRect(frame);
    applyFrameToWidget();
    // A visible widget's resize event has by now written its whole-pixel size into frame_, so this
    // compares with what the widget took. Subviews are placed again because their widget positions
    // can depend on our height.
    if (!(before == frame_.size)) {
        applySubviewFrames();
        frameDidChange();
    }
}

void View::applyFrameToWidget()
{
    int x = rounded(frame_.origin.x);
    int w = rounded(frame_.size.width);
    int h = rounded(frame_.size.height);
    // Qt wants the distance from the top. In an unflipped superview 100 high, a frame at y 10 with
    // height 20 goes to 100 - 10 - 20 = 70.
    int y = rounded(frame_.origin.y);
    // In a superview that grows upwards the frame's origin is its bottom.
    if (superview_ && !superview_->isFlipped())
        y = rounded(superview_->frame_.size.height - frame_.origin.y - frame_.size.height);
    if (window_)
        return;   // a window's content view fills the window
    widget_->setGeometry(x, y, std::max(0, w), std::max(0, h));
}

void View::tellMainStatusChanged()
{
    windowDidChangeMainStatus();
    for (auto& subview : subviews_)
        subview->tellMainStatusChanged();
}

// Direct subviews are enough: deeper ones are placed relative to a parent whose own size has not
// changed here.
void View::applySubviewFrames()
{
    for (auto& subview : subviews_)
        subview->applyFrameToWidget();
}

// Takes ownership and returns a plain pointer for the caller's use, or null when given null. The
// superview is set before the frame is applied, since the widget's y depends on it.
View* View::addSubview(std::unique_ptr<View> view)
{
    if (!view)
        return nullptr;
    View* added = view.get();
    added->superview_ = this;
    added->widget_->setParent(widget_.get());
    subviews_.push_back(std::move(view));
    added->applyFrameToWidget();
    if (!added->widget_->isHidden() || widget_->isVisible())
        added->widget_->show();
    return added;
}

// Hands ownership back to the caller, so dropping the result destroys this view. Null means there
// was no superview to leave.
std::unique_ptr<View> View::removeFromSuperview()
{
    if (!superview_)
        return nullptr;
    auto& siblings = superview_->subviews_;
    auto found = std::find_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; });
    if (found == siblings.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the view while this method still
    // runs on it.
    std::unique_ptr<View> self = std::move(*found);
    siblings.erase(found);
    // Without this the old superview's widget would still be the Qt parent and would delete ours
    // along with itself.
    widget_->setParent(nullptr);
    superview_ = nullptr;
    return self;
}

Window* View::window() const
{
    // Only the top view of a tree carries window_, so the answer is null while the tree is in no
    // window.
    const View* view = this;
    while (view->superview_)
        view = view->superview_;
    return view->window_;
}

void View::setHidden(bool hidden) { widget_->setVisible(!hidden); }

bool View::isHidden() const { return widget_->isHidden(); }

void View::setNeedsDisplay() { widget_->update(); }

// Drawing into the superview wins over opaque. Turning that mode off later does not bring the
// attribute back; setOpaque has to be called again.
void View::setOpaque(bool opaque) { widget_->setAttribute(Qt::WA_OpaquePaintEvent, opaque && !drawsIntoSuperview_); }

void View::setDrawsIntoSuperview(bool draws)
{
    drawsIntoSuperview_ = draws;
    // Qt then repaints the superview under the view whenever the view asks.
    if (draws)
        widget_->setAttribute(Qt::WA_OpaquePaintEvent, false);
    widget_->update();
}

void View::setNeedsDisplayInRect(const Rect& rect)
{
    Rect r = widgetRectFromView(rect);
    // The extra pixel covers a fractional origin. With x 10.6 and width 5 the area runs from 10 to
    // 16, while the rectangle ends at 15.6; a width of 5 would stop at 15.
    widget_->update(QRect(static_cast<int>(std::floor(r.origin.x)), static_cast<int>(std::floor(r.origin.y)),
                          static_cast<int>(std::ceil(r.size.width)) + 1, static_cast<int>(std::ceil(r.size.height)) + 1));
}

void View::drawRect(GraphicsContext&, const Rect&) {}

namespace {

// Views draw on the interface's thread only.
GraphicsContext* currentContext = nullptr;

} // namespace

GraphicsContext* View::currentDrawingContext() { return currentContext; }

// The previous context is put back even when drawRect throws, because ViewWidget catches standard
// exceptions and the program goes on: currentContext would otherwise point at a context that is
// gone. Saving it also lets one drawing run inside another, as when a drawRect calls
// drawIntoImage.
void View::drawWithCurrentContext(GraphicsContext& context, const Rect& dirtyRect)
{
    GraphicsContext* outer = currentContext;
    currentContext = &context;
    try {
        drawRect(context, dirtyRect);
    } catch (...) {
        currentContext = outer;
        throw;
    }
    currentContext = outer;
}

// Draws the view first and then its subviews in order, so later ones cover earlier ones. The clip
// is undone before the subviews, each of which sets its own.
void View::drawTree(GraphicsContext& context, const Rect& dirtyRect) const
{
    context.saveGState();
    context.clipToRect(dirtyRect);
    const_cast<View*>(this)->drawWithCurrentContext(context, dirtyRect);
    context.restoreGState();
    for (const auto& subview : subviews_) {
        if (subview->isHidden())
            continue;
        const Rect f = subview->frame_;
        context.saveGState();
        // Into the subview's coordinates, from ours: where the two senses
        // differ, the subview's y runs the other way from its frame's far edge.
        if (isFlipped() != subview->isFlipped()) {
            // For a frame at y 20 with height 30, the subview's y 0 lands on 50 and its y 30 on
            // 20.
            context.translate(f.origin.x, f.origin.y + f.size.height);
            context.scale(1, -1);
        } else {
            context.translate(f.origin.x, f.origin.y);
        }
        subview->drawTree(context, subview->bounds());
        context.restoreGState();
    }
}

// Unlike drawTree, this passes over subviews that have a picture of their own, since their widgets
// paint them. The recursion reaches deeper views only through a chain of views that all draw into
// their superview.
void View::drawSubviewsDrawnIntoThis(GraphicsContext& context, const Rect& dirtyRect) const
{
    for (const auto& subview : subviews_) {
        if (!subview->drawsIntoSuperview_ || subview->isHidden())
            continue;
        const Rect f = subview->frame_;
        const Rect area = rectIntersection(f, dirtyRect);
        if (rectIsNull(area) || rectIsEmpty(area))
            continue;
        context.saveGState();
        // The subview is asked for its full bounds below, so this clip is what keeps it within its
        // frame and the dirty part.
        context.clipToRect(area);
        if (isFlipped() != subview->isFlipped()) {
            context.translate(f.origin.x, f.origin.y + f.size.height);
            context.scale(1, -1);
        } else {
            context.translate(f.origin.x, f.origin.y);
        }
        subview->drawWithCurrentContext(context, subview->bounds());
        subview->drawSubviewsDrawnIntoThis(context, subview->bounds());
        context.restoreGState();
    }
}

// Each side is at least one pixel, even for an empty frame; a 100 by 50 view at scale 2 gives 200
// by 100. Answers null when no image can be made.
std::unique_ptr<GraphicsContext> View::drawIntoImage(double scale) const
{
    auto context = GraphicsContext::createImage(std::max(1, rounded(frame_.size.width * scale)),
                                                std::max(1, rounded(frame_.size.height * scale)));
    if (!context)
        return nullptr;
    context->scale(scale, scale);
    // The image's y grows upwards, so a flipped view needs its y 0 moved to the top edge and its
    // direction turned.
    if (isFlipped()) {
        context->translate(0, frame_.size.height);
        context->scale(1, -1);
    }
    drawTree(*context, bounds());
    return context;
}

double View::backingScaleFactor() const { return widget_->devicePixelRatioF(); }

Point View::viewPointFromWidget(double x, double y) const
{
    return isFlipped() ? makePoint(x, y) : makePoint(x, frame_.size.height - y);
}

// The view's upper edge becomes the widget rectangle's origin, hence maxY: in a view 100 high, y
// 10 with height 20 starts at 70.
Rect View::widgetRectFromView(const Rect& rect) const
{
    Rect r = standardizeRect(rect);
    if (isFlipped())
        return r;
    return makeRect(minX(r), frame_.size.height - maxY(r), width(r), height(r));
}

Point View::convertPointToScreen(Point point) const
{
    Point onWidget = viewPointFromWidget(point.x, point.y);   // the flip is its own inverse
    QPoint global = widget_->mapToGlobal(QPoint(rounded(onWidget.x), rounded(onWidget.y)));
    // The widget is asked about whole pixels, and the part lost in rounding is added back: 10.4 is
    // mapped as 10 and then gets its 0.4.
    return screenPointFromQt(QPointF(global) + QPointF(onWidget.x - rounded(onWidget.x), onWidget.y - rounded(onWidget.y)));
}

Point View::convertPointFromScreen(Point point) const
{
    QPointF global = qtPointFromScreen(point);
    // The same care in the other direction: 200.6 is mapped as 201 and then corrected by -0.4.
    QPointF local = QPointF(widget_->mapFromGlobal(global.toPoint())) + (global - QPointF(global.toPoint()));
    return viewPointFromWidget(local.x(), local.y());
}

Rect View::convertRectToScreen(const Rect& rect) const
{
    Rect r = standardizeRect(rect);
    Point a = convertPointToScreen(r.origin);
    Point b = convertPointToScreen(makePoint(maxX(r), maxY(r)));
    // Where the view and the screen run opposite ways the second corner gives a negative height,
    // which standardizing turns round.
    return standardizeRect(makeRect(a.x, a.y, b.x - a.x, b.y - a.y));
}

// A null view stands for the screen. Going through the screen also makes this work between views
// of different windows.
Point View::convertPointToView(Point point, const View* other) const
{
    if (!other)
        return convertPointToScreen(point);
    return other->convertPointFromScreen(convertPointToScreen(point));
}

void View::scrollWheel(const WheelEvent& event)
{
    if (!superview_)
        return;
    WheelEvent up = event;
    // Each superview reads the location in its own coordinates, so it is converted at every step
    // up. At the top of the tree the event is dropped.
    up.location = convertPointToView(event.location, superview_);
    superview_->scrollWheel(up);
}

void View::setTracksMouseMoves(bool tracks) { widget_->setMouseTracking(tracks); }

void View::setIgnoresMouseEvents(bool ignores) { widget_->setAttribute(Qt::WA_TransparentForMouseEvents, ignores); }

bool View::makeFirstResponder()
{
    if (!acceptsFirstResponder())
        return false;
    // ViewWidget sets these two only when it is polished, which may not have happened yet. True
    // means that the focus was asked for, not that it has arrived.
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->setAttribute(Qt::WA_InputMethodEnabled, true);
    widget_->setFocus(Qt::OtherFocusReason);
    return true;
}

bool View::isFirstResponder() const { return widget_->hasFocus(); }

void View::resignFirstResponder()
{
    if (widget_->hasFocus())
        widget_->clearFocus();
}

// Only future focus is affected; a view that holds the keyboard keeps it until
// resignFirstResponder.
void View::firstResponderAcceptanceChanged()
{
    const bool accepts = acceptsFirstResponder();
    widget_->setFocusPolicy(accepts ? Qt::StrongFocus : Qt::NoFocus);
    widget_->setAttribute(Qt::WA_InputMethodEnabled, accepts);
}

View* View::selectNextKeyView()
{
    // The focus chain is a ring, so meeting our own widget again means that nothing else takes the
    // focus.
    for (QWidget* next = widget_->nextInFocusChain(); next && next != widget_.get(); next = next->nextInFocusChain()) {
        if (next->window() != widget_->window() || !next->isVisible() || !next->isEnabled()
            || !(next->focusPolicy() & Qt::TabFocus))
            continue;
        next->setFocus(Qt::TabFocusReason);
        auto* view = dynamic_cast<ViewWidget*>(next);
        // Null can also mean that the focus did move, but to a Qt widget with no view behind it.
        return view ? &view->view() : nullptr;
    }
    return nullptr;
}

void View::setCursor(Cursor cursor) { widget_->setCursor(QCursor(shapeFor(cursor))); }

void View::setImageCursor(const GraphicsContext& bitmap, double scale, Point hotSpot)
{
    QPixmap pixmap = QPixmap::fromImage(imageOf(bitmap));
    // A 64 pixel bitmap at scale 2 shows 32 points wide; a scale of zero or less counts as 1.
    pixmap.setDevicePixelRatio(scale > 0 ? scale : 1);
    widget_->setCursor(QCursor(pixmap, rounded(hotSpot.x), rounded(hotSpot.y)));
}

void View::recursivelyInvalidateCursorMap()
{
    invalidateCursorMap();
    for (const std::unique_ptr<View>& subview : subviews_)
        subview->recursivelyInvalidateCursorMap();
}

void View::setToolTip(const QString& text) { widget_->setToolTip(text); }
QString View::toolTip() const { return widget_->toolTip(); }

void View::setAccessibleName(const QString& name) { widget_->setAccessibleName(name); }

QString View::accessibleName() const { return widget_->accessibleName(); }

void View::discardInputMethodComposition()
{
    // The input method is shared by the whole program, so a reset without the focus could drop
    // another view's composition.
    if (widget_->hasFocus())
        QGuiApplication::inputMethod()->reset();
}

void View::registerForDraggedTypes(const QStringList& types)
{
    // ViewWidget checks this list when a drag enters; an empty list turns drops off altogether.
    widget_->draggedTypes = types;
    widget_->setAcceptDrops(!types.isEmpty());
}

// Runs the whole drag before returning. The data of all types is copied up front, so the drag does
// not depend on the caller's pasteboard.
DragOperation View::beginDragging(const Pasteboard& contents, const GraphicsContext* image, Point imageOffset)
{
    MemoryPasteboard copy;
    for (const QString& type : contents.types())
        copy.setDataForType(contents.dataForType(type), type);
    auto* drag = new QDrag(widget_.get());
    drag->setMimeData(copy.toMimeData());
    if (image) {
        drag->setPixmap(QPixmap::fromImage(imageOf(*image)));
        drag->setHotSpot(QPoint(rounded(imageOffset.x), rounded(imageOffset.y)));
    }
    // A drag of ours copies or moves within the program and only copies into
    // another one: the source never takes away what another program took.
    // The target is followed while the drag runs, since the platform may let
    // go of the drag object before exec returns.
    bool overOurs = false;
    const QMetaObject::Connection following = QObject::connect(
        drag, &QDrag::targetChanged, widget_.get(), [&overOurs](QObject* target) { overOurs = target != nullptr; });
    const DragOperation done = dragOperationFromQt(drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction));
    // The lambda holds a reference to the local overOurs, so the connection must end before this
    // method does.
    QObject::disconnect(following);
    // Qt gives a null target over another program, so a move reported from there is answered as a
    // copy and the caller keeps its data.
    if (done == DragOperation::Move && !overOurs)
        return DragOperation::Copy;
    return done;
}

} // namespace pf::ui
