/*
 * Stands in for a window and a timer: page views are made on demand from the planned pages, and a
 * clock moves only when told to. The document view takes its pages from a model or from a
 * callback, and keeps each page view until the flow yields another page array.
 */
#include "text-editing/testing/HeadlessViews.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"

namespace editingtest {

HeadlessPageView::HeadlessPageView(VXEditorView* view, pf::Ref<VXRenderedPageImp> page, uint64_t index)
    : view_(view), page_(std::move(page))
{
    const double height = page_ ? page_->bounds().size.height : 0;
    // Pages stack downwards with a gap of 20: at a height of 800, page 0 is shifted by -820 and
    // page 1 by -1640.
    transform_ = VXAffineTransformMakeTranslation(pf::Point{10, -double(index + 1) * (height + 20)});
}

HeadlessDocumentView::HeadlessDocumentView(VXTarsinDocumentModel* model)
    : model_(model), view_(pf::make<RecordingView>())
{
}

HeadlessDocumentView::HeadlessDocumentView(std::function<const pf::Array*()> plannedPages)
    : plannedPages_(std::move(plannedPages)), view_(pf::make<RecordingView>())
{
}

const pf::Array* HeadlessDocumentView::documentPlannedPages() const
{
    return model_ ? model_->plannedPages() : plannedPages_();
}

VXDocumentPage* HeadlessDocumentView::documentPageForIndex(uint64_t index) const
{
    // A different array means a new flow. Clearing the cache destroys its page views, so pointers
    // returned earlier must not be kept across a flow.
    if (documentPlannedPages() != pagesOfFlow_) {
        pages_.clear();
        pagesOfFlow_ = documentPlannedPages();
    }
    auto found = pages_.find(index);
    if (found != pages_.end())
        return found->second.get();
    const pf::Array* planned = documentPlannedPages();
    if (!planned || index >= planned->count())
        return nullptr;
    pf::Ref<VXRenderedPage> rendered =
        static_cast<VXPlannedPage*>(planned->objectAtIndex(index))->makeRenderedPageForLayoutOwner(model_, model_);
    pf::Ref<VXRenderedPageImp> page(dynamic_cast<VXRenderedPageImp*>(rendered.get()));
    if (!page)
        return nullptr;
    auto made = std::make_unique<HeadlessPageView>(view_.get(), page, index);
    HeadlessPageView* pageView = made.get();
    pages_[index] = std::move(made);
    return pageView;
}

uint64_t ManualClock::startRepeatingTimer(double interval, std::function<void()> action)
{
    const uint64_t id = nextId_++;
    timers_[id] = Timer{interval, now_ + interval, std::move(action)};
    return id;
}

void ManualClock::stopTimer(uint64_t timer) { timers_.erase(timer); }

// Fires due timers in order of time, once per interval passed: with an interval of 0.5,
// advance(1.2) from 0 fires at 0.5 and 1.0 and ends at 1.2. Intervals must be above zero, or the
// loop would not end.
void ManualClock::advance(double seconds)
{
    const double until = now_ + seconds;
    for (;;) {
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.next <= until && (due == timers_.end() || it->second.next < due->second.next))
                due = it;
        if (due == timers_.end())
            break;
        // The clock stands at the timer's own time during the action, so a timer started there
        // counts from that moment.
        now_ = due->second.next;
        due->second.next += due->second.interval;
        std::function<void()> action = due->second.action;   // the action may stop its timer
        action();
    }
    now_ = until;
}

} // namespace editingtest
