#include "pf/ui/RefusalTip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <functional>
#include <utility>

namespace pf::ui {

namespace {

// How long a refusal stays on screen when nothing takes it away.
constexpr int RefusalTipShownMilliseconds = 10000;

// The window that had the keyboard before the one that has it now: a
// floating palette takes the keyboard from the page for the while a field
// is edited, and gives it back there.
struct RefusalTipKeyboardHistory {
    QPointer<QWindow> current;
    QPointer<QWindow> previous;
    QPointer<QGuiApplication> watched;
};

RefusalTipKeyboardHistory& refusalTipKeyboardHistory()
{
    static RefusalTipKeyboardHistory history;
    return history;
}

void followRefusalTipKeyboardHistory()
{
    RefusalTipKeyboardHistory& history = refusalTipKeyboardHistory();
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || history.watched == app)
        return;
    history.watched = app;
    history.current = QGuiApplication::focusWindow();
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow* window) {
        RefusalTipKeyboardHistory& followed = refusalTipKeyboardHistory();
        if (window && window != followed.current) {
            followed.previous = followed.current;
            followed.current = window;
        }
    });
}

// A window that answers for the whole program or for its parent while it
// shows: an alert, a sheet, a modal panel.
bool isModalWindow(const QWindow* window) { return window && window->modality() != Qt::NonModal; }

// Menus and lists opened for a moment stand over the tip themselves.
bool isPassingWindow(const QWindow* window)
{
    const Qt::WindowType type = window->type();
    return type == Qt::Popup || type == Qt::ToolTip;
}

// Tells when a modal window blocks a watched window (a sheet over the page
// may open without the keyboard passing through it first).
class RefusalTipBlockWatcher : public QObject {
public:
    RefusalTipBlockWatcher(QObject* parent, std::function<void()> blocked)
        : QObject(parent), blocked_(std::move(blocked))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            blocked_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> blocked_;
};

} // namespace

RefusalTip::RefusalTip(QWidget* anchor) : anchor_(anchor) { followRefusalTipKeyboardHistory(); }

RefusalTip::~RefusalTip()
{
    stopWatching();
    delete label_;
}

void RefusalTip::show(const QString& reason)
{
    if (reason.isEmpty()) {
        hide();
        return;
    }
    if (!label_)
        label_ = makeLabel();
    label_->setText(reason);
    // A screen reader reads the words from the tip's window as well.
    label_->setAccessibleDescription(reason);
    label_->adjustSize();
    label_->move(anchor_->mapToGlobal(QPoint(0, anchor_->height())));
    label_->show();
    label_->raise();
    timer_->start(RefusalTipShownMilliseconds);
    watchWhereTheKeyboardGoes();
}

void RefusalTip::watchWhereTheKeyboardGoes()
{
    stopWatching();
    ownWindow_ = anchor_->window()->windowHandle();
    QWindow* focus = QGuiApplication::focusWindow();
    const RefusalTipKeyboardHistory& history = refusalTipKeyboardHistory();
    QWindow* lender = focus == ownWindow_ ? history.previous.data() : focus;
    lenderWindow_ = isModalWindow(lender) || lender == ownWindow_ ? nullptr : lender;
    if (focus && focus != ownWindow_ && !isHome(focus)) {
        hide();
        return;
    }
    focusConnection_ = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, label_,
                                        [this](QWindow* window) { keyboardWentTo(window); });
    blockWatcher_ = new RefusalTipBlockWatcher(label_, [this] { hide(); });
    for (QWindow* home : {ownWindow_.data(), lenderWindow_.data()})
        if (home)
            home->installEventFilter(blockWatcher_);
}

void RefusalTip::stopWatching()
{
    QObject::disconnect(focusConnection_);
    focusConnection_ = {};
    if (!blockWatcher_)
        return;
    for (QWindow* home : {ownWindow_.data(), lenderWindow_.data()})
        if (home)
            home->removeEventFilter(blockWatcher_);
    // Not deleted here: hide() may run from inside the watcher's own filter.
    blockWatcher_->deleteLater();
    blockWatcher_ = nullptr;
}

bool RefusalTip::isHome(const QWindow* window) const
{
    return window && (window == ownWindow_ || window == lenderWindow_);
}

void RefusalTip::keyboardWentTo(QWindow* window)
{
    // No window of the program has the keyboard: another program's window
    // is in front, and the tip would stand over it.
    if (!window || isModalWindow(window) || (!isPassingWindow(window) && !isHome(window)))
        hide();
}

QLabel* RefusalTip::makeLabel()
{
    // A child of the anchor, so that it goes with it; a window of its own,
    // so that it may stand below the edge of the anchor's window.
    auto* label = new QLabel(anchor_, Qt::ToolTip | Qt::FramelessWindowHint);
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setPalette(QToolTip::palette());
    label->setForegroundRole(QPalette::ToolTipText);
    label->setBackgroundRole(QPalette::ToolTipBase);
    label->setAutoFillBackground(true);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setMargin(3);
    label->setAccessibleName(QStringLiteral("Refusal"));
    timer_ = new QTimer(label);
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, label, [this] { hide(); });
    return label;
}

void RefusalTip::hide()
{
    stopWatching();
    if (label_)
        label_->hide();
}

bool RefusalTip::isShown() const { return label_ && label_->isVisible(); }

} // namespace pf::ui
