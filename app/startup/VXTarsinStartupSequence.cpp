/*
 * Walks through a fixed chain of states, each with optional work, by handing a call of step() to
 * the scheduler for each state entered. step() runs the current state's work and moves one state
 * on; the last state's work runs too, but nothing follows it. The constructor schedules nothing,
 * so a caller has to start the chain with step() or switchToState().
 */
#include "app/startup/VXTarsinStartupSequence.h"

#include "foundation/logging/VXLog.h"

namespace {

const char* const kStateNames[VXTarsinStartupSequence::kStateCount] = {
    "kTSSS_Start",          "kTSSS_BetaPrompt",     "kTSSS_UpgradeAssets", "kTSSS_InstallFactoryAssets",
    "kTSSS_ImportOldSettings", "kTSSS_ShowWelcomeWindow", "kTSSS_ShowCampaign", "kTSSS_Done",
};

bool isState(int32_t state) { return state >= kTSSS_Start && state <= kTSSS_Done; }

} // namespace

QString VXTarsinStartupSequence::stringFromState(int32_t state)
{
    return QString::fromLatin1(kStateNames[isState(state) ? state : kTSSS_Start]);
}

VXTarsinStartupSequence::VXTarsinStartupSequence(Scheduler scheduler) : scheduler_(std::move(scheduler)) {}

void VXTarsinStartupSequence::setStep(int32_t state, std::function<void()> work)
{
    if (isState(state))
        steps_[size_t(state)] = std::move(work);
}

void VXTarsinStartupSequence::step()
{
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "%s state = %@", "startupSequenceStep", stringFromState(state_));
    if (!isState(state_))
        return;
    // Remembered before the work runs, because the work may call switchToState() and change
    // state_.
    const int32_t current = state_;
    if (const std::function<void()>& work = steps_[size_t(current)])
        work();
    // A step that chose another state itself keeps its choice.
    if (state_ == current)
        switchToNextState();
}

void VXTarsinStartupSequence::switchToState(int32_t state)
{
    state_ = state;
    // The scheduled call holds a bare this, so the sequence has to outlive it.
    if (isState(state))
        scheduler_([this] { step(); });
}

void VXTarsinStartupSequence::switchToNextState()
{
    if (isState(state_) && state_ < kTSSS_Done)
        switchToState(state_ + 1);
}
