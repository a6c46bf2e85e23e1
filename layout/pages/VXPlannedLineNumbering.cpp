// Line numbering in the pass after a flow: each page tells the numbering
// state that it begins, each band that begins a section sets the section's
// rules, and each column of a section that numbers its lines hands its main
// lines over from the top.

#include "document/flow/VXLineNumberingState.h"
#include "layout/pages/VXPlannedColumn.h"
#include "layout/pages/VXPlannedFlachta.h"
#include "layout/pages/VXPlannedPageImp.h"
#include "strikes/lines/VXLineStrike.h"

namespace {

// A column's main lines as the numbering state reads them.
class PlannedColumnNumberedLines : public VXNumberedColumnLines {
public:
    explicit PlannedColumnNumberedLines(const pf::Array* lines) : lines_(lines) {}
    uint64_t numberedLineCount() const override { return lines_->count(); }
    uint32_t numberedLineFlagsAtIndex(uint64_t index) const override { return line(index)->layoutLineFlags(); }
    uint64_t numberedLineLogicalLengthAtIndex(uint64_t index) const override { return line(index)->logicalLength(); }
    bool setNumberOfLineAtIndex(uint64_t index, uint64_t number) override
    {
        static_assert(VXLineNumberingNoNumber == VXLineStrikeNoLineNumber);
        return line(index)->setLineNumber(number);
    }

private:
    VXLineStrike* line(uint64_t index) const { return static_cast<VXLineStrike*>(lines_->objectAtIndex(index)); }
    const pf::Array* lines_;
};

} // namespace

bool VXPlannedColumn::resolveLineNumbers(VXLineNumberingState* lineNumberingState)
{
    if (!lineNumberingState || !mainFrameLines_ || mainFrameLines_->count() == 0)
        return false;
    PlannedColumnNumberedLines lines(mainFrameLines_.get());
    return lineNumberingState->processColumn(lines);
}

void VXPlannedFlachta::resolveLineNumbersWithState(VXLineNumberingState* lineNumberingState)
{
    VXLineNumberingAttributes* attributes = sectionAttributes_ ? sectionAttributes_->lineNumberingAttributes() : nullptr;
    if (!lineNumberingState || !attributes)
        return;
    if (isFirstOfSection_)
        lineNumberingState->startSectionStartAt(attributes, sectionAttributes_->lineNumberingStartAt());
    for (uint64_t i = 0; i < columnCount(); ++i)
        if (columnAtIndex(i)->resolveLineNumbers(lineNumberingState))
            containsNumberingChanges_ = true;
}

void VXPlannedPageImp::resolveLineNumbersWithState(VXLineNumberingState* lineNumberingState)
{
    if (!lineNumberingState)
        return;
    lineNumberingState->didCrossPage();
    for (uint64_t i = 0; i < flachtaCount(); ++i)
        flachtaAtIndex(i)->resolveLineNumbersWithState(lineNumberingState);
}
