/*
 * Builds a side pane's list area and swaps the table with a caption. Either the scroll view or the
 * caption view sits in the holder while parkedView_ owns the other, so the raw pointers stay good
 * across a swap. install has to run before setBlocked, which works on the holder made there.
 */
#include "window/controls/VXSidePaneList.h"

#include "controls/tables/VXNewTableView.h"

#include "pf/ui/ScrollView.h"

void VXSidePaneList::setCaption(const QString& caption)
{
    if (!captionView_ || captionView_->caption == caption)
        return;
    captionView_->caption = caption;
    captionView_->setNeedsDisplay();
}

VXNewTableView* VXSidePaneList::install(pf::ui::View& root, const pf::Rect& frame,
                                        const std::function<void(VXNewTableView&)>& setUp)
{
    holder_ = static_cast<VXSidePaneListHolder*>(root.addSubview(std::make_unique<VXSidePaneListHolder>(frame)));
    auto scroll = std::make_unique<pf::ui::ScrollView>(holder_->bounds());
    scrollView_ = scroll.get();
    table_ = static_cast<VXNewTableView*>(scroll->setDocumentView(std::make_unique<VXNewTableView>(pf::makeRect(0, 0, 200, 10))));
    setUp(*table_);
    parkedView_ = std::make_unique<VXSidePaneEmptyCaptionView>(holder_->bounds());
    captionView_ = static_cast<VXSidePaneEmptyCaptionView*>(parkedView_.get());
    holder_->addSubview(std::move(scroll));
    table_->viewDidMoveToSuperview();
    return table_;
}

void VXSidePaneList::setBlocked(bool blocked)
{
    // This guard matters: a repeated state would ask for the view already on show, and showParked
    // would then overwrite the parked one.
    if (blocked == blocked_)
        return;
    blocked_ = blocked;
    pf::ui::View* wanted = blocked ? static_cast<pf::ui::View*>(captionView_) : scrollView_;
    holder_->showParked(wanted, parkedView_);
    if (!blocked)
        table_->viewDidMoveToSuperview();
}
