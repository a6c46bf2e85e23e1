/*
 * Edits a copy of the formula's code as text and swaps in a new formula only when that text passes
 * the syntax check. Showing the popover reloads the text from the formula and clears the outcome
 * of the last use. Typing then updates the text, and Return, Enter or the OK button all lead to
 * the same confirming step. The text and the error are kept apart from the controls, so confirming
 * also works before the view is made.
 */
#include "palettes/tables/VXTableFormulaEditPopover.h"

#include "attributes/interface/VXLocalization.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/popovers/VXPopoverWindow.h"
#include "controls/views/VXLabelView.h"

#include "pf/ui/Application.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Window.h"

namespace {

constexpr double tfpMargin = 8;
constexpr double tfpFieldHeight = 22;
constexpr double tfpLabelHeight = 16;
constexpr double tfpButtonHeight = 24;

} // namespace

void VXTableFormulaEditPopover::setCodeText(const QString& code)
{
    codeText_ = code;
}

void VXTableFormulaEditPopover::setCode()
{
    // An empty field is no code (a formula made without any reads "0").
    if (codeText_.trimmed().isEmpty() || !VXTableFormula::checkTableFormulaCodeSyntax(codeText_)) {
        // A refusal leaves the formula, the typed text and the confirmed flag as they are, so the
        // user can correct the code and try again.
        errorText_ = VXLocalizedString("Syntax Error");
        if (errorLabel_)
            errorLabel_->setText(errorText_);
        return;
    }
    tableFormula_ = VXTableFormula::tableFormulatWithCode(codeText_);
    // Both results are set before the popover is dismissed, so a completion run by the dismissal
    // finds them ready.
    confirmed_ = true;
    dismiss();
}

bool VXTableFormulaEditPopover::handleKey(const pf::ui::KeyEvent& event)
{
    if (event.key == pf::ui::Key::Return || event.key == pf::ui::Key::Enter) {
        setCode();
        // The key counts as handled even when the code was refused, so it is not passed on to the
        // window's earlier handler.
        return true;
    }
    return false;
}

void VXTableFormulaEditPopover::adjust()
{
    // Text set before the popover is shown is replaced here. Without a formula the field starts
    // empty, which confirming refuses.
    codeText_ = tableFormula_ ? tableFormula_->code() : QString();
    errorText_.clear();
    confirmed_ = false;
    if (codeField_)
        codeField_->setStringValue(codeText_);
    if (errorLabel_)
        errorLabel_->setText(errorText_);
}

std::unique_ptr<pf::ui::View> VXTableFormulaEditPopover::popoverContentView()
{
    auto content = std::make_unique<pf::ui::View>(pf::makeRect(0, 0, Width, Height));
    const double width = Width - 2 * tfpMargin;
    double top = Height - tfpMargin;
    // Stacks rows downward from the top edge, 4 points apart, so the calls must follow the visual
    // order. With a height of 110 the rows start at y 86, 60 and 40, clear of the button, which
    // spans 8 to 32.
    auto place = [&](double height) {
        top -= height;
        const pf::Rect rect = pf::makeRect(tfpMargin, top, width, height);
        top -= 4;
        return rect;
    };
    content->addSubview(std::make_unique<VXLabelView>(place(tfpLabelHeight), VXLocalizedString("Formula"), 11, true));
    codeField_ = static_cast<pf::ui::TextField*>(
        content->addSubview(std::make_unique<pf::ui::TextField>(place(tfpFieldHeight), codeText_)));
    errorLabel_ = static_cast<VXLabelView*>(
        content->addSubview(std::make_unique<VXLabelView>(place(tfpLabelHeight), errorText_, 11, false)));
    pf::ui::TextField* field = codeField_;
    field->textDidChange = [this, field] { setCodeText(field->stringValue()); };
    content->addSubview(VXMakePanelButton(pf::makeRect(Width - tfpMargin - 80, tfpMargin, 80, tfpButtonHeight),
                                          VXLocalizedString("OK"), true, [this] { setCode(); }));
    return content;
}

void VXTableFormulaEditPopover::willShowPopover()
{
    adjust();
}

void VXTableFormulaEditPopover::didShowPopover()
{
    if (codeField_)
        codeField_->selectText();
    VXPopoverWindow* window = popover() ? popover()->popoverWindow() : nullptr;
    if (!window)
        return;
    // The window's own key handler is kept and asked second, so keys not taken here, such as
    // Escape, still reach it.
    auto closing = window->window().keyEquivalent;
    window->window().keyEquivalent = [this, closing](const pf::ui::KeyEvent& event) {
        return handleKey(event) || (closing && closing(event));
    };
}
