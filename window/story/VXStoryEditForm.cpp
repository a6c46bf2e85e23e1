/*
 * Lays out and draws the stacked rows of a story list's form, and wraps that form in the table
 * cell of an open row. Layout and drawing each walk the rows from the top in the same steps, so a
 * change to one has to be made in the other. A form goes into a cell through holding, together
 * with its controller's callbacks, and comes out through takeForm, which silences them.
 */
#include "window/story/VXStoryEditForm.h"

#include "window/story/VXStoryElementView.h"

#include "attributes/colors/VXColor.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "paragraph/drawing/VXStringDrawing.h"

#include "pf/Number.h"
#include "pf/ui/Appearance.h"

#include <algorithm>

pf::Ref<pf::Dictionary> VXStoryEditForm::captionAttributes()
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXCharacterFont::systemFont()), kCharacterMainFontKey);
    attributes->setObjectForKey(pf::Number::withDouble(11), kCharacterMainSizeKey);
    attributes->setObjectForKey(
        pf::Ref<pf::Object>(pf::ui::Appearance::isDark() ? VXColor::whiteColor() : VXColor::colorWithWhite(0.35)),
        kCharacterColorKey);
    return attributes;
}

pf::Rect VXStoryEditForm::mirrored(pf::Rect r) const
{
    // Flips about the view's width: at 200 wide, a rectangle at x 6 with width 100 moves to 200 -
    // 106 = 94.
    if (rtl)
        r.origin.x = bounds().size.width - pf::maxX(r);
    return r;
}

void VXStoryEditForm::frameDidChange()
{
    const double width = bounds().size.width - 2 * kMargin;
    double top = bounds().size.height - kMargin;
    for (Row& row : rows) {
        // The y axis grows upward. In a form 100 high, top starts at 94 and a row of height 22
        // puts its field at 94 - 15 - 22 = 57, leaving 79 to 94 for the caption.
        top -= kCaptionHeight + row.height;
        if (row.field) {
            const double fieldWidth = row.trailing ? width - kIndicatorWidth - 4 : width;
            row.field->setFrame(mirrored(pf::makeRect(kMargin, top, std::max(10.0, fieldWidth), row.height)));
            if (row.trailing)
                row.trailing->setFrame(mirrored(pf::makeRect(kMargin + width - kIndicatorWidth, top, kIndicatorWidth, row.height)));
        }
        top -= kRowGap;
    }
}

void VXStoryEditForm::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const auto attributes = captionAttributes();
    double top = bounds().size.height - kMargin;
    const double width = bounds().size.width - 2 * kMargin;
    for (const Row& row : rows) {
        top -= kCaptionHeight;
        drawAsTarsinStringInRectContextAttributes(row.caption, mirrored(pf::makeRect(kMargin, top, width, kCaptionHeight)),
                                                  &context, attributes.get());
        top -= row.height;
        if (!row.text.isEmpty())
            drawAsTarsinStringInRectContextAttributes(row.text, mirrored(pf::makeRect(kMargin, top, width, row.height)),
                                                      &context, attributes.get());
        top -= kRowGap;
    }
}

VXStoryEditCellView::VXStoryEditCellView(double height) : VXNewTableViewCellView(pf::makeRect(0, 0, 200, height)) {}

VXStoryEditCellView::~VXStoryEditCellView()
{
    if (willClose)
        willClose(this);
}

void VXStoryEditCellView::frameDidChange()
{
    VXNewTableViewCellView::frameDidChange();
    if (!refocuses_ || !window() || !didMoveIntoWindow)
        return;
    // Cleared before the call, so that a frame change the callback brings about does not run it
    // again.
    refocuses_ = false;
    didMoveIntoWindow();
}

std::unique_ptr<VXStoryEditCellView> VXStoryEditCellView::holding(std::unique_ptr<VXStoryElementView> form,
                                                                  double height, bool rtl, bool refocuses, Calls calls)
{
    auto cell = std::make_unique<VXStoryEditCellView>(height);
    cell->willClose = std::move(calls.willClose);
    cell->didMoveIntoWindow = std::move(calls.didMoveIntoWindow);
    cell->setType(1);
    cell->setIsRTL(rtl);
    cell->setRefocuses(refocuses);
    cell->setCollapseBlock(
        [collapse = std::move(calls.collapse)](VXNewTableViewCellView&, VXBlockBasedButton&) { collapse(); });
    if (auto* fields = dynamic_cast<VXStoryEditForm*>(form->contentView())) {
        // Setting rtl lays nothing out by itself, hence the explicit call after it.
        fields->rtl = rtl;
        fields->frameDidChange();
    }
    cell->setContentView(std::move(form));
    return cell;
}

std::unique_ptr<VXStoryElementView> VXStoryEditCellView::takeForm(VXNewTableViewCellView& cell)
{
    std::unique_ptr<pf::ui::View> content = cell.takeContentView();
    // Without this the cell's destructor would call willClose for a form that has already moved
    // on. The cell has to be one made by holding, as neither cast here is checked.
    static_cast<VXStoryEditCellView&>(cell).forgetController();
    return std::unique_ptr<VXStoryElementView>(static_cast<VXStoryElementView*>(content.release()));
}
