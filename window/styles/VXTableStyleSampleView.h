#pragma once
// The live sample of the table style editor: one template of the style
// under edit, laid out with the style by the single-frame engine and drawn
// by the renderer as a document's table would be, with a frame round the
// cells of the chosen cell type. A click on a cell chooses its type. It
// draws the style it is given (the editor's working copy) as it is at each
// update; it changes nothing of it.

#include "structures/tables/VXTableCellType.h"

#include "foundation/records/VXGridRecords.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"
#include "pf/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VXEditableTable;
class VXParagraphDirection;
class VXTableStyle;
class VXTableTemplate;

class VXTableStyleSampleView : public pf::ui::View {
public:
    explicit VXTableStyleSampleView(const pf::Rect& frame);
    ~VXTableStyleSampleView() override;

    // Shows the style's first template.
    void setTableStyle(VXTableStyle* style);
    VXTableStyle* tableStyle() const { return style_.get(); }
    // An index past the style's templates chooses nothing and changes nothing.
    void setTemplateIndex(uint64_t index);
    uint64_t templateIndex() const { return templateIndex_; }
    // The template shown; none without a style.
    VXTableTemplate* currentTemplate() const;
    // The direction the sample is laid out in (left to right unless set).
    void setDirection(VXParagraphDirection* direction);
    VXParagraphDirection* direction() const { return direction_; }
    bool isRTL() const;

    // The type framed: the one asked for when the template has cells of it,
    // else all cells.
    void setCurrentCellType(VXTableCellType type);
    VXTableCellType currentCellType() const { return currentCellType_; }

    // Lays the sample out again from the style and draws it.
    void update();
    // A table model of the sample as it stands: its cells' edits go into the
    // style it was given only through its style overrides. None without a
    // template.
    pf::Ref<VXEditableTable> editableTable() const;
    // The width the sample's table is laid out in.
    double layoutWidth() const;

    // Sent with the type of a clicked cell, and then, for the second click
    // of a double click, with the cell.
    std::function<void(VXTableCellType)> cellTypeClicked;
    std::function<void(VXGridPoint)> cellDoubleClicked;

    // ---- for the editor's layout and the tests ----
    // The cell's box in the view; none outside the grid or without a sample.
    std::optional<pf::Rect> rectOfCell(VXGridPoint cell) const;
    std::optional<VXGridPoint> cellAtPoint(pf::Point point) const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    void layOut();
    // The picture's place in the view.
    pf::Rect pictureRect() const;

    pf::Ref<VXTableStyle> style_;
    uint64_t templateIndex_ = 0;
    VXParagraphDirection* direction_;
    VXTableCellType currentCellType_ = VXTableCellTypeTable;
    std::unique_ptr<pf::GraphicsContext> picture_;
    double pictureWidth_ = 0;
    double pictureHeight_ = 0;
    // From the picture's top and its left edge, in picture points.
    std::vector<std::pair<double, double>> rows_;      // top, height
    std::vector<std::pair<double, double>> columns_;   // left, width; leading column first
};
