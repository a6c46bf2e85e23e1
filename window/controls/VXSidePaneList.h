#pragma once
// The list area that the outline, index and story panes build the same way:
// a holder in the pane's root view, a scroll view over the pane's table in
// it, and the empty caption parked until the pane blocks the list (no
// entries, or none that pass the filters). The pane keeps the table's data
// source and its captions; this keeps the views and which of them shows.

#include "window/controls/VXSidePaneListHolder.h"

#include "pf/Geometry.h"

#include <QString>

#include <functional>
#include <memory>

class VXNewTableView;

namespace pf::ui {
class ScrollView;
class View;
}

class VXSidePaneList {
public:
    // Adds the holder to `root` at `frame` and the table in its scroll view;
    // `setUp` readies the table (direction, margins, data source) before it
    // goes into the holder. Called once.
    VXNewTableView* install(pf::ui::View& root, const pf::Rect& frame, const std::function<void(VXNewTableView&)>& setUp);

    VXSidePaneListHolder* holder() const { return holder_; }
    pf::ui::ScrollView* scrollView() const { return scrollView_; }
    VXNewTableView* table() const { return table_; }
    VXSidePaneEmptyCaptionView* captionView() const { return captionView_; }

    bool isBlocked() const { return blocked_; }
    // The caption while the list is blocked, empty while it shows.
    QString blockingCaption() const { return blocked_ && captionView_ ? captionView_->caption : QString(); }
    // Sets the caption, redrawn when it differs.
    void setCaption(const QString& caption);
    // Shows the caption in place of the list, or the list again (which then
    // learns that it is back in a window).
    void setBlocked(bool blocked);

private:
    VXSidePaneListHolder* holder_ = nullptr;
    pf::ui::ScrollView* scrollView_ = nullptr;
    VXNewTableView* table_ = nullptr;
    VXSidePaneEmptyCaptionView* captionView_ = nullptr;
    std::unique_ptr<pf::ui::View> parkedView_;
    bool blocked_ = false;
};
