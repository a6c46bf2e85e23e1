/*
 * Draws a fixed list of colours as a grid of boxes and reports the one that is pressed. A colour's
 * index in tableColors decides its place, and boxRectAtIndex serves both drawing and hit testing,
 * so the two cannot drift apart. The box drawing is static and takes all it needs as arguments, so
 * menus can use it without a view.
 */
#include "ui/controls/pickers/VXColorTableView.h"

#include "ui/controls/colors/VXInterfaceColors.h"

#include "model/attributes/colors/VXFColorGraphics.h"
#include "pf/Null.h"
#include "pf/ui/Appearance.h"

#include <cmath>

namespace {

// Two rows of 8 hold exactly the 16 colours of tableColors (6 grays, 10 hues). A seventeenth would
// land at y -18, below the view, unless this grows too.
constexpr int TableRows = 2;

pf::Size tableSize()
{
    using T = VXColorTableView;
    // Gaps surround the boxes on all sides, hence one more gap than boxes: 8 * 18 + 9 * 4 = 180
    // wide and 2 * 18 + 3 * 4 = 48 high.
    return {T::Columns * T::BoxSide + (T::Columns + 1) * T::BoxGap, TableRows * T::BoxSide + (TableRows + 1) * T::BoxGap};
}

void strokeFrame(pf::GraphicsContext* context, const pf::Rect& rect, VXFColor color, double width)
{
    VXFColorSetStrokeIn(context, color);
    context->setLineWidth(width);
    context->beginPath();
    // A stroke straddles its path, so insetting by half the width keeps the whole line inside the
    // rectangle.
    context->addRect(pf::insetRect(rect, width / 2, width / 2));
    context->strokePath();
}

// White with a red diagonal from the bottom left corner to the top right
// (as seen: a flipped context draws it the other way round in its terms).
void drawNoneBox(pf::GraphicsContext* context, const pf::Rect& rect, bool flipped)
{
    context->setFillColor(1, 1, 1, 1);
    context->fillRect(rect);
    context->setStrokeColor(0.85, 0, 0, 1);
    context->setLineWidth(1.5);
    context->beginPath();
    const pf::Rect r = pf::insetRect(rect, 1, 1);
    context->moveTo({pf::minX(r), flipped ? pf::maxY(r) : pf::minY(r)});
    context->lineTo({pf::maxX(r), flipped ? pf::minY(r) : pf::maxY(r)});
    context->strokePath();
}

// The "any" value of a mixed selection: a box of four gray quarters.
void drawAnyBox(pf::GraphicsContext* context, const pf::Rect& rect)
{
    const double w = rect.size.width / 2, h = rect.size.height / 2;
    for (int i = 0; i < 4; ++i) {
        // Quarters 0 and 3 lie on one diagonal and 1 and 2 on the other, which gives the checkered
        // look.
        const double level = (i == 0 || i == 3) ? 0.55 : 0.85;
        context->setFillColor(level, level, level, 1);
        context->fillRect(pf::makeRect(rect.origin.x + (i % 2) * w, rect.origin.y + (i / 2) * h, w, h));
    }
}

} // namespace

VXColorTableView::VXColorTableView(pf::Point origin) : View(pf::Rect{origin, tableSize()}) {}

const std::vector<pf::Ref<VXColor>>& VXColorTableView::tableColors()
{
    // Made on the first call and kept for the life of the program, so references to the list and
    // pointers to its colours stay valid.
    static const std::vector<pf::Ref<VXColor>> colors = [] {
        std::vector<pf::Ref<VXColor>> made;
        for (double gray : {0.0, 0.25, 0.5, 0.75, 0.9, 1.0})
            made.push_back(VXColor::colorWithWhite(gray));
        const int hues[][3] = {{204, 0, 0},   {230, 120, 0}, {240, 200, 0},  {0, 150, 50}, {0, 150, 160},
                               {0, 90, 200},  {100, 50, 170}, {200, 0, 130}, {120, 70, 30}, {250, 170, 190}};
        for (const auto& rgb : hues)
            made.push_back(VXColor::colorWithRedGreenBlueAlpha(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, 1));
        return made;
    }();
    return colors;
}

void VXColorTableView::drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
    pf::GraphicsContext* context, const pf::Object* color, const pf::Rect& rect, bool highlighted, bool selected,
    bool dropIndicator, bool darkMode, bool flipped, bool nilMeansNone)
{
    if (!color && !nilMeansNone)
        return;
    context->saveGState();
    // Null and the shared null object are different values here: no colour and any colour. An
    // object of some other class gets the frame alone.
    if (!color)
        drawNoneBox(context, rect, flipped);
    else if (color == pf::Null::null())
        drawAnyBox(context, rect);
    else if (const auto* value = dynamic_cast<const VXColor*>(color)) {
        // The colour as the document will have it, in either appearance:
        // it is what the user picks.
        VXFColorSetFillIn(context, value->fColor());
        context->fillRect(rect);
    }
    const double level = darkMode ? (highlighted ? 0.85 : 0.55) : (highlighted ? 0.2 : 0.5);
    strokeFrame(context, rect, VXFColorMakeGray(level, 1), 1);
    // The ring covers 1 to 3 points outside the box, so it fits the gap of 4 without touching the
    // next box or the view's edge.
    if (selected || dropIndicator)
        strokeFrame(context, pf::insetRect(rect, -3, -3), VXFColor_AccentColor(false), 2);
    context->restoreGState();
}

void VXColorTableView::setSelectedColor(const VXColor* color)
{
    // The cast is only for the reference type; the view compares the colour and never changes it.
    // Null clears the mark.
    selected_ = const_cast<VXColor*>(color);
    setNeedsDisplay();
}

pf::Rect VXColorTableView::boxRectAtIndex(size_t index) const
{
    // Rows from the top; a right-to-left interface fills each row from the right.
    const size_t column = index % Columns, row = index / Columns;
    // Index 9 is column 1, row 1: x is 4 + 22 = 26 and y is 48 - 44 = 4. From right to left it is
    // placed in column 6, at x 136.
    const size_t placed = pf::ui::Appearance::interfaceIsRTL() ? Columns - 1 - column : column;
    const double x = BoxGap + placed * (BoxSide + BoxGap);
    const double y = bounds().size.height - (row + 1) * (BoxSide + BoxGap);
    return pf::makeRect(x, y, BoxSide, BoxSide);
}

void VXColorTableView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const auto& colors = tableColors();
    for (size_t i = 0; i < colors.size(); ++i) {
        // Compared by value; a colour outside the table leaves every box unmarked.
        const bool selected = selected_ && selected_->isEqualToColor(colors[i].get());
        drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
            &context, colors[i].get(), boxRectAtIndex(i), false, selected, false, dark, false, true);
    }
}

void VXColorTableView::mouseDown(const pf::ui::MouseEvent& event)
{
    const auto& colors = tableColors();
    for (size_t i = 0; i < colors.size(); ++i) {
        if (pf::rectContainsPoint(boxRectAtIndex(i), event.location)) {
            // The mark is set before the block runs, so a block that sets another selection has
            // the last word. A press in a gap changes nothing.
            setSelectedColor(colors[i].get());
            if (pickedBlock_)
                pickedBlock_(colors[i].get());
            return;
        }
    }
}
