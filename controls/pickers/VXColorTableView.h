#pragma once
// The colour table: a grid of colour boxes, the slots for any colour and for
// no colour each on a row of their own above the palette, and one empty box
// after the last colour. A click picks a box, a box held still is dragged out
// as a colour, a colour dropped on a box replaces it (on the empty box, adds
// it), and the context menu inserts or deletes palette entries. The view
// keeps no colours: its delegate answers for every box. Also draws a single
// box for menus and buttons.

#include "attributes/colors/VXColor.h"

#include "pf/ui/Menu.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/View.h"

#include <cstdint>
#include <memory>

class VXColorTableView;

// What the table asks of its owner. Colours are a VXColor, the shared null
// object for any colour, or none for no colour.
class VXColorTableViewDelegate {
public:
    virtual ~VXColorTableViewDelegate() = default;
    // Boxes, the any and none slots included.
    virtual size_t colorCountForColorTable(VXColorTableView* table) = 0;
    virtual pf::Object* colorForColorIndexForColorTable(size_t index, VXColorTableView* table) = 0;
    virtual void selectColorAtIndexForColorTable(size_t index, VXColorTableView* table) = 0;
    virtual bool allowsAnyValueForColorTable(VXColorTableView* table) = 0;
    virtual bool allowsNoneValueForColorTable(VXColorTableView* table) = 0;
    // -1 for none.
    virtual int64_t selectedColorIndexForColorTable(VXColorTableView* table) = 0;
    // A colour replaces the entry (or is appended at the count); none with
    // insert inserts the owner's current colour; none without deletes.
    virtual bool setColorForColorIndexInsertForColorTable(VXColor* color, size_t index, bool insert,
                                                          VXColorTableView* table) = 0;
};

class VXColorTableView : public pf::ui::View {
public:
    static constexpr double BoxWidth = 40;
    static constexpr double BoxHeight = 20;
    static constexpr double ColumnStep = BoxWidth + 1;
    static constexpr double RowStep = BoxHeight + 1;
    static constexpr double TopPadding = 3;
    static constexpr double BottomPadding = 2;
    static constexpr double LeadingNominalPadding = 3;
    static constexpr double TrailingNominalPadding = 2;
    // How long a box is held still before it is dragged out.
    static constexpr double DragHoldSeconds = 0.75;

    explicit VXColorTableView(const pf::Rect& frame);
    ~VXColorTableView() override;

    bool isFlipped() const override { return true; }
    VXColorTableViewDelegate* delegate() const { return delegate_; }
    // Not retained: the owner clears it before it goes.
    void setDelegate(VXColorTableViewDelegate* delegate) { delegate_ = delegate; }

    // Reads the delegate again and lays the grid out for the width of the
    // enclosing scroll view (the view's own width outside one).
    void reloadData();
    void adjustSize();

    size_t colorCount() const { return colorCount_; }
    size_t columnCount() const { return columnCount_; }
    size_t rowCount() const { return rowCount_; }
    // The any and none slots, each a row of its own.
    size_t singleColumnRowCount() const { return (allowsAnyValue_ ? 1 : 0) + (allowsNoneValue_ ? 1 : 0); }
    int64_t highlightedColorIndex() const { return highlightedColorIndex_; }
    int64_t dropHighlightColorIndex() const { return dropHighlightColorIndex_; }
    void setHighlightedColorIndex(int64_t index);
    void setDropHighlightColorIndex(int64_t index);

    // The grid is laid out the same way in either direction.
    pf::Rect colorBoxRectForColorIndex(size_t index, bool rtl = false) const;
    pf::Rect colorBoxRectForRow(size_t row, size_t column, bool rtl = false) const;
    double leadingEffectivePadding() const;
    // The box index under the point, -1 for none; may lie past the count
    // on the last row.
    int64_t hitTestLocalPoint(pf::Point point) const;

    static void drawColorBoxForColorColorBoxRectHighlightedSelectedDropIndicatorDarkModeFlippedNilMeansNone(
        pf::GraphicsContext* context, const pf::Object* color, const pf::Rect& rect, bool highlighted, bool selected,
        bool dropIndicator, bool darkMode, bool flipped, bool nilMeansNone);
    static void drawColorBoxSelectionForColorBoxRectDarkMode(pf::GraphicsContext* context, const pf::Rect& rect,
                                                             bool darkMode);

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void rightMouseDown(const pf::ui::MouseEvent& event) override;
    // None on the any and none slots and where no box is.
    std::unique_ptr<pf::ui::Menu> menuForEvent(const pf::ui::MouseEvent& event);
    void insertColorHereAction(pf::ui::MenuItem& item);
    void deleteColorAction(pf::ui::MenuItem& item);

    // What a drag of the box carries: its colour under the colour type and
    // as text; none for the any and none slots.
    std::unique_ptr<pf::ui::MemoryPasteboard> pasteboardForColorAtIndex(size_t index);
    // Drags the box's colour out with the box's image, held at the offset.
    void dragColorAtIndex(size_t index, pf::Point offsetInBox);
    pf::ui::DragOperation draggingSourceOperationMask() const { return pf::ui::DragOperation::Copy; }
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    pf::ui::DragOperation draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    void draggingExited() override;
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;

private:
    pf::ui::DragOperation dropOperation() const;
    double scrollContentWidth() const;
    double scrollContentHeight() const;

    bool allowsAnyValue_ = false;
    bool allowsNoneValue_ = false;
    bool dropContainsGoodStuff_ = false;
    VXColorTableViewDelegate* delegate_ = nullptr;
    size_t colorCount_ = 0;
    size_t columnCount_ = 1;
    size_t rowCount_ = 1;
    int64_t highlightedColorIndex_ = -1;
    int64_t dropHighlightColorIndex_ = -1;
};
