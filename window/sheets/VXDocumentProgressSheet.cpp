/*
 * Keeps one progress window in step with nested operations and with reports that may come from
 * another thread. Starting and finishing an operation change the nesting count directly on the
 * main thread, while the phase calls do their arithmetic at once on the caller's thread and queue
 * the display change through onMainQueue(). The setters store their values even with no window up.
 */
#include "window/sheets/VXDocumentProgressSheet.h"

#include "foundation/logging/VXLog.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
// Reports that move forward by no more than this are not shown: a bar does
// not need every step.
constexpr double kShownStep = 2;
} // namespace

VXDocumentProgressSheet::VXDocumentProgressSheet(pf::ui::Window* parentWindow)
    : parentWindow_(parentWindow), alive_(std::make_shared<std::atomic<bool>>(true))
{
}

// Queued work holds its own reference to the flag, so it can still read it after this and skip the
// call. That relies on the sheet being destroyed on the main thread, where the work runs.
VXDocumentProgressSheet::~VXDocumentProgressSheet() { *alive_ = false; }

void VXDocumentProgressSheet::onMainQueue(std::function<void()> work)
{
    std::shared_ptr<std::atomic<bool>> alive = alive_;
    // Queued even when the caller is already on the main thread, so reports keep their order.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [alive, work = std::move(work)] {
            if (*alive)
                work();
        },
        Qt::QueuedConnection);
}

void VXDocumentProgressSheet::setOperationDescription(const QString& description)
{
    operationDescription_ = description;
    if (showing_)
        window_->setTitleText(description);
}

void VXDocumentProgressSheet::setPhaseDescription(const QString& description)
{
    phaseDescription_ = description;
    if (showing_)
        window_->setStatusText(description);
}

void VXDocumentProgressSheet::setPhaseProgress(double percent)
{
    if (percent == phaseProgress_)
        return;
    phaseProgress_ = percent;
    if (showing_)
        window_->setProgress(percent);
}

void VXDocumentProgressSheet::setIsShowingWindow(bool showing)
{
    // Also guards the hide below: showing_ becomes true only once window_ has been made.
    if (showing == showing_)
        return;
    showing_ = showing;
    if (!showing) {
        window_->hide();
        return;
    }
    if (!window_)
        window_ = std::make_unique<pf::ui::ProgressWindow>(parentWindow_);
    window_->setProgress(0);
    window_->setTitleText(operationDescription_);
    window_->setStatusText(phaseDescription_);
    window_->show();
}

void VXDocumentProgressSheet::operationDidStart(const QString& description)
{
    if (nesting_ == 0) {
        setOperationDescription(description);
        setPhaseDescription(QString());
        setPhaseProgress(0);
        handedProgress_ = 0;
        setIsShowingWindow(true);
    }
    ++nesting_;
}

void VXDocumentProgressSheet::operationDidFinish()
{
    if (nesting_ < 1) {
        VXLog_imp(1, "%s bad operation nesting", "VXDocumentProgressSheet::operationDidFinish");
        setIsShowingWindow(false);
        return;
    }
    if (nesting_ == 1) {
        setIsShowingWindow(false);
        setOperationDescription(QString());
        setPhaseDescription(QString());
    }
    --nesting_;
}

void VXDocumentProgressSheet::phaseDidStart(const QString& description)
{
    // Set at once rather than queued, because updatePhaseProgress() reads the slice on the
    // reporting thread.
    subphaseStart_ = 0;
    subphaseLength_ = 100;
    onMainQueue([this, description] {
        // Tested when the work runs, since nesting_ belongs to the main thread; a report that
        // arrives after the operation finished is logged and dropped.
        if (nesting_ < 1) {
            VXLog_imp(1, "%s bad operation nesting", "VXDocumentProgressSheet::phaseDidStart");
            return;
        }
        setPhaseDescription(description);
    });
}

void VXDocumentProgressSheet::phaseDidFinish()
{
    handedProgress_ = 100;
    onMainQueue([this] {
        if (nesting_ < 1) {
            VXLog_imp(1, "%s bad operation nesting", "VXDocumentProgressSheet::phaseDidFinish");
            return;
        }
        setPhaseProgress(100);
    });
}

void VXDocumentProgressSheet::startSubphaseAtLength(double start, double length)
{
    subphaseStart_ = start;
    subphaseLength_ = length;
}

void VXDocumentProgressSheet::updatePhaseProgress(double percent)
{
    // With a subphase from 40 of length 20, a report of 50 percent becomes 40 + 20 * 50 / 100 =
    // 50.
    const double progress = subphaseStart_ + subphaseLength_ * percent / 100;
    const double handed = handedProgress_;
    // Any step back passes, so a phase restarting at 0 after 100 is shown. Forward from 50, 52 is
    // held back and 52.5 passes.
    if (!(handed > progress || progress - handed > kShownStep))
        return;
    handedProgress_ = progress;
    onMainQueue([this, progress] {
        if (nesting_ < 1) {
            VXLog_imp(1, "%s bad operation nesting", "VXDocumentProgressSheet::updatePhaseProgress");
            return;
        }
        setPhaseProgress(progress);
    });
}

void VXDocumentProgressSheet::updatePhaseDescription(const QString& description)
{
    onMainQueue([this, description] { setPhaseDescription(description); });
}
