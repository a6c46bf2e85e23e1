#pragma once
// The colour table: a grid of colour boxes, one per colour the pickers offer,
// of which a click picks one. Also draws a single box for menus and buttons.

#include "model/attributes/colors/VXColor.h"

#include "pf/ui/View.h"

#include <functional>
#include <vector>

class VXColorTableView : public pf::ui::View {
public:
    static constexpr double BoxSide = 18;
    static constexpr double BoxGap = 4;
    static constexpr int Columns = 8;

    explicit VXColorTableView(pf::Point origin);

    // The colours of the table, in order: grays from black to white, then hues.
    static const std::vector<pf::Ref<VXColor>>& tableColors();
    // The colour (the shared null object for "any") in the rectangle:
    // a missing colour draws the none box when nil means none, else nothing.
    static void drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
        pf::GraphicsContext* context, const pf::Object* color, const pf::Rect& rect, bool highlighted, bool selected,
        bool dropIndicator, bool darkMode, bool flipped, bool nilMeansNone);

    void setSelectedColor(const VXColor* color);
    // What a click on a box does.
    void setColorPickedBlock(std::function<void(VXColor*)> block) { pickedBlock_ = std::move(block); }
    // The box of the colour at that index, in the view's coordinates.
    pf::Rect boxRectAtIndex(size_t index) const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    pf::Ref<VXColor> selected_;
    std::function<void(VXColor*)> pickedBlock_;
};
