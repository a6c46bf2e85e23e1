#pragma once
// The popover that edits the code of one table formula in its cell: a code
// field with the error text under it and an OK button. Return or OK takes
// code of a formula's shape ("Syntax Error" keeps the popover open on any
// other); Escape or a click elsewhere closes it with the formula as it came.
// The caller reads `confirmed` and `tableFormula` in its completion and
// replaces the formula when the code changed.

#include "controls/popovers/VXPopover.h"
#include "structures/tables/VXTableFormula.h"

#include "pf/Object.h"
#include "pf/ui/Events.h"

#include <QString>

#include <memory>

class VXLabelView;
namespace pf::ui {
class TextField;
class View;
}

class VXTableFormulaEditPopover : public pf::Object, public VXPopoverController {
public:
    static constexpr double Width = 280;
    static constexpr double Height = 110;
    static pf::Ref<VXTableFormulaEditPopover> create() { return pf::make<VXTableFormulaEditPopover>(); }

    // In: the edited formula; out, once confirmed: the new one.
    VXTableFormula* tableFormula() const { return tableFormula_.get(); }
    void setTableFormula(pf::Ref<VXTableFormula> formula) { tableFormula_ = std::move(formula); }
    bool confirmed() const { return confirmed_; }

    // The field's code; the confirming action with it.
    const QString& codeText() const { return codeText_; }
    void setCodeText(const QString& code);
    void setCode();
    const QString& errorText() const { return errorText_; }
    bool handleKey(const pf::ui::KeyEvent& event);

    const char* className() const override { return "VXTableFormulaEditPopover"; }

protected:
    std::unique_ptr<pf::ui::View> popoverContentView() override;
    void willShowPopover() override;
    void didShowPopover() override;

private:
    void adjust();

    pf::Ref<VXTableFormula> tableFormula_;
    QString codeText_;
    QString errorText_;
    bool confirmed_ = false;
    pf::ui::TextField* codeField_ = nullptr;
    VXLabelView* errorLabel_ = nullptr;
};
