/*
 * Tracks nested operations and their phases, and puts up a progress window once the outermost one
 * has run long enough. There is no timer: phase starts, progress updates and description updates
 * each check the elapsed time through showIfNeeded(). The setters store their value whether or not
 * the window is up and pass it on only while it shows; showWindow() hands over what was stored
 * before. Starts and finishes must balance, since the last finish hides the window and clears the
 * state.
 */
#include "window/sheets/VXProgressPanel.h"

#include "foundation/logging/VXLog.h"

#include <chrono>

namespace {

// A steady clock is not moved by changes to the system time, so elapsed times stay correct.
double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

VXProgressPanel* VXProgressPanel::sharedPanel()
{
    // Never released: the panel outlives every operation of the process.
    static VXProgressPanel* shared = new VXProgressPanel;
    return shared;
}

// An empty function is replaced by the steady clock, so clock_ can be called without a check.
VXProgressPanel::VXProgressPanel(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadySeconds)) {}

VXProgressPanel::~VXProgressPanel() = default;

void VXProgressPanel::operationDidStart(const QString& description)
{
    // Only the outermost operation sets the time and title; a nested one just raises the count, so
    // the delay is measured from the outer start.
    if (nesting_ == 0) {
        operationStart_ = clock_();
        setOperationDescription(description);
        setPhaseDescription(QString());
        progress_ = 0;   // the bar is set when the panel shows
    }
    ++nesting_;
}

void VXProgressPanel::operationDidFinish()
{
    // A finish without a start leaves the count at 0, so the next operation still counts as
    // outermost.
    if (nesting_ <= 0) {
        VXLog_imp(1, "%s", "VXProgressPanel bad operation nesting");
        hideWindow();
        return;
    }
    if (nesting_ == 1) {
        hideWindow();
        operationDescription_.clear();
        phaseDescription_.clear();
        operationStart_.reset();
    }
    --nesting_;
}

void VXProgressPanel::phaseDidStart(const QString& description)
{
    // Returns to the full range 0 to 100, so a subphase set in the previous phase does not scale
    // this one.
    subphaseStart_ = 0;
    subphaseLength_ = 100;
    if (nesting_ < 1) {
        VXLog_imp(1, "%s", "VXProgressPanel:phaseDidStart bad operation nesting");
        return;
    }
    setPhaseDescription(description);
    showIfNeeded();
}

void VXProgressPanel::phaseDidFinish()
{
    if (nesting_ < 1) {
        VXLog_imp(1, "%s", "VXProgressPanel:phaseDidFinish bad operation nesting");
        return;
    }
    updatePhaseProgress(100);
}

void VXProgressPanel::startSubphaseAtLength(double start, double length)
{
    subphaseStart_ = start;
    subphaseLength_ = length;
}

void VXProgressPanel::updatePhaseProgress(double percent)
{
    if (nesting_ < 1) {
        VXLog_imp(1, "%s", "VXProgressPanel:updatePhaseProgress bad operation nesting");
        return;
    }
    // Maps the percentage into the current subphase: with start 50 and length 25, a report of 40
    // gives 50 + 0.4 * 25 = 60.
    setPhaseProgress(subphaseStart_ + percent / 100 * subphaseLength_);
    showIfNeeded();
}

void VXProgressPanel::updatePhaseDescription(const QString& description)
{
    setPhaseDescription(description);
    showIfNeeded();
}

void VXProgressPanel::showIfNeeded()
{
    if (!showing_ && shouldShowWindowAlready())
        showWindow();
}

bool VXProgressPanel::shouldShowWindowAlready() const
{
    // Empty outside an operation, which keeps the panel down; exactly 2 seconds is not yet enough.
    return operationStart_ && clock_() - *operationStart_ > kShowingDelay;
}

void VXProgressPanel::showWindow()
{
    if (showing_)
        return;
    // Created at the first showing and kept when hidden, for later operations to use again.
    if (!panel_)
        panel_ = std::make_unique<pf::ui::ProgressWindow>(nullptr);
    if (!operationDescription_.isNull())
        panel_->setTitleText(operationDescription_);
    if (!phaseDescription_.isNull())
        panel_->setStatusText(phaseDescription_);
    panel_->setProgress(progress_);
    panel_->show();
    showing_ = true;
}

void VXProgressPanel::hideWindow()
{
    if (!showing_)
        return;
    panel_->hide();
    showing_ = false;
}

void VXProgressPanel::setOperationDescription(const QString& description)
{
    operationDescription_ = description;
    if (!description.isNull() && showing_)
        panel_->setTitleText(description);
}

void VXProgressPanel::setPhaseDescription(const QString& description)
{
    phaseDescription_ = description;
    if (!description.isNull() && showing_) {
        panel_->setStatusText(description);
        panel_->displayNow();
    }
}

void VXProgressPanel::setPhaseProgress(double percent)
{
    // An unchanged value skips the redraw, which matters when a tight loop reports often.
    if (percent == progress_)
        return;
    progress_ = percent;
    if (showing_) {
        panel_->setProgress(percent);
        panel_->displayNow();
    }
}
