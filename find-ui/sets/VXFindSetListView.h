#pragma once
// The two lists of the find-set window: rows of one height with an
// optional small image and a name; heading rows in small capitals that
// cannot be selected. A click proposes a selection to the data source,
// which decides (it may hold the change back until a question is
// answered); Shift and Control extend it where the list allows several
// rows. A name is edited in place in a field over its row: Return commits,
// Escape cancels. Delete and Backspace go to the data source. Rows dragged
// from the list and drops on it go to the data source as well: a drop goes
// between rows, or onto a row's middle where the list takes drops on rows.
//
// Flipped: row i spans y = i × rowHeight to (i + 1) × rowHeight.

#include "pf/ui/Pasteboard.h"
#include "pf/ui/TextField.h"
#include "pf/ui/View.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class VXFindSetListView;

class VXFindSetListViewDataSource {
public:
    virtual ~VXFindSetListViewDataSource() = default;
    virtual int numberOfRowsInListView(VXFindSetListView& list) = 0;
    virtual QString listViewTitleForRow(VXFindSetListView& list, int row) = 0;
    virtual QString listViewImageNameForRow(VXFindSetListView&, int) { return QString(); }
    virtual bool listViewRowIsHeading(VXFindSetListView&, int) { return false; }
    virtual bool listViewRowIsDimmed(VXFindSetListView&, int) { return false; }
    // The rows a click or an arrow key asks for, in ascending order.
    virtual void listViewProposeSelection(VXFindSetListView& list, const std::vector<int>& rows) = 0;
    // After every click in the list.
    virtual void listViewClicked(VXFindSetListView&) {}
    virtual bool listViewCanEditRow(VXFindSetListView&, int) { return false; }
    virtual void listViewCommitNameForRow(VXFindSetListView&, int, const QString&) {}
    // True when the key was taken.
    virtual bool listViewDeleteKey(VXFindSetListView&) { return false; }
    // Fills the pasteboard for a drag of the rows; false refuses the drag.
    virtual bool listViewWriteRowsToPasteboard(VXFindSetListView&, const std::vector<int>&, pf::ui::Pasteboard&)
    {
        return false;
    }
    // A drop onto `row` (`onRow`) or before it.
    virtual pf::ui::DragOperation listViewValidateDrop(VXFindSetListView&, const pf::ui::Pasteboard&, int, bool)
    {
        return pf::ui::DragOperation::None;
    }
    virtual bool listViewAcceptDrop(VXFindSetListView&, const pf::ui::Pasteboard&, int, bool) { return false; }
};

class VXFindSetListView : public pf::ui::View {
public:
    static constexpr double kRowHeight = 20;

    explicit VXFindSetListView(const pf::Rect& frame);
    ~VXFindSetListView() override;

    void setDataSource(VXFindSetListViewDataSource* source) { dataSource_ = source; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    // In a scroll view: the visible height the list fills at least, and
    // what to call when its height changed.
    void setMinimumHeight(double height) { minimumHeight_ = height; }
    std::function<void()> sizeChanged;

    // Reads the rows again; a name being edited stays in its field.
    void reloadData();
    int numberOfRows() const { return rowCount_; }
    const std::vector<int>& selectedRows() const { return selection_; }
    // Shows the rows selected; tells nobody.
    void setSelectedRows(std::vector<int> rows);
    pf::Rect rectOfRow(int row) const;
    // −1 outside the rows.
    int rowAtPoint(pf::Point point) const;

    // Where a drop at the point goes: onto the row under it when the list
    // takes drops on rows and the point is in the row's middle, else before
    // the nearest row boundary's following row (the row count past the end).
    struct DropTarget {
        int row = -1;
        bool onRow = false;
    };
    void setAcceptsDropsOnRows(bool accepts) { acceptsDropsOnRows_ = accepts; }
    DropTarget dropTargetAtPoint(pf::Point point) const;
    // The target shown while a drag is over the list; row −1 when none.
    DropTarget shownDropTarget() const { return dropTarget_; }

    // Opens the field over the row with its text selected.
    void editRow(int row);
    void endEditing(bool commit);
    bool isEditing() const { return editor_ != nullptr; }
    int editedRow() const { return editedRow_; }
    pf::ui::TextField* fieldEditor() const { return editor_; }

    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;
    void mouseDragged(const pf::ui::MouseEvent& event) override;
    void keyDown(const pf::ui::KeyEvent& event) override;
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    void draggingExited() override;
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;

private:
    void proposeSelection(std::vector<int> rows);
    void sizeToRows();
    void showDropTarget(DropTarget target);
    void drawDropTarget(pf::GraphicsContext& context);

    VXFindSetListViewDataSource* dataSource_ = nullptr;
    bool allowsMultipleSelection_ = false;
    double minimumHeight_ = 0;
    int rowCount_ = 0;
    std::vector<int> selection_;
    int anchorRow_ = -1;
    bool acceptsDropsOnRows_ = false;
    DropTarget dropTarget_;
    // The press a drag may start from; −1 once it started or without one.
    int pressedRow_ = -1;
    pf::Point pressedAt_;
    pf::ui::TextField* editor_ = nullptr;
    int editedRow_ = -1;
    // Callbacks of an editor's field that come after the list went.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
