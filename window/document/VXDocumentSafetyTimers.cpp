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

} // namespace

VXDocumentSafetyTimers::VXDocumentSafetyTimers(RepeatingTimer timer)
{
    if (!timer)
        timer = mainLoopTimer;
    VXTarsinDocument::initializeClass();
    if (VXTarsinDocument::actualAutosaveMode() == VXTarsinDocument::kAutosaveInPlace) {
        autosaveInterval_ = VXTarsinDocument::kAutosaveInPlaceInterval;
        timers_.push_back(timer(autosaveInterval_, [] { VXTarsinDocument::autosaveDocumentsInPlace(); }));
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
