#include "pf/ui/RefusalTip.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QToolTip>

namespace pf::ui {

namespace {

// How long a refusal stays on screen when nothing takes it away.
constexpr int RefusalTipShownMilliseconds = 10000;

} // namespace

RefusalTip::RefusalTip(QWidget* anchor) : anchor_(anchor) {}

RefusalTip::~RefusalTip() { delete label_; }

void RefusalTip::show(const QString& reason)
{
    if (reason.isEmpty()) {
        hide();
        return;
    }
    if (!label_)
        label_ = makeLabel();
    label_->setText(reason);
    label_->adjustSize();
    label_->move(anchor_->mapToGlobal(QPoint(0, anchor_->height())));
    label_->show();
    label_->raise();
    timer_->start(RefusalTipShownMilliseconds);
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
    QObject::connect(timer_, &QTimer::timeout, label, &QWidget::hide);
    return label;
}

void RefusalTip::hide()
{
    if (label_)
        label_->hide();
}

bool RefusalTip::isShown() const { return label_ && label_->isVisible(); }

} // namespace pf::ui
