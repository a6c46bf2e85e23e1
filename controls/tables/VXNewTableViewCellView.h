#pragma once
// A row of the new table view: it holds the content view its data source
// built, indents it, and draws the row's background, hover, selection and
// separator. A row of type 1 is an editor box: a framed box whose content
// sits above a 12-point collapse strip. While the table animates its rows'
// sizes, a row can show a picture of its content instead of the content
// itself, so that the content does not lay itself out at every step.
//
// Not flipped: y grows upwards from the row's bottom edge.

#include "controls/buttons/VXBlockBasedButton.h"

#include "attributes/colors/VXFColor.h"
#include "pf/ui/View.h"

#include <functional>
#include <memory>
#include <optional>

class VXNewTableView;

class VXNewTableViewCellView : public pf::ui::View {
public:
    static constexpr double CollapseStripHeight = 12;
    using CollapseBlock = std::function<void(VXNewTableViewCellView&, VXBlockBasedButton&)>;

    explicit VXNewTableViewCellView(const pf::Rect& frame);
    ~VXNewTableViewCellView() override;
    static std::unique_ptr<VXNewTableViewCellView> viewWithContentView(std::unique_ptr<pf::ui::View> contentView);
    static double cellHeightForContentHeight(double contentHeight, int type);

    pf::ui::View* contentView() const { return content_; }
    void setContentView(std::unique_ptr<pf::ui::View> contentView);
    // The content leaves the row alive (to move into another row); none
    // when the row has none.
    std::unique_ptr<pf::ui::View> takeContentView();

    int type() const { return type_; }
    void setType(int type);
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    bool mouseOver() const { return mouseOver_; }
    void setMouseOver(bool over);
    bool isAlternateRow() const { return alternateRow_; }
    void setIsAlternateRow(bool alternate);
    bool isRTL() const { return rtl_; }
    void setIsRTL(bool rtl);
    double indent() const { return indent_; }
    void setIndent(double indent);
    double separatorWidth() const { return separatorWidth_; }
    void setSeparatorWidth(double width);
    std::optional<VXFColor> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<VXFColor> color);
    double minContentWidth() const { return minContentWidth_; }
    void setMinContentWidth(double width) { minContentWidth_ = width; }
    bool mouseOverEnabled() const { return mouseOverEnabled_; }
    void setMouseOverEnabled(bool enabled);
    bool useTarsinSelectionColor() const { return useTarsinSelectionColor_; }
    void setUseTarsinSelectionColor(bool use) { useTarsinSelectionColor_ = use; }
    const CollapseBlock& collapseBlock() const { return collapseBlock_; }
    void setCollapseBlock(CollapseBlock block) { collapseBlock_ = std::move(block); }
    VXBlockBasedButton* collapseButton() const { return collapseButton_; }

    pf::Rect frameForContentView() const;
    pf::Rect frameForCollapseButton() const;
    pf::Rect selectionRect() const;
    // Whether the keys go to the row's table (or a view inside it) in the
    // main window: the selection then shows in its strong colour.
    bool isFocused() const;
    // The row as it draws itself, for the picture a drag carries.
    std::unique_ptr<pf::GraphicsContext> imageForDragging() const { return drawIntoImage(); }
    std::unique_ptr<pf::GraphicsContext> cachedDisplayForContent() const;
    bool sizeTransitionMode() const { return cachedContent_ != nullptr; }
    void setSizeTransitionMode(bool on);
    VXNewTableView* enclosingNewTableView() const;

    void collapseButtonAction(VXBlockBasedButton& sender);

    void frameDidChange() override { adjustContent(); }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    // Presses on the row (outside the controls of its content) are the
    // table's.
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseDragged(const pf::ui::MouseEvent& event) override;
    void mouseUp(const pf::ui::MouseEvent& event) override;
    void rightMouseDown(const pf::ui::MouseEvent& event) override;
    void mouseEntered(const pf::ui::MouseEvent&) override { setMouseOver(true); }
    void mouseExited(const pf::ui::MouseEvent&) override { setMouseOver(false); }
    void windowDidChangeMainStatus() override { recursivelySetNeedsDisplay(); }

private:
    void adjustContent();
    void adjustForType();
    // The event in the table's coordinates, or none outside a table.
    std::optional<pf::ui::MouseEvent> eventForTable(const pf::ui::MouseEvent& event, VXNewTableView*& table) const;
    void recursivelySetNeedsDisplay();
    void drawCellBackground(pf::GraphicsContext& context, bool dark);
    void drawCellSelection(pf::GraphicsContext& context, bool dark);
    void drawCellSeparator(pf::GraphicsContext& context);

    pf::ui::View* content_ = nullptr;
    // The content, out of the row while its picture stands in for it.
    std::unique_ptr<pf::ui::View> detachedContent_;
    std::unique_ptr<pf::GraphicsContext> cachedContent_;
    pf::Size cachedContentSize_;
    VXBlockBasedButton* collapseButton_ = nullptr;
    bool mouseOver_ = false;
    bool selected_ = false;
    bool alternateRow_ = false;
    bool rtl_ = false;
    bool mouseOverEnabled_ = false;
    bool useTarsinSelectionColor_ = false;
    int type_ = 0;
    double indent_ = 0;
    double separatorWidth_ = 0;
    std::optional<VXFColor> separatorColor_;
    double minContentWidth_ = 0;
    CollapseBlock collapseBlock_;
};

// The row a view lies in (the view itself when it is one), or none.
VXNewTableViewCellView* enclosingTableViewCellView(pf::ui::View* view);
// Marks the view and all its subviews for drawing.
void recursivelySetNeedsDisplay(pf::ui::View* view);
