#pragma once
// The wait dialog: a title, a message, a spinner and a back button. It keeps
// the user in a modal session until the caller's stop condition holds or the
// user goes back, then calls the completion; shouldContinue tells which.

#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "pf/ui/Timer.h"
#include "pf/ui/Window.h"

#include <QString>

#include <functional>
#include <memory>

class VXSpinnerView;

class VXLimboDialog {
public:
    using StopCondition = std::function<bool()>;
    using Completion = std::function<void(VXLimboDialog&)>;

    // Runs a dialog and returns after its completion ran. An empty cancel
    // label shows no back button.
    static void runDialogTitle(const QString& title, const QString& message, const QString& cancelButtonLabel,
                               StopCondition stopCondition, Completion completion);

    // The message as shown: the simple mark-up at 13 points, centred, 10
    // points between paragraphs.
    static VXAttributedText styledStringWithString(const QString& message);

    QString title, message, cancelButtonLabel;
    StopCondition stopCondition;
    Completion completion;
    bool shouldContinue() const { return shouldContinue_; }

    void runDialog();
    void backButtonAction();

    pf::ui::Window* window() const { return window_.get(); }
    bool showsBackButton() const { return backButton_ != nullptr; }
    VXSpinnerView* progressIndicator() const { return spinner_; }

private:
    void loadWindow();

    std::unique_ptr<pf::ui::Window> window_;
    VXSpinnerView* spinner_ = nullptr;
    pf::ui::View* backButton_ = nullptr;
    std::unique_ptr<pf::ui::Timer> poll_;
    bool shouldContinue_ = false;
};
