// The pane's counts. The text part keeps its own count until an edit, but
// a reader that asks many times a second would still recount after every
// keystroke: the pane answers from its last count for a second, and a timer
// tells the reader to ask again once the count it served may be stale.
#include "window/aspect/VXDocumentAspect.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "palettes/statistics/VXStatisticsPalette.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"

#include <chrono>

namespace {

double statisticsSteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

double (*VXDocumentAspect::statisticsClock)() = statisticsSteadySeconds;

void VXDocumentAspect::collectDocumentStatistics(VXDocumentStatistics* statistics, uint32_t options)
{
    if (!statistics)
        return;
    if (!statisticsTimer_)
        statisticsTimer_ = pf::ui::Timer::scheduled(kStatisticsTimerInterval, true, [this] { statsTimerFired(); });
    const double now = statisticsClock();
    if (statisticsTimestamp_ != 0 && now - statisticsTimestamp_ < kStatisticsLifetime
        && options == statisticsOptions_) {
        ++statisticsCacheHits_;
        *statistics = statisticsCache_;
        return;
    }
    statisticsCache_ = VXDocumentStatistics();
    VXEditableTextModel* text = documentModel_ ? documentModel_->textModel() : nullptr;
    if (text && text->textWrapper())
        collectGeneralStatisticsAutotitleConfigurationOptions(text->textWrapper(), &statisticsCache_,
                                                              documentModel_->autotitleConfiguration(), options);
    if (VXMultipartEditor* editor = multipartEditor())
        editor->collectStatisticsInSelectionOptions(&statisticsCache_, options);
    statisticsCache_.lines = countLines();
    statisticsTimestamp_ = now;
    statisticsOptions_ = options;
    statisticsCacheHits_ = 0;
    *statistics = statisticsCache_;
}

uint64_t VXDocumentAspect::countLines() const
{
    const pf::Array* pages = documentModel_ && documentView_ ? documentModel_->plannedPages() : nullptr;
    uint64_t lines = 0;
    for (uint64_t index = 0; pages && index < pages->count(); ++index)
        if (auto* page = dynamic_cast<VXPlannedPage*>(pages->objectAtIndex(index)))
            lines += page->countLines();
    return lines;
}

void VXDocumentAspect::statsTimerFired()
{
    if (statisticsCacheHits_ == 0)
        return;
    statisticsTimestamp_ = 0;
    if (owner_)
        owner_->adjustStatisticsForDocumentAspect(*this);
    VXStatisticsPalette::sharedPalette().adjustForClient(this);
}
