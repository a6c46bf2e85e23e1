#pragma once
// The one free-standing progress panel of the application, for long
// operations that run on the main thread. It shows itself only once an
// operation has taken more than 2 seconds, at the first report after that,
// so short operations never flash a panel; it redraws at once, since the
// main thread is busy with the operation. Operations nest as on the sheet.

#include "structures/shared/VXOperationProgressNotifier.h"

#include "pf/ui/ProgressWindow.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class VXProgressPanel : public VXOperationProgressNotifier {
public:
    // How long an operation runs before the panel shows, in seconds.
    static constexpr double kShowingDelay = 2.0;

    static VXProgressPanel* sharedPanel();

    // Seconds on a steady clock; tests give their own.
    using Clock = std::function<double()>;
    explicit VXProgressPanel(Clock clock = {});
    ~VXProgressPanel() override;

    void operationDidStart(const QString& description) override;
    void operationDidFinish() override;
    void phaseDidStart(const QString& description) override;
    void phaseDidFinish() override;
    void startSubphaseAtLength(double start, double length) override;
    void updatePhaseProgress(double percent) override;
    void updatePhaseDescription(const QString& description) override;

    void showIfNeeded();
    bool shouldShowWindowAlready() const;
    void showWindow();
    void hideWindow();
    void setOperationDescription(const QString& description);
    void setPhaseDescription(const QString& description);
    void setPhaseProgress(double percent);

    bool isShowingPanel() const { return showing_; }
    int64_t operationNesting() const { return nesting_; }
    double phaseProgress() const { return progress_; }
    pf::ui::ProgressWindow* panel() const { return panel_.get(); }

private:
    Clock clock_;
    std::unique_ptr<pf::ui::ProgressWindow> panel_;
    bool showing_ = false;
    int64_t nesting_ = 0;
    std::optional<double> operationStart_;
    QString operationDescription_;
    QString phaseDescription_;
    double progress_ = 0;
    double subphaseStart_ = 0;
    double subphaseLength_ = 100;
};
