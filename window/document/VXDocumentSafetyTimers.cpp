/*
 * Keeps up to two repeating timers, each held through a handle whose destruction stops it. The
 * constructor chooses the autosave tick once, either a direct call that saves in place or a posted
 * notification; any other mode starts none. Backup instead goes through userDefaultsChanged,
 * called once during construction and again, queued on the application's thread, after a defaults
 * change.
 */
#include "window/document/VXDocumentSafetyTimers.h"

#include "window/document/VXTarsinDocument.h"

#include "pf/NotificationCenter.h"
#include "pf/UserDefaults.h"
#include "pf/UserDefaultsNotifications.h"
#include "pf/ui/Application.h"
#include "pf/ui/Timer.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace {

std::shared_ptr<void> mainLoopTimer(double seconds, std::function<void()> tick)
{
    // The shared pointer is built as a Timer before it becomes void, so dropping the last handle
    // still runs Timer's own destructor.
    return std::shared_ptr<pf::ui::Timer>(pf::ui::Timer::scheduled(seconds, true, std::move(tick)).release());
}

void postToDocuments(const QString& name) { pf::NotificationCenter::defaultCenter().postNotification(name, nullptr); }

// TARSIN_SAFETY_TIMER_SECONDS, when set, is the interval of every timer
// started (window tests wait seconds, not minutes); 0 when unset.
double intervalFromEnvironment()
{
    bool ok = false;
    const double seconds = qEnvironmentVariable("TARSIN_SAFETY_TIMER_SECONDS").toDouble(&ok);
    // Unset, non-numeric, zero and negative values all give 0, which leaves the requested
    // intervals alone.
    return ok && seconds > 0 ? seconds : 0;
}

} // namespace

VXDocumentSafetyTimers::VXDocumentSafetyTimers(RepeatingTimer timer)
    : timer_(timer ? std::move(timer) : RepeatingTimer(mainLoopTimer)),
      self_(std::make_shared<VXDocumentSafetyTimers*>(this))
{
    // This must come before the first timer is started. The old clock is copied into the lambda,
    // which would otherwise call itself. Only the ticking changes: autosaveInterval() and
    // backupInterval() still report the interval asked for.
    if (const double seconds = intervalFromEnvironment(); seconds > 0)
        timer_ = [base = timer_, seconds](double, std::function<void()> tick) { return base(seconds, std::move(tick)); };
    VXTarsinDocument::initializeClass();
    if (VXTarsinDocument::actualAutosaveMode() == VXTarsinDocument::kAutosaveInPlace) {
        autosaveInterval_ = VXTarsinDocument::kAutosaveInPlaceInterval;
        autosaveTimer_ = timer_(autosaveInterval_, [] { VXTarsinDocument::autosaveDocumentsInPlaceAtAPause(); });
    } else if (VXTarsinDocument::actualAutosaveMode() == VXTarsinDocument::kAutosaveTimed) {
        activateAutosave(VXTarsinDocument::actualAutosaveInterval());
    }
    userDefaultsChanged();
    // A change may come from any thread; it is handled on the main loop.
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    defaultsObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        pf::UserDefaultsDidChangeNotification, defaults, [weak = std::weak_ptr(self_)](const pf::Notification&) {
            QCoreApplication* application = QCoreApplication::instance();
            if (!application)
                return;
            QMetaObject::invokeMethod(
                application,
                [weak] {
                    // The queued call can run after the destructor, so both an expired pointer and
                    // a cleared one end it here.
                    if (std::shared_ptr<VXDocumentSafetyTimers*> self = weak.lock(); self && *self)
                        (*self)->userDefaultsChanged();
                },
                Qt::QueuedConnection);
        });
}

VXDocumentSafetyTimers::~VXDocumentSafetyTimers()
{
    pf::NotificationCenter::defaultCenter().removeObserver(defaultsObserver_);
    *self_ = nullptr;
}

void VXDocumentSafetyTimers::activateAutosave(int64_t minutes)
{
    // Zero or negative minutes count as one: 0 gives 60 seconds, 5 gives 300.
    const double seconds = double(std::max<int64_t>(minutes, 1)) * 60;
    if (autosaveTimer_ && autosaveInterval_ == seconds)
        return;
    autosaveTimer_.reset();
    autosaveInterval_ = seconds;
    autosaveTimer_ = timer_(seconds, [] { postToDocuments(VXAutosaveNotification); });
}

void VXDocumentSafetyTimers::activateAutoBackup(int64_t minutes)
{
    const double seconds = double(std::max<int64_t>(minutes, 1)) * 60;
    // Any change of the defaults leads here, even an unrelated one; without this check each would
    // restart the countdown and could put the backup off again and again.
    if (backupTimer_ && backupInterval_ == seconds)
        return;
    backupTimer_.reset();
    backupInterval_ = seconds;
    backupTimer_ = timer_(seconds, [] { postToDocuments(VXAutoBackupNotification); });
}

void VXDocumentSafetyTimers::deactivateAutoBackup()
{
    backupTimer_.reset();
    backupInterval_ = 0;
}

void VXDocumentSafetyTimers::userDefaultsChanged()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    if (defaults->boolForKey(VXTarsinDocument::AutoBackupEnabledKey))
        activateAutoBackup(defaults->integerForKey(VXTarsinDocument::AutoBackupIntervalKey));
    else
        deactivateAutoBackup();
}
