/*
 * Keeps the user in a modal session while a repeating timer asks the caller's condition, then
 * hands the outcome to the completion. The static entry fills a dialog on the stack and runs it;
 * loadWindow builds the views from those properties, and both the timer and the back button end
 * the session through stopModal. shouldContinue_ carries the result: true from the condition,
 * false from the button.
 */
#include "controls/panels/VXLimboDialog.h"

#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"
#include "controls/views/VXSpinnerView.h"

#include "pf/ui/Application.h"

namespace {

constexpr double DialogWidth = 400;
constexpr double DialogHeight = 170;

// The message in its mark-up.
class MarkedUpTextView : public pf::ui::View {
public:
    MarkedUpTextView(const pf::Rect& frame, VXAttributedText text) : View(frame), text_(std::move(text)) {}
    void drawRect(pf::GraphicsContext& context, const pf::Rect&) override
    {
        VXDrawAttributedTextInRect(context, text_, bounds());
    }

private:
    VXAttributedText text_;
};

} // namespace

// The dialog lives on this call's stack, so a completion must not keep the reference it is given.
void VXLimboDialog::runDialogTitle(const QString& title, const QString& message, const QString& cancelButtonLabel,
                                   StopCondition stopCondition, Completion completion)
{
    VXLimboDialog dialog;
    dialog.title = title;
    dialog.message = message;
    dialog.cancelButtonLabel = cancelButtonLabel;
    dialog.stopCondition = std::move(stopCondition);
    dialog.completion = std::move(completion);
    dialog.runDialog();
}

VXAttributedText VXLimboDialog::styledStringWithString(const QString& message)
{
    return VXAttributedTextWithSimpleMarkdown(message, 13, true, pf::TextLabel::Alignment::Center, 0, 10);
}

void VXLimboDialog::loadWindow()
{
    // The views are built once, so title, message and label have to be set before the first run.
    if (window_)
        return;
    window_ = std::make_unique<pf::ui::Window>(pf::makeRect(0, 0, DialogWidth, DialogHeight), pf::ui::Window::Titled);
    auto background = std::make_unique<VXSimpleColorView>(pf::makeRect(0, 0, DialogWidth, DialogHeight));
    background->setBackgroundColorType(11);
    pf::ui::View* content = window_->setContentView(std::move(background));
    content->addSubview(std::make_unique<VXLabelView>(pf::makeRect(20, 136, DialogWidth - 40, 20), title, 14, true));
    content->addSubview(
        std::make_unique<MarkedUpTextView>(pf::makeRect(20, 84, DialogWidth - 40, 46), styledStringWithString(message)));
    spinner_ = static_cast<VXSpinnerView*>(
        content->addSubview(std::make_unique<VXSpinnerView>(pf::makeRect(DialogWidth / 2 - 12, 50, 24, 24))));
    // With an empty label backButton_ stays null, and the stop condition is the one way out
    // offered here.
    if (!cancelButtonLabel.isEmpty())
        backButton_ = content->addSubview(VXMakePanelButton(pf::makeRect(DialogWidth / 2 - 60, 12, 120, 24),
                                                            cancelButtonLabel, false, [this] { backButtonAction(); }));
}

void VXLimboDialog::runDialog()
{
    loadWindow();
    shouldContinue_ = false;
    VXCentreWindowOnMainScreen(*window_);
    spinner_->startAnimation();
    // The condition is asked between passes of the main loop.
    poll_ = pf::ui::Timer::scheduled(0, true, [this] {
        if (stopCondition && stopCondition()) {
            poll_->invalidate();
            shouldContinue_ = true;
            pf::ui::Application::shared()->stopModal();
        }
    });
    pf::ui::Application::shared()->runModalForWindow(*window_);
    // The timer goes before the completion runs, so the condition is not asked again while the
    // completion works.
    poll_.reset();
    spinner_->stopAnimation();
    // shouldContinue_ is settled by now, and the window is not ordered out until the completion
    // returns.
    if (completion)
        completion(*this);
    window_->orderOut();
}

void VXLimboDialog::backButtonAction()
{
    shouldContinue_ = false;
    // Stopping the timer keeps a later pass from finding the condition true and turning this
    // answer into a continue.
    if (poll_)
        poll_->invalidate();
    pf::ui::Application::shared()->stopModal();
}
