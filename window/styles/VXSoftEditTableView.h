#pragma once
// A list whose selected row's name can be edited in place the way a file
// browser does it: a single, slow click on the row that is already selected
// opens a text field over the row a moment later. The click that focuses
// the list, a double click and a click on another row start nothing, and
// the delegate may refuse single rows. Return in the field commits the name
// (the delegate may refuse it, keeping the old one), Escape cancels.
// From the keyboard, the up and down arrows move the selection and Return
// does what a double click on the selected row does.

#include "controls/tables/VXTableView.h"

#include "pf/ui/TextField.h"
#include "pf/ui/Timer.h"

#include <QString>

#include <memory>

class VXSoftEditTableView;

class VXSoftEditTableViewDelegate {
public:
    virtual ~VXSoftEditTableViewDelegate() = default;
    virtual bool softEditTableViewCanEditRow(VXSoftEditTableView&, int64_t) { return true; }
    // The name typed for the row; false refuses it and the row keeps its name.
    virtual bool softEditTableViewCommitNameForRow(VXSoftEditTableView& table, int64_t row, const QString& name) = 0;
    // A drop at the gap before row `gap` (the row count: after the last) or
    // onto row `onRow` (-1 below the rows): what it would do, then doing it.
    virtual pf::ui::DragOperation softEditTableViewValidateDrop(VXSoftEditTableView&, const pf::ui::Pasteboard&, int64_t /*gap*/,
                                                                int64_t /*onRow*/)
    {
        return pf::ui::DragOperation::None;
    }
    virtual bool softEditTableViewAcceptDrop(VXSoftEditTableView&, const pf::ui::Pasteboard&, int64_t /*gap*/, int64_t /*onRow*/)
    {
        return false;
    }
};

class VXSoftEditTableView : public VXTableView {
public:
    // How long a single click waits before the edit starts.
    static constexpr double softEditDelay = 0.2;

    explicit VXSoftEditTableView(const pf::Rect& frame);
    ~VXSoftEditTableView() override;

    VXSoftEditTableViewDelegate* softEditDelegate() const { return delegate_; }
    void setSoftEditDelegate(VXSoftEditTableViewDelegate* delegate) { delegate_ = delegate; }

    // Opens the field over the row with its text selected.
    void editRow(int64_t row);
    // Ends editing: the typed name goes to the delegate, or is dropped.
    void endEditing(bool commit);
    bool isEditing() const { return editor_ != nullptr; }
    int64_t editedRow() const { return editedRow_; }
    pf::ui::TextField* fieldEditor() const { return editor_; }
    int64_t pendingSoftEditRow() const { return pendingRow_; }
    // A drag that starts from the press that would rename cancels the
    // rename; the data source calls it as it writes the dragged row.
    void cancelPendingSoftEdit()
    {
        timerValid_ = false;
        pendingRow_ = -1;
    }

    void mouseDown(const pf::ui::MouseEvent& event) override;
    void keyDown(const pf::ui::KeyEvent& event) override;
    bool acceptsFirstResponder() const override { return true; }
    void didBecomeFirstResponder() override { ignoreNextClick_ = true; }
    // Starts the pending edit if its row is still the selected one.
    void handleSoftEditTimer();
    pf::ui::DragOperation draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    bool performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location) override;
    // The gap nearest the point, from 0 to the row count.
    int64_t dropGapAtPoint(pf::Point location) const;

private:
    VXSoftEditTableViewDelegate* delegate_ = nullptr;
    int64_t pendingRow_ = -1;
    bool timerValid_ = false;
    bool ignoreNextClick_ = false;
    std::unique_ptr<pf::ui::Timer> timer_;
    pf::ui::TextField* editor_ = nullptr;
    int64_t editedRow_ = -1;
};
