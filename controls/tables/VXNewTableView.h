#pragma once
// The list and outline view of the side panes, sheets and panels: one
// column of rows of varying height, each a cell view its data source
// supplies, indented by an outline level. Views exist only for the rows
// within half a visible height of the visible part; scrolling reuses them.
// Rows that appear, vanish or change size move there in a short animation.
// Selection is single or multiple, by mouse and keys; the table drags its
// rows out and takes drops with an indicator, opening collapsed items on
// which a drag rests.
//
// The table is flipped: row 0 at the top, y growing downwards. It sits as
// the document view of a scroll view (call viewDidMoveToSuperview once it
// is there) or directly in another view.

#include "text/commands/VXCommand.h"
#include "controls/tables/VXNewTableViewCellView.h"

#include "pf/ui/Menu.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Timer.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace pf::ui {
class ScrollView;
}
class VXNewTableView;
class VXNewTableViewDragIndicatorView;
class VXViewFrameAnimation;

using VXIndexSet = std::set<uint64_t>;

// Where a drop would go: above (1), on (2) or below (3) a row, at an outline
// level; the row count as row means after the last row.
struct VXNewTableViewDropPosition {
    uint64_t row = 0;
    int32_t relativePosition = 0;
    uint64_t indentLevel = 0;
    bool operator==(const VXNewTableViewDropPosition&) const = default;
};
// The refused drop: data sources answer it from validation.
inline constexpr VXNewTableViewDropPosition VXNewTableViewDropPositionNone{};

struct VXNewTableViewLayoutData {
    uint64_t rowIndex = 0;
    pf::Rect frame;
    VXNewTableViewCellView* view = nullptr;
    QString description() const;
};

class VXNewTableViewDataSource {
public:
    virtual ~VXNewTableViewDataSource() = default;

    virtual uint64_t rowCountInTableView(VXNewTableView& table) = 0;
    // Without the separator.
    virtual double rowHeightForRowIndexFittingWidthTableView(uint64_t row, double width, VXNewTableView& table) = 0;
    virtual std::unique_ptr<VXNewTableViewCellView> cellViewForRowIndexTableView(uint64_t row,
                                                                                 VXNewTableView& table) = 0;
    virtual uint64_t indentLevelForRowTableView(uint64_t row, VXNewTableView& table) = 0;

    // The rows to select instead of the ones proposed.
    virtual VXIndexSet filterNewSelectionForTableView(const VXIndexSet& proposed, VXNewTableView&) { return proposed; }
    virtual void tableViewSelectionChangedFromTo(VXNewTableView&, const VXIndexSet& /*from*/, const VXIndexSet& /*to*/) {}
    virtual void doubleClickRowEventTableView(uint64_t, const pf::ui::MouseEvent&, VXNewTableView&) {}
    // True when a second click on the only selected row was handled (say,
    // by starting to edit its name).
    virtual bool handleSoftClickOnRowEvent(uint64_t, const pf::ui::MouseEvent&) { return false; }
    // True when the press was taken (a control inside the row).
    virtual bool handleClickOnRowEvent(uint64_t, const pf::ui::MouseEvent&) { return false; }
    virtual bool wantsSpringLoadedOpenForItemAtRow(uint64_t) { return false; }
    virtual void tableViewSpringLoadOpenAtRow(VXNewTableView&, uint64_t) {}
    virtual std::unique_ptr<pf::ui::Menu> menuForRowTableView(uint64_t, VXNewTableView&) { return nullptr; }
    virtual void tableViewDidScroll(VXNewTableView&) {}
    virtual bool implementsDeleteSelectedRows() const { return false; }
    virtual void deleteSelectedRows(VXNewTableView&) {}
    virtual VXIndexSet tableViewFilterDragIndexSet(VXNewTableView&, const VXIndexSet& rows) { return rows; }
    // A data source that writes dragged rows makes the table a drag source.
    virtual bool implementsWriteToDragPasteboard() const { return false; }
    virtual void tableViewWriteToDragPasboardForRowIndexes(VXNewTableView&, pf::ui::Pasteboard&, const VXIndexSet&) {}
    // The position to use; VXNewTableViewDropPositionNone refuses the drop.
    virtual VXNewTableViewDropPosition validateDropPositionWithDragPasteboard(VXNewTableViewDropPosition position,
                                                                             const pf::ui::Pasteboard&)
    {
        return position;
    }
    // A data source that takes drops makes the table a drop target.
    virtual bool implementsAcceptDrop() const { return false; }
    virtual bool acceptDropAtPositionPasteboard(VXNewTableViewDropPosition, const pf::ui::Pasteboard&) { return false; }
    virtual void tableViewDidBecomeFirstResponder(VXNewTableView&) {}
    virtual void tableViewDidResignFirstResponder(VXNewTableView&) {}
    // A key's command (MoveUp, InsertNewline, CancelOperation); true when
    // handled.
    virtual bool doCommandForTableView(VXCommand /*command*/, VXNewTableView&) { return false; }
    // Text typed into the table (type-to-select); true when handled.
    virtual bool insertTextForTableView(const QString& /*text*/, VXNewTableView&) { return false; }
    // A key before the table reads it (a list whose rows the keys move);
    // true when handled.
    virtual bool keyDownForTableView(const pf::ui::KeyEvent& /*event*/, VXNewTableView&) { return false; }
};

class VXNewTableView : public pf::ui::View {
public:
    static constexpr double disclosureAnimationDuration = 0.2;
    static constexpr double selectionClickDelay = 0.3;
    static constexpr double minimumDragDistance = 3;
    static constexpr double springLoadedOpenDelay = 0.5;
    static constexpr double springLoadedStepInterval = 0.1;

    explicit VXNewTableView(const pf::Rect& frame);
    ~VXNewTableView() override;

    VXNewTableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(VXNewTableViewDataSource* dataSource) { dataSource_ = dataSource; }

    // Content.
    void reloadData();
    void reloadLayout();
    void refreshLayout();
    void reloadRows(const VXIndexSet& rows, std::function<void()> completion = {});

    // Selection.
    const VXIndexSet& selection() const { return selection_; }
    void setSelection(const VXIndexSet& rows) { setSelectionNotify(rows, false); }
    void setSelectionNotify(const VXIndexSet& rows, bool notify);
    void setSelectionRange(pf::Range range);
    void addSelectionRange(pf::Range range);
    void removeSelectionRange(pf::Range range);
    void setLastSelectionStartEnd(int64_t start, int64_t end);
    int64_t lastSelectionStart() const { return lastSelectionStart_; }
    int64_t lastSelectionEnd() const { return lastSelectionEnd_; }
    pf::Range lastSelectionRange() const;

    // Geometry.
    const std::vector<double>& rowHeights() const { return rowHeights_; }
    void setRowHeights(const std::vector<double>& heights);
    double fetchRowHeights();
    double fittingWidth() const;
    void sizeToFit();
    uint64_t rowIndexForPosition(double y) const;
    pf::Rect rowRectForRowIndex(uint64_t row) const;
    pf::Rect rectForRows(const VXIndexSet& rows) const;
    pf::Range visibleRowRange() const;
    const std::vector<VXNewTableViewLayoutData>& visibleLayoutData() const { return visibleLayoutData_; }
    VXNewTableViewCellView* cellForRowIndex(uint64_t row) const;
    uint64_t rowCount() const { return rowHeights_.size(); }

    // Scrolling.
    void scrollToShowRowAtIndex(uint64_t row);
    void scrollToShowSelection();
    pf::ui::ScrollView* enclosingScrollView() const;
    // Follows the scroll view the table was just put in: scrolling and
    // resizing lay the rows out again.
    void viewDidMoveToSuperview();

    // Drag and drop.
    std::unique_ptr<pf::GraphicsContext> imageForRows(const VXIndexSet& rows);
    bool canInitiateDrag() const;
    bool canAcceptDrop() const;
    VXNewTableViewDropPosition dragPositionForPoint(pf::Point point) const;
    VXNewTableViewDropPosition dragPosition() const { return dragPosition_; }
    void setDragPosition(VXNewTableViewDropPosition position);
    void clearDragPosition() { setDragPosition(VXNewTableViewDropPositionNone); }
    void updateDragIndicator();
    void springOpenItemStep();
    pf::ui::DragOperation processDragInfo(const pf::ui::Pasteboard& pasteboard, pf::Point location);
    VXNewTableViewDragIndicatorView* dragIndicatorView() const { return dragIndicator_; }
    // What a drag of rows offers: copy and move inside the program, copy
    // outside it.
    pf::ui::DragOperation draggingSourceOperationMaskForLocal(bool local) const;

    // Settings.
    double separatorWidth() const { return separatorWidth_; }
    void setSeparatorWidth(double width) { separatorWidth_ = width; }
    bool allowMultipleSelection() const { return allowMultipleSelection_; }
    void setAllowMultipleSelection(bool allow);
    std::optional<VXFColor> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<VXFColor> color) { separatorColor_ = color; }
    double leadingCellMargin() const { return leadingCellMargin_; }
    void setLeadingCellMargin(double margin) { leadingCellMargin_ = margin; }
    double indentLevelWidth() const { return indentLevelWidth_; }
    void setIndentLevelWidth(double width) { indentLevelWidth_ = width; }
    bool isRTL() const { return rtl_; }
    void setIsRTL(bool rtl);
    bool alternateCellBackgroundColor() const { return alternateCellBackgroundColor_; }
    void setAlternateCellBackgroundColor(bool alternate) { alternateCellBackgroundColor_ = alternate; }
    bool inTransition() const { return inTransition_; }

    // Events.
    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseDragged(const pf::ui::MouseEvent& event) override;
    void mouseUp(const pf::ui::MouseEvent& event) override;
    void rightMouseDown(const pf::ui::MouseEvent& event) override;
    void keyDown(const pf::ui::KeyEvent& event) override;
    void insertText(const QString& text) override;
    void windowDidChangeMainStatus() override { recursivelySetNeedsDisplay(this); }
    std::unique_ptr<pf::ui::Menu> menuForEvent(const pf::ui::MouseEvent& event);
    // Runs a key's command: the data source first, then the table's own.
    // False when nobody took it.
    bool doCommand(VXCommand command);
    void moveSelectionWithUpExtend(bool up, bool extend);
    void delayedSelectionClick(uint64_t row, const pf::ui::MouseEvent& event);

    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    pf::ui::DragOperation draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    void draggingExited() override;
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;

private:
    VXNewTableViewCellView* fetchRowViewForRowIndex(uint64_t row, bool forceReload, bool& fresh);
    std::vector<VXNewTableViewLayoutData> fetchLayoutDataForRowRange(pf::Range range, const VXIndexSet& forced,
                                                                     bool forceReload);
    void setVisibleLayoutData(std::vector<VXNewTableViewLayoutData> layout, double newTotalHeight, bool animate,
                              std::function<void()> completion);
    void installLayoutAnimated(std::vector<VXNewTableViewLayoutData> layout, double newTotalHeight,
                               std::function<void()> completion);
    void setFrameSizeKeepingOrigin(pf::Size size);
    void refreshVisibleSelection();
    void cancelDelayedMessages();
    void retireSubview(pf::ui::View* view);
    pf::Rect visibleRect() const;
    pf::Rect dragIndicatorFrame(const VXNewTableViewDropPosition& position, uint64_t& level) const;
    void startDragOfRows(const pf::ui::MouseEvent& event);
    void setLastDragInfo(const pf::ui::Pasteboard* pasteboard, pf::Point location);

    VXNewTableViewDataSource* dataSource_ = nullptr;
    double separatorWidth_ = 0;
    bool allowMultipleSelection_ = false;
    std::optional<VXFColor> separatorColor_;
    double leadingCellMargin_ = 10;
    double indentLevelWidth_ = 10;
    bool rtl_ = false;
    bool alternateCellBackgroundColor_ = false;
    std::vector<double> rowHeights_;
    // rowTops_[i] is the top of row i; the last entry the total height.
    std::vector<double> rowTops_;
    std::vector<VXNewTableViewLayoutData> visibleLayoutData_;
    bool inTransition_ = false;
    bool triggerReload_ = false;
    VXIndexSet selection_;
    int64_t lastSelectionStart_ = -1;
    int64_t lastSelectionEnd_ = -1;
    int64_t lastRowHit_ = -1;
    std::optional<pf::ui::MouseEvent> lastMouseDown_;
    VXNewTableViewDropPosition dragPosition_;
    VXNewTableViewDragIndicatorView* dragIndicator_ = nullptr;
    unsigned springLoadedOpenStep_ = 0;
    // The drag over the table now: its contents and where it is.
    std::unique_ptr<pf::ui::MemoryPasteboard> lastDragInfo_;
    pf::Point lastDragLocation_;
    std::unique_ptr<pf::ui::Timer> delayedClick_;
    std::unique_ptr<pf::ui::Timer> springTimer_;
    std::unique_ptr<VXViewFrameAnimation> animation_;
    // Rows taken out of the table, destroyed once the event under way ends.
    std::vector<std::unique_ptr<pf::ui::View>> retired_;
    bool retiring_ = false;
    // Expires with the table: later work asks it whether the table is still there.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    pf::ui::ScrollView* observedScrollView_ = nullptr;
};

// The table a view lies in (the view itself when it is one), or none.
VXNewTableView* enclosingNewTableView(pf::ui::View* view);
