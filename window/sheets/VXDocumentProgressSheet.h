#pragma once
// The progress of a long operation on one document, shown as a sheet of its
// window. Operations nest (one that calls another keeps one sheet up, with
// the outer operation's title); a subphase maps its reports into a slice of
// the current phase. An operation running on a background queue may report
// its phases and progress from there: the display is updated on the main
// thread, in the order of the reports.

#include "structures/shared/VXOperationProgressNotifier.h"

#include "pf/ui/ProgressWindow.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace pf::ui {
class Window;
}

class VXDocumentProgressSheet : public VXOperationProgressNotifier {
public:
    explicit VXDocumentProgressSheet(pf::ui::Window* parentWindow);
    ~VXDocumentProgressSheet() override;

    // Main thread only.
    void operationDidStart(const QString& description) override;
    void operationDidFinish() override;
    // Any thread.
    void phaseDidStart(const QString& description) override;
    void phaseDidFinish() override;
    void startSubphaseAtLength(double start, double length) override;
    void updatePhaseProgress(double percent) override;
    void updatePhaseDescription(const QString& description) override;

    // What the sheet holds and shows (main thread).
    void setOperationDescription(const QString& description);
    void setPhaseDescription(const QString& description);
    void setPhaseProgress(double percent);
    void setIsShowingWindow(bool showing);
    bool isShowingWindow() const { return showing_; }
    QString operationDescription() const { return operationDescription_; }
    QString phaseDescription() const { return phaseDescription_; }
    double phaseProgress() const { return phaseProgress_; }
    int64_t operationNesting() const { return nesting_; }
    pf::ui::ProgressWindow* window() const { return window_.get(); }

private:
    // Runs the work on the main thread after what is queued there.
    void onMainQueue(std::function<void()> work);

    pf::ui::Window* parentWindow_;
    std::unique_ptr<pf::ui::ProgressWindow> window_;
    // Shared with the queued work, which may run after the sheet is gone.
    std::shared_ptr<std::atomic<bool>> alive_;
    int64_t nesting_ = 0;
    bool showing_ = false;
    QString operationDescription_;
    QString phaseDescription_;
    double phaseProgress_ = 0;
    // Written and read by the reporting thread.
    std::atomic<double> subphaseStart_{0};
    std::atomic<double> subphaseLength_{100};
    // The last progress handed to the main thread, which reports compare
    // with (the shown value follows it once the main thread has run).
    std::atomic<double> handedProgress_{0};
};
