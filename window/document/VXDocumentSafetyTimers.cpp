#include "window/document/VXDocumentSafetyTimers.h"

#include "window/document/VXTarsinDocument.h"

#include "pf/NotificationCenter.h"
#include "pf/UserDefaults.h"
#include "pf/ui/Timer.h"

#include <algorithm>

namespace {

std::shared_ptr<void> mainLoopTimer(double seconds, std::function<void()> tick)
{
    return std::shared_ptr<pf::ui::Timer>(pf::ui::Timer::scheduled(seconds, true, std::move(tick)).release());
}

void post(const QString& name) { pf::NotificationCenter::defaultCenter().postNotification(name, nullptr); }

// TARSIN_SAFETY_TIMER_SECONDS, when set, is the interval of every timer
// started (window tests wait seconds, not minutes); 0 when unset.
double intervalFromEnvironment()
{
    bool ok = false;
    const double seconds = qEnvironmentVariable("TARSIN_SAFETY_TIMER_SECONDS").toDouble(&ok);
    return ok && seconds > 0 ? seconds : 0;
}

} // namespace

VXDocumentSafetyTimers::VXDocumentSafetyTimers(RepeatingTimer timer)
{
    if (!timer)
        timer = mainLoopTimer;
    if (const double seconds = intervalFromEnvironment(); seconds > 0)
        timer = [timer, seconds](double, std::function<void()> tick) { return timer(seconds, std::move(tick)); };
    VXTarsinDocument::initializeClass();
    if (VXTarsinDocument::actualAutosaveMode() == VXTarsinDocument::kAutosaveInPlace) {
        autosaveInterval_ = VXTarsinDocument::kAutosaveInPlaceInterval;
        timers_.push_back(timer(autosaveInterval_, [] { VXTarsinDocument::autosaveDocumentsInPlaceAtAPause(); }));
    } else if (VXTarsinDocument::actualAutosaveMode() == VXTarsinDocument::kAutosaveTimed) {
        autosaveInterval_ = double(VXTarsinDocument::actualAutosaveInterval()) * 60;
        timers_.push_back(timer(autosaveInterval_, [] { post(VXAutosaveNotification); }));
    }
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    if (defaults->boolForKey(QStringLiteral("vxAutoBackupEnabled"))) {
        // Whole minutes, at least one.
        const int64_t minutes = std::max<int64_t>(defaults->integerForKey(QStringLiteral("vxAutoBackupInterval")), 1);
        backupInterval_ = double(minutes) * 60;
        timers_.push_back(timer(backupInterval_, [] { post(VXAutoBackupNotification); }));
    }
}

VXDocumentSafetyTimers::~VXDocumentSafetyTimers() = default;
