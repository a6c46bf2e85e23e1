#include "pf/ui/ViewWidget.h"

#include "pf/ui/KeyboardBar.h"
#include "pf/ui/KeyboardLayouts.h"
#include "pf/ui/KeyboardStops.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/ScreenGeometry.h"
#include "pf/ui/TrackingLoop.h"
#include "pf/ui/View.h"
#include "pf/ui/Window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QResizeEvent>
#include <QStyleHints>
#include <QToolTip>
#include <QWheelEvent>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace pf::ui {
namespace {

// With Control held the text of a key is a control character (or nothing);
// the key's own character then comes from its key code, which names the
// upper-case letter of a letter key.
QString charactersIgnoringModifiersOf(const QKeyEvent& event)
{
    const QString text = event.text();
    bool printable = !text.isEmpty();
    for (QChar c : text)
        printable = printable && c.unicode() >= 0x20 && c.unicode() != 0x7F;
    if (printable && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return text;
    const int key = event.key();
    if (key < 0x20 || key > 0xFFFF)
        return printable ? text : QString();
    QChar c(static_cast<char16_t>(key));
    if (c.isLetter() && !(event.modifiers() & Qt::ShiftModifier))
        c = c.toLower();
    return QString(c);
}

Key keyFrom(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Return: return Key::Return;
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Key::Tab;
    case Qt::Key_Escape: return Key::Escape;
    default: return Key::Other;
    }
}

DragOperation operationFrom(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return DragOperation::Copy;
    case Qt::MoveAction: return DragOperation::Move;
    case Qt::LinkAction: return DragOperation::Link;
    default: return DragOperation::None;
    }
}

Qt::DropAction actionFrom(DragOperation operation)
{
    switch (operation) {
    case DragOperation::Copy: return Qt::CopyAction;
    case DragOperation::Move: return Qt::MoveAction;
    case DragOperation::Link: return Qt::LinkAction;
    default: return Qt::IgnoreAction;
    }
}

const QElapsedTimer& processClock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

} // namespace

ViewWidget::ViewWidget(View& view) : view_(view)
{
    // The view paints every pixel it owns; no background erase in between.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_NoSystemBackground, true);
}

double ViewWidget::timestampNow() { return processClock().elapsed() / 1000.0; }

uint32_t ViewWidget::modifiersFrom(Qt::KeyboardModifiers modifiers)
{
    uint32_t flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= ModifierShift;
    if (modifiers & Qt::ControlModifier)
        flags |= ModifierControl | ModifierCommand;
    if (modifiers & Qt::AltModifier)
        flags |= ModifierOption;
    return flags;
}

MouseEvent ViewWidget::mouseEventFrom(const QMouseEvent& event, EventType type) const
{
    MouseEvent e;
    e.type = type;
    e.location = view_.viewPointFromWidget(event.position().x(), event.position().y());
    e.screenLocation = screenPointFromQt(event.globalPosition());
    e.button = event.button() == Qt::RightButton    ? MouseButton::Right
               : event.button() == Qt::MiddleButton ? MouseButton::Middle
                                                    : MouseButton::Left;
    e.clickCount = std::max(1, clickCount_);
    e.modifiers = modifiersFrom(event.modifiers());
    e.timestamp = timestampNow();
    return e;
}

bool ViewWidget::event(QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        bool accepts = view_.acceptsFirstResponder();
        setFocusPolicy(accepts ? Qt::StrongFocus : Qt::NoFocus);
        setAttribute(Qt::WA_InputMethodEnabled, accepts);
    }
    // A failure inside one event's handling must not end the program: it
    // would take every unsaved document with it. The failed event is
    // reported and counted as handled; the next one is handled as usual.
    try {
        // Tab and Shift-Tab go to the view first (a text view types a tab,
        // a field may pass on to the next one itself); only a view that
        // leaves them unhandled has them move the focus.
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A control of a bar the keys walk (a document window's
            // toolbar) answers the bar's keys first.
            if (hasKeyboardFocusRing() && KeyboardBar::handleKey(view_, *key))
                return true;
            if (pressedByKey(*key))
                return true;
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                keyPressEvent(key);
                if (key->isAccepted())
                    return true;
                const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                const bool moved = focusNextPrevChild(forward);
                key->setAccepted(moved);
                return moved;
            }
        }
        // Asked before the shortcuts of the menus: a view's own keys are
        // then sent to it as a press.
        if (event->type() == QEvent::ShortcutOverride
            && view_.takesKeyEquivalentBeforeMenus(keyEventFrom(*static_cast<QKeyEvent*>(event), EventType::KeyDown))) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::ToolTip && showToolTipAtPoint(*static_cast<QHelpEvent*>(event)))
            return true;
        return QWidget::event(event);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tarsin: handling an event failed: %s\n", failure.what());
        return true;
    }
}

bool ViewWidget::showToolTipAtPoint(const QHelpEvent& event)
{
    const std::optional<View::PointToolTip> tip =
        view_.toolTipAtPoint(view_.viewPointFromWidget(event.pos().x(), event.pos().y()));
    if (!tip)
        return false;
    if (tip->text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    const Rect r = view_.widgetRectFromView(tip->rect);
    const QRect area(static_cast<int>(std::floor(minX(r))), static_cast<int>(std::floor(minY(r))),
                     static_cast<int>(std::ceil(maxX(r)) - std::floor(minX(r))),
                     static_cast<int>(std::ceil(maxY(r)) - std::floor(minY(r))));
    QToolTip::showText(event.globalPos(), tip->text, this, area);
    return true;
}

void ViewWidget::paintEvent(QPaintEvent* event)
{
    const QRect area = event->rect();
    // Drawn by its superview, with the superview's own picture.
    if (area.isEmpty() || (view_.drawsIntoSuperview() && view_.superview())) {
        drawKeyboardFocus();
        return;
    }
    const double scale = devicePixelRatioF();
    auto context = GraphicsContext::createImage(static_cast<int>(std::ceil(area.width() * scale)),
                                                static_cast<int>(std::ceil(area.height() * scale)));
    if (!context)
        return;
    context->scale(scale, scale);
    // The image covers the widget's area; move the view's coordinates onto it.
    const double h = height();
    if (view_.isFlipped()) {
        context->translate(-area.x(), area.y() + area.height());
        context->scale(1, -1);
    } else {
        context->translate(-area.x(), -(h - area.y() - area.height()));
    }
    Rect dirty = view_.isFlipped() ? makeRect(area.x(), area.y(), area.width(), area.height())
                                   : makeRect(area.x(), h - area.y() - area.height(), area.width(), area.height());
    context->clipToRect(dirty);
    view_.drawWithCurrentContext(*context, dirty);
    view_.drawSubviewsDrawnIntoThis(*context, dirty);

    cairo_surface_t* surface = cairo_get_target(context->cairoContext());
    cairo_surface_flush(surface);
    QImage image(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                 cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    {
        QPainter painter(this);
        painter.drawImage(area.topLeft(), image);
    }
    drawKeyboardFocus();
}

bool ViewWidget::pressedByKey(const QKeyEvent& key)
{
    if (!hasKeyboardFocusRing() || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // A floating window's keyboard keeper answers its own controls' keys.
    const Window* window = Window::windowOfWidget(this);
    if (!window || window->isFloating())
        return false;
    bool presses = false;
    // Return and Enter open a pop-up; on a button they stay the dialog's,
    // for its default button.
    switch (key.key()) {
    case Qt::Key_Space: presses = KeyboardStops::pressesByKeys(this); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: presses = KeyboardStops::opensByKeys(this); break;
    default: break;
    }
    if (!presses)
        return false;
    // A held key presses once.
    if (!key.isAutoRepeat())
        KeyboardStops::pressByKeys(this);
    return true;
}

bool ViewWidget::hasKeyboardFocusRing() const
{
    // A control that takes no focus of its own has it only from the keys
    // (Tab in a palette); a view that takes the keyboard draws its own.
    return hasFocus() && focusPolicy() == Qt::NoFocus;
}

void ViewWidget::drawKeyboardFocus()
{
    if (!hasKeyboardFocusRing())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void ViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    view_.frame_.size = makeSize(event->size().width(), event->size().height());
    view_.applySubviewFrames();
    view_.frameDidChange();
}

namespace {
std::optional<QPoint> pressHandled;
} // namespace

std::optional<QPoint> ViewWidget::pressBeingHandled() { return pressHandled; }

void ViewWidget::pressed(QMouseEvent* event)
{
    // Clicks are counted by when the person made them: the window system's
    // time of the press, not the time we get to handle it. A busy program
    // handles two quick clicks far apart, or two slow ones together. An
    // event made without a time (by a program of ours) is judged by when
    // it is handled.
    const bool timed = event->timestamp() != 0;
    const qint64 now = timed ? static_cast<qint64>(event->timestamp()) : processClock().elapsed();
    const QPointF here = event->position();
    const bool again = lastPressTime_ >= 0 && timed == lastPressTimed_ && now >= lastPressTime_
                       && now - lastPressTime_ <= QApplication::doubleClickInterval()
                       && std::hypot(here.x() - lastPressPosition_.x(), here.y() - lastPressPosition_.y()) <= 4;
    clickCount_ = again ? clickCount_ + 1 : 1;
    // Qt judged a double click by the same times: it is a second click at
    // least, whatever press came before it.
    if (event->type() == QEvent::MouseButtonDblClick)
        clickCount_ = std::max(clickCount_, 2);
    lastPressTime_ = now;
    lastPressTimed_ = timed;
    lastPressPosition_ = here;
    if (view_.acceptsFirstResponder())
        setFocus(Qt::MouseFocusReason);
    MouseEvent e = mouseEventFrom(*event, EventType::MouseDown);
    const std::optional<QPoint> outer = pressHandled;
    pressHandled = event->globalPosition().toPoint();
    if (event->button() == Qt::RightButton)
        view_.rightMouseDown(e);
    else
        view_.mouseDown(e);
    pressHandled = outer;
}

void ViewWidget::mousePressEvent(QMouseEvent* event) { pressed(event); }

void ViewWidget::mouseDoubleClickEvent(QMouseEvent* event) { pressed(event); }

void ViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (view_.tracking_) {
        view_.tracking_->deliver(mouseEventFrom(*event, EventType::MouseDragged));
        return;
    }
    if (event->buttons() != Qt::NoButton)
        view_.mouseDragged(mouseEventFrom(*event, EventType::MouseDragged));
    else
        view_.mouseMoved(mouseEventFrom(*event, EventType::MouseMoved));
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (view_.tracking_) {
        view_.tracking_->deliver(mouseEventFrom(*event, EventType::MouseUp));
        return;
    }
    view_.mouseUp(mouseEventFrom(*event, EventType::MouseUp));
}

void ViewWidget::enterEvent(QEnterEvent* event)
{
    MouseEvent e;
    e.type = EventType::MouseEntered;
    e.location = view_.viewPointFromWidget(event->position().x(), event->position().y());
    e.screenLocation = screenPointFromQt(event->globalPosition());
    e.timestamp = timestampNow();
    view_.mouseEntered(e);
}

void ViewWidget::leaveEvent(QEvent*)
{
    MouseEvent e;
    e.type = EventType::MouseExited;
    e.timestamp = timestampNow();
    view_.mouseExited(e);
}

void ViewWidget::wheelEvent(QWheelEvent* event)
{
    WheelEvent e;
    e.location = view_.viewPointFromWidget(event->position().x(), event->position().y());
    // Touchpads say pixels; wheels say eighths of a degree, 15 degrees a
    // notch, which scrolls three lines of about 10 points.
    QPoint pixels = event->pixelDelta();
    if (!pixels.isNull()) {
        e.deltaX = pixels.x();
        e.deltaY = pixels.y();
    } else {
        e.deltaX = event->angleDelta().x() / 120.0 * 30;
        e.deltaY = event->angleDelta().y() / 120.0 * 30;
    }
    e.modifiers = modifiersFrom(event->modifiers());
    view_.scrollWheel(e);
}

KeyEvent ViewWidget::keyEventFrom(const QKeyEvent& event, EventType type) const
{
    KeyEvent e = keyEventFromQt(event);
    e.type = type;
    return e;
}

void ViewWidget::keyPressEvent(QKeyEvent* event)
{
    const KeyEvent key = keyEventFrom(*event, EventType::KeyDown);
    // A press of a modifier key alone names no key to act on.
    const bool namesAKey = key.key != Key::Other || !key.charactersIgnoringModifiers.isEmpty();
    if ((key.modifiers & ModifierCommand) && namesAKey && view_.performKeyEquivalent(key)) {
        event->accept();
        return;
    }
    view_.keyWasUnhandled_ = false;
    view_.keyDown(key);
    // Unhandled, the key goes on to the superview's widget and the window.
    event->setAccepted(!view_.keyWasUnhandled_);
}

KeyEvent keyEventFromQt(const QKeyEvent& event)
{
    KeyEvent e;
    e.key = keyFrom(event.key());
    e.characters = event.text();
    e.modifiers = ViewWidget::modifiersFrom(event.modifiers());
    e.isRepeat = event.isAutoRepeat();
    if (event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35) {
        e.key = Key::Function;
        e.functionKey = event.key() - Qt::Key_F1 + 1;
    }
    e.charactersIgnoringModifiers = charactersIgnoringModifiersOf(event);
    // Qt keeps the lock keys out of its modifiers; on X the event's own
    // state (its native modifiers) still holds the lock bit, so typing never
    // waits on a question to the server. Elsewhere it is 0: off.
    constexpr quint32 xLockMask = 0x2;
    if (event.type() == QEvent::KeyPress && (event.nativeModifiers() & xLockMask))
        e.modifiers |= ModifierCapsLock;
    return e;
}

void ViewWidget::keyReleaseEvent(QKeyEvent* event) { view_.keyUp(keyEventFrom(*event, EventType::KeyUp)); }

void ViewWidget::inputMethodEvent(QInputMethodEvent* event)
{
    const QString preedit = event->preeditString();
    if (!event->commitString().isEmpty()) {
        view_.insertText(event->commitString());
    } else if (preedit.isEmpty() && view_.hasMarkedText()) {
        // The method gave its composition up. With none under way the
        // empty text is only the method hiding its pre-edit (or the echo of
        // a reset), and must not be typed over the selection.
        view_.setMarkedText(QString(), makeRange(0, 0));
    }
    if (preedit.isEmpty()) {
        view_.unmarkText();
        event->accept();
        return;
    }
    Range selected = makeRange(static_cast<uint64_t>(preedit.size()), 0);
    for (const QInputMethodEvent::Attribute& attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor && attribute.start >= 0)
            selected = makeRange(static_cast<uint64_t>(attribute.start), 0);
    view_.setMarkedText(preedit, selected);
    event->accept();
}

// A window that goes to the background, a menu that opens or the menu bar
// that takes the keys for its own navigation keeps the view its window's
// focus: only a real move of the focus counts. The keyboard comes back to
// the view when the menu closes (FocusKeeper).
static bool movesTheFocus(const QFocusEvent& event)
{
    const Qt::FocusReason reason = event.reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

void ViewWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (focusPolicy() == Qt::NoFocus)
        update();
    if (movesTheFocus(*event))
        view_.didBecomeFirstResponder();
}

void ViewWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (focusPolicy() == Qt::NoFocus)
        update();
    if (movesTheFocus(*event))
        view_.didResignFirstResponder();
}

QVariant ViewWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle) {
        Rect marked = view_.firstRectForMarkedText();
        Rect onWidget = view_.widgetRectFromView(marked);
        return QRectF(onWidget.origin.x, onWidget.origin.y, onWidget.size.width, onWidget.size.height);
    }
    if (query == Qt::ImEnabled)
        return view_.acceptsFirstResponder();
    return QWidget::inputMethodQuery(query);
}

// Qt sends the moves and the drop of a drag only to a widget that accepted
// its entry. A drag of types the view takes is therefore accepted on entry
// even where the view refuses the first place (a drag of the view's own
// selection starts over that selection): each move then answers for its
// own place, as the view's draggingUpdated decides.
void ViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    MimeDataPasteboard offered(event->mimeData());
    if (offered.availableTypeFromArray(draggedTypes).isEmpty()) {
        event->ignore();
        return;
    }
    Point at = view_.viewPointFromWidget(event->position().x(), event->position().y());
    DragOperation operation = view_.draggingEntered(offered, at);
    event->setDropAction(actionFrom(operation));
    event->accept();
}

void ViewWidget::dragMoveEvent(QDragMoveEvent* event)
{
    MimeDataPasteboard offered(event->mimeData());
    Point at = view_.viewPointFromWidget(event->position().x(), event->position().y());
    DragOperation operation = view_.draggingUpdated(offered, at);
    if (operation == DragOperation::None) {
        event->ignore();
        return;
    }
    event->setDropAction(actionFrom(operation));
    event->accept();
}

void ViewWidget::dragLeaveEvent(QDragLeaveEvent*) { view_.draggingExited(); }

void ViewWidget::dropEvent(QDropEvent* event)
{
    MimeDataPasteboard offered(event->mimeData());
    Point at = view_.viewPointFromWidget(event->position().x(), event->position().y());
    if (view_.performDragOperation(offered, at))
        event->acceptProposedAction();
    else
        event->ignore();
}

DragOperation dragOperationFromQt(Qt::DropAction action) { return operationFrom(action); }

} // namespace pf::ui
