// The table formulas of a table style's sample cells, edited in their
// popover. The sample is a picture of the template laid out, so the popover
// points at the cell that holds the formula; the new formula goes into the
// cell's text as the template stores it, in the working copy, which Save
// gives the style.

#include "window/styles/VXTableStyleEditor.h"

#include "window/styles/VXTableStyleSampleView.h"

#include "attributes/styles/table/VXTableTemplate.h"
#include "palettes/tables/VXTableFormulaEditPopover.h"
#include "structures/tables/VXTableFormula.h"

#include "pf/Array.h"
#include "pf/ui/Application.h"

namespace {

VXTableFormula* firstFormulaOfCell(const VXTableTemplate* shown, VXGridPoint cell)
{
    const pf::Ref<pf::Array> formulas = shown ? collectTableFormulas(shown->cellContentForCellAtGridPoint(cell)) : nullptr;
    return formulas ? pf::as<VXTableFormula>(formulas->firstObject()) : nullptr;
}

} // namespace

void VXTableStyleEditor::editTableFormulaOfSampleCell(VXGridPoint cell)
{
    if (!sample_ || formulaEditorPopover_)
        return;
    const pf::Ref<VXTableFormula> formula(firstFormulaOfCell(sample_->currentTemplate(), cell));
    if (!formula)
        return;
    pf::Ref<VXTableFormulaEditPopover> popover = VXTableFormulaEditPopover::create();
    popover->setTableFormula(formula);
    popover->setCompletionBlock([this, cell, formula, alive = std::weak_ptr<bool>(alive_)](VXPopoverController&) {
        if (alive.expired() || !formulaEditorPopover_)
            return;
        pf::Ref<VXTableFormulaEditPopover> closed = std::move(formulaEditorPopover_);
        // Freed after the current event: its own controls may be running.
        pf::ui::Application::shared()->performLater([closed] {});
        if (closed->confirmed())
            replaceTableFormulaOfSampleCell(cell, formula.get(), closed->tableFormula());
    });
    popover->setFocusRectGetterBlock([this, cell](VXPopoverController&) {
        const std::optional<pf::Rect> box = sample_ ? sample_->rectOfCell(cell) : std::nullopt;
        return box ? *box : pf::ZeroRect;
    });
    formulaEditorPopover_ = popover;
    popover->showInParent(sample_);
}

void VXTableStyleEditor::replaceTableFormulaOfSampleCell(VXGridPoint cell, const VXTableFormula* opened,
                                                         const VXTableFormula* edited)
{
    if (!edited || edited->isEqualToTableFormula(opened))
        return;
    const VXTableFormula* there = firstFormulaOfCell(sample_ ? sample_->currentTemplate() : nullptr, cell);
    if (!there || !there->isEqualToTableFormula(opened))
        return;
    if (!mayChange()) {
        adjustToCurrentStyle();
        return;
    }
    pf::Ref<VXMutableTableTemplate> changed = mutableCurrentTemplate();
    const pf::Ref<pf::AttributedString> text =
        changed ? replacingFirstTableFormula(changed->cellContentForCellAtGridPoint(cell), edited) : nullptr;
    if (!text)
        return;
    changed->setCellContentsAtGridPoint(text.get(), cell);
    replaceCurrentTemplate(changed.get());
}
