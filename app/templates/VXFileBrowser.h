#pragma once
// The template grid: one cell of 196 × 232 points per item, as many to a row
// as the width holds, the first column at the leading edge (the right in a
// right-to-left interface). Selects by click and arrow keys, tells its data
// source of the selection, of double clicks and asks it for a cell's menu.

#include "pf/ui/View.h"

#include <cstdint>
#include <memory>

namespace pf::ui {
class Menu;
}
class VXFileBrowser;
class VXFileBrowserItem;

class VXFileBrowserDataSource {
public:
    virtual ~VXFileBrowserDataSource() = default;
    virtual uint64_t numberOfItemsInFileBrowser(VXFileBrowser& browser) = 0;
    virtual std::unique_ptr<VXFileBrowserItem> fileBrowserItemAtIndex(VXFileBrowser& browser, uint64_t index) = 0;
    virtual void selectedItemChangedInFileBrowser(VXFileBrowser& browser) = 0;
    virtual void doubleClickedItem(VXFileBrowser& browser) = 0;
    // None: the grid gives no menu.
    virtual std::unique_ptr<pf::ui::Menu> menuForItemAtIndex(VXFileBrowser&, uint64_t) { return nullptr; }
};

class VXFileBrowser : public pf::ui::View {
public:
    static constexpr double kItemWidth = 196;
    static constexpr double kItemHeight = 232;
    static constexpr double kLeadingMargin = 10;
    static constexpr uint64_t kNotFound = UINT64_MAX;

    explicit VXFileBrowser(const pf::Rect& frame);

    void setDataSource(VXFileBrowserDataSource* dataSource) { dataSource_ = dataSource; }
    VXFileBrowserDataSource* dataSource() const { return dataSource_; }
    void setIsRTL(bool rtl) { isRTL_ = rtl; }
    bool isRTL() const { return isRTL_; }

    // Asks for the count again, clears the selection and resizes.
    void reloadData();
    uint64_t numberOfItems() const { return numberOfItems_; }

    static uint64_t numOfItemsPerRowForWidth(double width);
    uint64_t itemsPerRow() const { return numOfItemsPerRowForWidth(bounds().size.width); }
    pf::Rect itemRectForItemIndex(uint64_t index) const;
    uint64_t hitTestItemAtPoint(pf::Point point) const;

    int64_t selectedItemIndex() const { return selectedItem_; }
    // Ignored for an index past the items.
    void setSelectedItemIndex(int64_t index);
    void selectItemWithIndexScroll(int64_t index, bool scroll);
    void selectItemWithIndex(int64_t index) { selectItemWithIndexScroll(index, true); }
    void scrollToShowSelection();

    void moveRight() { adjustSelectionRowColumn(0, +1); }
    void moveLeft() { adjustSelectionRowColumn(0, -1); }
    void moveUp() { adjustSelectionRowColumn(-1, 0); }
    void moveDown() { adjustSelectionRowColumn(+1, 0); }
    // A step of a row (-1, 0, +1) and a column; beeps where it leaves the grid.
    void adjustSelectionRowColumn(int rowStep, int columnStep);

    // The width and height the grid takes in its scroll view.
    void adjustSize();

    std::unique_ptr<pf::ui::Menu> menuForEvent(const pf::ui::MouseEvent& event);

    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    void didBecomeFirstResponder() override;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void rightMouseDown(const pf::ui::MouseEvent& event) override;
    void mouseMoved(const pf::ui::MouseEvent& event) override;
    void keyDown(const pf::ui::KeyEvent& event) override;

private:
    VXFileBrowserDataSource* dataSource_ = nullptr;
    uint64_t numberOfItems_ = 0;
    int64_t selectedItem_ = -1;
    bool isRTL_ = false;
};
