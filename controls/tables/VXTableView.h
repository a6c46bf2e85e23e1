#pragma once
// The compact single-selection list of the style and markings palettes:
// rows of one fixed height, each from its leading edge an optional
// checkmark column, an indent by outline level, an optional small image and
// one line of text in the 10-point interface font. The data source answers
// everything per row; the view draws all rows itself, selects on click,
// drags one row out and asks for a context menu.
//
// Flipped: row i spans y = i × rowHeight to (i + 1) × rowHeight.

#include "controls/images/VXControlImage.h"

#include "attributes/colors/VXFColor.h"
#include "pf/ui/Menu.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/View.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class VXTableView;

class VXTableViewDataSource {
public:
    virtual ~VXTableViewDataSource() = default;

    virtual uint64_t numberOfRowsForVXTableView(VXTableView& table) = 0;
    virtual QString stringForRowTableView(int64_t row, VXTableView& table) = 0;
    // 1 a checkmark, −1 a dash (mixed), anything else none.
    virtual int cellStateForRowTableView(int64_t row, VXTableView& table) = 0;
    virtual void tableViewDoubleClickInRowIndexEvent(VXTableView& table, int64_t row, const pf::ui::MouseEvent& event) = 0;
    virtual void tableViewWriteToDragPasboardForRowIndex(VXTableView& table, pf::ui::Pasteboard& pasteboard,
                                                         int64_t row) = 0;
    virtual bool tableViewCanDragItems(VXTableView& table) = 0;
    // The new selection (−1 for none).
    virtual void tableViewSelectedRowIndex(VXTableView& table, int64_t row) = 0;
    virtual bool tableViewCanSelectRow(VXTableView& table, int64_t row) = 0;
    virtual bool tableViewRowEnabled(VXTableView& table, int64_t row) = 0;

    // Asked only while the view draws indented.
    virtual uint64_t indentForRowTableView(int64_t, VXTableView&) { return 0; }
    virtual std::optional<VXFColor> tableViewColorForRowDarkMode(VXTableView&, int64_t, bool) { return std::nullopt; }
    // A row drawn in the bold face (a list that marks some rows as weightier).
    virtual bool tableViewRowIsBold(VXTableView&, int64_t) { return false; }
    // A data source that has images for its rows lets the view draw them.
    virtual bool implementsImageForRow() const { return false; }
    virtual std::shared_ptr<const VXControlImage> tableViewImageForRowSelected(VXTableView&, int64_t, bool)
    {
        return nullptr;
    }
    virtual std::unique_ptr<pf::ui::Menu> tableViewMenuForRow(VXTableView&, int64_t) { return nullptr; }
    // A bar 2 points high at the foot of the row's text, as wide as the
    // whole text, in the colour (a list target's marker); none without.
    virtual std::optional<VXFColor> tableViewUnderlineColorForRow(VXTableView&, int64_t) { return std::nullopt; }
    // A 16 × 16 picture at the row's trailing end (a list target's tag);
    // the text stops 2 points before it.
    virtual std::shared_ptr<const VXControlImage> tableViewTrailingImageForRowSelected(VXTableView&, int64_t, bool)
    {
        return nullptr;
    }
};

class VXTableView : public pf::ui::View {
public:
    static constexpr double CheckmarkColumnWidth = 10;
    static constexpr double ImageColumnWidth = 13;
    static constexpr double TextGap = 3;
    static constexpr double FontSize = 10;

    explicit VXTableView(const pf::Rect& frame);

    VXTableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(VXTableViewDataSource* source) { dataSource_ = source; }
    // Once the view is in its scroll view: the list's background there, and
    // its size.
    void awakeFromNib();

    void reloadData();
    void adjustSize();
    int64_t selectedRow() const { return selectedRow_; }
    void setSelectedRow(int64_t row) { setSelectedRowNotify(row, !blocksSelectionChangeWhenReloading_); }
    // False when the row may not be selected.
    bool setSelectedRowNotify(int64_t row, bool notify);
    void scrollToShowSelection();
    pf::Rect itemRectForRowIndex(int64_t row) const;
    // −1 outside the rows.
    int64_t localPointToRowIndex(pf::Point point) const;
    double effectiveIndentUnit();

    uint64_t numberOfRows() const { return numberOfRows_; }
    unsigned rowHeight() const { return rowHeight_; }
    void setRowHeight(unsigned height) { rowHeight_ = height; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool drawsCheckmarks() const { return drawsCheckmarks_; }
    void setDrawsCheckmarks(bool draws) { drawsCheckmarks_ = draws; }
    bool drawsImages() const { return drawsImages_; }
    // Refused (stays off) for a data source without images.
    void setDrawsImages(bool draws);
    bool blocksSelectionChangeWhenReloading() const { return blocksSelectionChangeWhenReloading_; }
    void setBlocksSelectionChangeWhenReloading(bool blocks) { blocksSelectionChangeWhenReloading_ = blocks; }
    bool drawsIndented() const { return drawsIndented_; }
    void setDrawsIndented(bool indented);

    bool isFlipped() const override { return true; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    // Draws one row with its top left at the context's origin (flipped).
    void drawItemInRectIndexSelected(const pf::Rect& rect, int64_t row, bool selected, pf::GraphicsContext& context);
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void rightMouseDown(const pf::ui::MouseEvent& event) override;
    void handleMouseDragWithEvent(const pf::ui::MouseEvent& event);
    std::unique_ptr<pf::ui::Menu> menuForEvent(const pf::ui::MouseEvent& event);

private:
    // Waits for the release or a move of more than 2 points; true for a move.
    bool waitForMouseUpOrMove(pf::Point from);

    VXTableViewDataSource* dataSource_ = nullptr;
    uint64_t numberOfRows_ = 0;
    unsigned rowHeight_ = 13;
    int64_t selectedRow_ = -1;
    bool enabled_ = true;
    bool drawsCheckmarks_ = false;
    bool drawsImages_ = false;
    bool blocksSelectionChangeWhenReloading_ = false;
    double cacheEffectiveIndentUnit_ = 10;
    bool validEffectiveIndentUnit_ = false;
    bool drawsIndented_ = false;
};
