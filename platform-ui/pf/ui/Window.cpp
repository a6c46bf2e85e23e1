#include "pf/ui/Window.h"

#include "pf/ui/FloatingKeyboard.h"
#include "pf/ui/FloatingWindowStacking.h"
#include "pf/ui/KeyboardStops.h"
#include "pf/ui/ScreenGeometry.h"
#include "pf/ui/ViewWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace pf::ui {

class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window& window) : window_(window) {}
    Window& window() { return window_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (View* content = window_.content_.get()) {
            content->nativeWidget()->setGeometry(0, 0, event->size().width(), event->size().height());
        }
        tellFullScreenChanged();
        tellScreenChanged();
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        watchScreens();
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (window_.shouldClose && !window_.shouldClose()) {
            event->ignore();
            return;
        }
        event->accept();
        if (window_.didClose)
            window_.didClose();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        event->setAccepted(window_.keyEquivalent && window_.keyEquivalent(keyEventFromQt(*event)));
    }
    // Every Tab and Shift+Tab the window's widgets leave unhandled comes
    // here: the focus goes round the window's stops in reading order, the
    // buttons and pop-ups the views draw among them. A floating window's
    // keyboard keeper moves its own focus.
    bool focusNextPrevChild(bool next) override
    {
        if (window_.isFloating() || !window_.tabReachesDrawnControls_)
            return QWidget::focusNextPrevChild(next);
        // The desktop also moves the focus on from a widget that hides or
        // is disabled, which is no Tab: that goes on as it always did.
        if (QWidget* from = focusWidget(); from && (!from->isVisible() || !from->isEnabled()))
            return QWidget::focusNextPrevChild(next);
        QWidget* to = KeyboardStops::next(*this, KeyboardStops::isWindowStop, next, true);
        if (!to)
            return QWidget::focusNextPrevChild(next);
        KeyboardStops::focus(to, next);
        return true;
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange)
            fullScreenStateChanged();
        if (event->type() != QEvent::ActivationChange)
            return;
        if (View* content = window_.content_.get())
            content->tellMainStatusChanged();
        if (window_.canBecomeMain() && isActiveWindow())
            floatFreeFloatingWindowsAbove(this);
        if (window_.canBecomeMain() && window_.didChangeMainStatus)
            window_.didChangeMainStatus(isActiveWindow());
        if (!isActiveWindow() && window_.didResignKey)
            window_.didResignKey();
    }

private:
    // The state changes before the window manager gives the new size: the
    // change is told with the size that follows, or after a while when the
    // size stays (a window already as large as its screen).
    void fullScreenStateChanged()
    {
        if (isFullScreen() == toldFullScreen_)
            return;
        toldFullScreen_ = isFullScreen();
        fullScreenNoticePending_ = true;
        QTimer::singleShot(kFullScreenNoticeWait, this, [this] { tellFullScreenChanged(); });
    }
    void tellFullScreenChanged()
    {
        if (!fullScreenNoticePending_)
            return;
        fullScreenNoticePending_ = false;
        if (window_.didChangeFullScreen)
            window_.didChangeFullScreen(toldFullScreen_);
        // A window in full screen stands in a layer of its own above the
        // others: the palettes are raised over it again.
        if (window_.canBecomeMain() && isActiveWindow())
            floatFreeFloatingWindowsAbove(this);
    }
    static constexpr int kFullScreenNoticeWait = 700;   // milliseconds

    // The native window exists once the widget has been shown: from then on
    // a move to another screen, and a change of the screen the window is on,
    // are told like a change of full screen, with the size that follows.
    void watchScreens()
    {
        QWindow* native = windowHandle();
        if (!native || watchedWindow_ == native)
            return;
        watchedWindow_ = native;
        connect(native, &QWindow::screenChanged, this, [this](QScreen* screen) {
            watchScreen(screen);
            screenChanged();
        });
        watchScreen(native->screen());
    }
    void watchScreen(QScreen* screen)
    {
        disconnect(screenGeometryConnection_);
        if (screen)
            screenGeometryConnection_ = connect(screen, &QScreen::geometryChanged, this, [this] { screenChanged(); });
    }
    void screenChanged()
    {
        screenNoticePending_ = true;
        QTimer::singleShot(kFullScreenNoticeWait, this, [this] { tellScreenChanged(); });
    }
    void tellScreenChanged()
    {
        if (!screenNoticePending_)
            return;
        screenNoticePending_ = false;
        if (window_.didChangeScreen)
            window_.didChangeScreen();
    }

    Window& window_;
    bool toldFullScreen_ = false;
    bool fullScreenNoticePending_ = false;
    bool screenNoticePending_ = false;
    QWindow* watchedWindow_ = nullptr;
    QMetaObject::Connection screenGeometryConnection_;
};

namespace {

Qt::WindowFlags flagsFor(uint32_t style)
{
    if (style == Window::Borderless)
        return Qt::Window | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Window;
    if (style & Window::Floating)
        flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (!(style & Window::Titled))
        flags |= Qt::FramelessWindowHint;
    return flags;
}

std::function<bool(Window&, bool)>& paneSwitcher()
{
    static std::function<bool(Window&, bool)> switcher;
    return switcher;
}

} // namespace

Window::Window(const Rect& contentRect, uint32_t style, const QString& title)
    : widget_(std::make_unique<WindowWidget>(*this)), style_(style)
{
    widget_->setWindowFlags(flagsFor(style));
    if (!(style & Resizable) && style != Borderless)
        widget_->setFixedSize(static_cast<int>(width(contentRect)), static_cast<int>(height(contentRect)));
    widget_->setWindowTitle(title);
    setContentRect(contentRect);
    setContentView(std::make_unique<View>(makeRect(0, 0, width(contentRect), height(contentRect))));
    if (style & Floating) {
        keyboard_ = std::make_unique<FloatingKeyboard>(*widget_, style & KeepsKeyboard, [this](const QKeyEvent& key) {
            return keyEquivalent && keyEquivalent(keyEventFromQt(key));
        });
        keyboard_->setPaneKey([this](bool forward) { return paneSwitcher() && paneSwitcher()(*this, forward); });
    }
}

Window::~Window()
{
    keyboard_.reset();
    content_.reset();
    // The windows set over this one (setParentWindow) belong to their own
    // owners: they are taken off it first, or its widget would delete theirs.
    if (widget_) {
        const QObjectList children = widget_->children();
        for (QObject* child : children)
            if (auto* over = dynamic_cast<WindowWidget*>(child)) {
                over->hide();
                over->setParent(nullptr, over->windowFlags());
            }
    }
    widget_.reset();
}

QWidget* Window::nativeWidget() const { return widget_.get(); }

Window* Window::windowOfWidget(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* own = dynamic_cast<WindowWidget*>(w))
            return &own->window();
    return nullptr;
}

View* Window::setContentView(std::unique_ptr<View> view)
{
    if (content_) {
        content_->window_ = nullptr;
        content_->nativeWidget()->setParent(nullptr);
    }
    content_ = std::move(view);
    if (!content_)
        return nullptr;
    content_->window_ = this;
    QWidget* widget = content_->nativeWidget();
    widget->setParent(widget_.get());
    widget->setGeometry(0, 0, widget_->width(), widget_->height());
    content_->frame_ = makeRect(0, 0, widget_->width(), widget_->height());
    content_->applySubviewFrames();
    widget->show();
    return content_.get();
}

void Window::show() { widget_->show(); }

void Window::makeKeyAndShow()
{
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void Window::makeKeyAndShowModally()
{
    if (!widget_->isVisible()) {
        // A dialog of a fixed size that the user answers is neither made
        // smaller nor larger: its title bar offers the close button alone.
        if ((style_ & Titled) && !(style_ & (Resizable | Floating)))
            widget_->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowCloseButtonHint);
        widget_->setWindowModality(Qt::ApplicationModal);
    }
    makeKeyAndShow();
}

void Window::orderOut() { widget_->hide(); }

bool Window::isFullScreen() const { return widget_->isFullScreen(); }

void Window::toggleFullScreen()
{
    const bool entering = !widget_->isFullScreen();
    if (willChangeFullScreen)
        willChangeFullScreen(entering);
    if (entering)
        widget_->showFullScreen();
    else
        widget_->showNormal();
}

void Window::close() { widget_->close(); }

bool Window::isVisible() const { return widget_->isVisible(); }

bool Window::isKeyWindow() const { return widget_->isActiveWindow(); }

bool Window::holdsKeyboardForField() const { return keyboard_ && keyboard_->isLent(); }

void Window::takeKeyboard()
{
    if (keyboard_) {
        keyboard_->takeKeyboard();
        return;
    }
    widget_->activateWindow();
    widget_->raise();
}

void Window::setPaneSwitcher(std::function<bool(Window& from, bool forward)> switcher)
{
    paneSwitcher() = std::move(switcher);
}

bool Window::canBecomeMain() const { return (style_ & Titled) && !(style_ & Floating); }

bool Window::isMainWindow() const { return canBecomeMain() && widget_->isActiveWindow(); }

bool Window::isFloating() const { return style_ & Floating; }

void Window::setTabReachesDrawnControls(bool reaches) { tabReachesDrawnControls_ = reaches; }

void Window::setTitle(const QString& title) { widget_->setWindowTitle(title); }

QString Window::title() const { return widget_->windowTitle(); }

Rect Window::contentRect() const { return screenRectFromQt(widget_->geometry()); }

void Window::setContentRect(const Rect& rect)
{
    // A window the person cannot resize still takes the size the program
    // gives it.
    if (widget_->minimumSize() == widget_->maximumSize())
        widget_->setFixedSize(static_cast<int>(width(rect)), static_cast<int>(height(rect)));
    widget_->setGeometry(qtRectFromScreen(rect));
    // A hidden widget hears of its new size only when shown: the content
    // view follows at once, so that what is laid out before showing is right.
    if (!widget_->isVisible() && content_)
        content_->setFrame(makeRect(0, 0, width(rect), height(rect)));
}

void Window::setTransparentBackground(bool transparent)
{
    widget_->setAttribute(Qt::WA_TranslucentBackground, transparent);
}

void Window::setAlphaValue(double alpha) { widget_->setWindowOpacity(std::clamp(alpha, 0.0, 1.0)); }

double Window::alphaValue() const { return widget_->windowOpacity(); }

void Window::setParentWindow(Window* parent)
{
    Qt::WindowFlags flags = widget_->windowFlags();
    widget_->setParent(parent ? parent->widget_.get() : nullptr, flags);
}

SheetOfWindow::SheetOfWindow(Window* parent)
{
    if (!parent)
        return;
    parentWidget_ = parent->nativeWidget();
    if (parent->willBeginSheet)
        parent->willBeginSheet();
}

SheetOfWindow::~SheetOfWindow()
{
    auto* widget = qobject_cast<QWidget*>(parentWidget_.data());
    Window* parent = widget ? Window::windowOfWidget(widget) : nullptr;
    if (parent && parent->didEndSheet)
        parent->didEndSheet();
}

} // namespace pf::ui
