#pragma once
// The steps that follow the launch, one turn of the main loop apart, so
// that what each step lets through (a window's first paint, files handed
// over by the desktop) is handled before the next one runs: settings of an
// earlier edition, the recent documents, the libraries' upgrades and
// factory items, migration, the welcome window. A step's own work is
// synchronous; a question it asks is answered inside it.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

enum VXTarsinStartupState : int32_t {
    kTSSS_Start = 0,
    kTSSS_BetaPrompt,
    kTSSS_UpgradeAssets,
    kTSSS_InstallFactoryAssets,
    kTSSS_ImportOldSettings,
    kTSSS_ShowWelcomeWindow,
    kTSSS_ShowCampaign,
    kTSSS_Done,
};

class VXTarsinStartupSequence {
public:
    static constexpr int kStateCount = kTSSS_Done + 1;
    // The state's name for the log; "kTSSS_Start" for a value outside the
    // states.
    static QString stringFromState(int32_t state);

    // Runs the work on a later turn of the main loop.
    using Scheduler = std::function<void(std::function<void()>)>;
    explicit VXTarsinStartupSequence(Scheduler scheduler);

    // The work of a state's step (none: the step does nothing).
    void setStep(int32_t state, std::function<void()> work);

    int32_t state() const { return state_; }
    bool isDone() const { return state_ == kTSSS_Done; }
    // Runs the current state's step now, then schedules the next state's.
    void step();
    // Stores the state; a state of the sequence has its step scheduled,
    // any other value schedules nothing.
    void switchToState(int32_t state);
    void switchToNextState();

private:
    Scheduler scheduler_;
    std::array<std::function<void()>, kStateCount> steps_;
    int32_t state_ = kTSSS_Start;
};
