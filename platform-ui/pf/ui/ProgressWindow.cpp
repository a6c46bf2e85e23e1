/*
 * Wraps a Qt dialog holding two labels, a bar and a Cancel button, and shows it without waiting.
 * Whether a parent was given decides the modality, where the title appears and whether show()
 * places the window. The setters change the widgets directly, and progress() reads its value back
 * from the bar.
 */
#include "pf/ui/ProgressWindow.h"

#include "pf/ui/Window.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pf::ui {

namespace {
// The bar counts in tenths of a percent, so that small steps still move it.
constexpr int kBarSteps = 1000;
} // namespace

// With a parent, the dialog is also a Qt child of the parent's widget, so this object must be
// destroyed before that widget. The labels, bar and button belong to the dialog and go with it.
ProgressWindow::ProgressWindow(Window* parent)
    : parent_(parent), dialog_(std::make_unique<QDialog>(parent ? parent->nativeWidget() : nullptr))
{
    dialog_->setWindowModality(parent ? Qt::WindowModal : Qt::NonModal);
    if (parent)
        dialog_->setWindowFlag(Qt::Sheet, true);
    auto* layout = new QVBoxLayout(dialog_.get());
    title_ = new QLabel(dialog_.get());
    status_ = new QLabel(dialog_.get());
    bar_ = new QProgressBar(dialog_.get());
    bar_->setRange(0, kBarSteps);
    bar_->setTextVisible(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), dialog_.get());
    cancel_->hide();
    // A click just runs the action; hiding the window is left to the caller.
    QObject::connect(cancel_, &QPushButton::clicked, [this] {
        if (cancelAction_)
            cancelAction_();
    });
    layout->addWidget(title_);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    dialog_->setMinimumWidth(360);
    // A panel's own title bar names the operation; a sheet has none.
    if (!parent)
        title_->hide();
}

// Defined here because QDialog is only forward declared in the header, and unique_ptr needs the
// full type to delete it.
ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::setTitleText(const QString& text)
{
    title_->setText(text);
    if (!parent_)
        dialog_->setWindowTitle(text);
}

void ProgressWindow::setStatusText(const QString& text) { status_->setText(text); }
QString ProgressWindow::titleText() const { return title_->text(); }
QString ProgressWindow::statusText() const { return status_->text(); }

void ProgressWindow::setProgress(double percent)
{
    // NaN and both infinities count as 0. A percent of 33.33 becomes step 333, so progress() then
    // answers 33.3.
    const double clamped = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
    bar_->setValue(int(std::lround(clamped * kBarSteps / 100)));
}

double ProgressWindow::progress() const { return bar_->value() * 100.0 / kBarSteps; }

void ProgressWindow::setIndeterminate(bool indeterminate)
{
    // Qt shows a busy bar when both ends of the range are 0. A range change resets a value that
    // falls outside it, so set the progress again after switching back.
    if (indeterminate)
        bar_->setRange(0, 0);
    else
        bar_->setRange(0, kBarSteps);
}

void ProgressWindow::setCancelAction(std::function<void()> action)
{
    cancelAction_ = std::move(action);
    cancel_->setVisible(bool(cancelAction_));
}

void ProgressWindow::show()
{
    if (!parent_) {
        // Sized first, since centring uses the dialog's rectangle. A sheet skips this placement.
        dialog_->adjustSize();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            dialog_->move(area.center() - dialog_->rect().center());
        }
    }
    dialog_->show();
    dialog_->raise();
}

void ProgressWindow::hide() { dialog_->hide(); }
bool ProgressWindow::isVisible() const { return dialog_->isVisible(); }

// repaint() draws immediately instead of queueing, but does not run the event loop, so a click on
// Cancel still waits for it.
void ProgressWindow::displayNow() { dialog_->repaint(); }

} // namespace pf::ui
