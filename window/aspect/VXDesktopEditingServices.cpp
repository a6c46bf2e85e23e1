/*
 * Connects the editing engine to the desktop by handing it a pasteboard finder, a caret clock and
 * keyboard layout functions. The installing function at the end registers them all; afterwards the
 * engine calls back into the code above it. The pasteboards and the clock are function statics, so
 * the plain pointers given out stay valid after the install returns.
 */
#include "window/aspect/VXDesktopEditingServices.h"

#include "text-editing/selection/VXCaretClock.h"

#include "attributes/language/VXTextLanguageManager.h"
#include "pf/ui/Application.h"
#include "pf/ui/KeyboardLayouts.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Timer.h"

#include <map>
#include <memory>
#include <vector>

namespace {

VXPlatformPasteboard* desktopEditingPasteboardNamed(const QString& name)
{
    static pf::Ref<VXDesktopPasteboard> general = pf::make<VXDesktopPasteboard>(&pf::ui::Pasteboard::general());
    static std::map<QString, pf::Ref<VXMemoryPasteboard>> named;
    if (name.isEmpty())
        return general.get();
    // operator[] adds an empty entry for a new name, and the reference lets the next lines fill it
    // in place. Later calls with that name get the same pasteboard, contents included.
    pf::Ref<VXMemoryPasteboard>& found = named[name];
    if (!found)
        found = pf::make<VXMemoryPasteboard>();
    return found.get();
}

// The caret's blinking on the main loop's timers.
class VXMainLoopCaretClock : public VXCaretClock {
public:
    uint64_t startRepeatingTimer(double interval, std::function<void()> action) override
    {
        // Ids count up and are not reused, so a late stop with an old id cannot hit a newer timer.
        const uint64_t id = nextId_++;
        timers_[id] = pf::ui::Timer::scheduled(interval, true, std::move(action));
        return id;
    }
    // A caret may stop its blinking from the blink itself: the timer is
    // stopped now and dropped after the current event.
    void stopTimer(uint64_t timer) override
    {
        auto found = timers_.find(timer);
        if (found == timers_.end())
            return;
        found->second->invalidate();
        // The timer moves into a shared pointer because std::function needs a copyable callable,
        // which a lambda holding a unique_ptr is not. The queued empty lambda holds the last
        // reference, so the timer, and the action it was given, outlive a stop called from within
        // that action.
        std::shared_ptr<pf::ui::Timer> retired(std::move(found->second));
        timers_.erase(found);
        pf::ui::Application::shared()->performLater([retired] {});
    }

private:
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::unique_ptr<pf::ui::Timer>> timers_;
};

} // namespace

QStringList VXDesktopPasteboard::types() const { return pasteboard_->types(); }

std::optional<QByteArray> VXDesktopPasteboard::dataForType(const QString& type) const
{
    // Asking for the type first keeps an absent type (nullopt) apart from one that is present with
    // empty data.
    if (!pasteboard_->hasType(type))
        return std::nullopt;
    return pasteboard_->dataForType(type);
}

std::optional<QString> VXDesktopPasteboard::stringForType(const QString& type) const
{
    if (!pasteboard_->hasType(type))
        return std::nullopt;
    return pasteboard_->stringForType(type);
}

void VXDesktopPasteboard::clearContents() { pasteboard_->clearContents(); }

void VXDesktopPasteboard::setDataForType(const QByteArray& data, const QString& type)
{
    pasteboard_->setDataForType(data, type);
}

void VXDesktopPasteboard::setStringForType(const QString& string, const QString& type)
{
    pasteboard_->setStringForType(string, type);
}

void VXInstallDesktopEditingServices()
{
    VXPlatformPasteboard::installFinder(&desktopEditingPasteboardNamed);
    static VXMainLoopCaretClock clock;
    VXCaretClock::setShared(&clock);
    // The keyboard's layouts are the input sources the input language
    // follows and selects.
    VXTextLanguageManager::setInputSourceQuery(&pf::ui::currentKeyboardLayout);
    // The list is built anew at each query, so it reflects the layouts reported at that moment and
    // not those at installation.
    VXTextLanguageManager::setEnabledInputSourcesQuery([] {
        std::vector<VXTextLanguageManager::InputSource> sources;
        for (const pf::ui::KeyboardLayout& layout : pf::ui::keyboardLayouts())
            sources.push_back({layout.identifier, layout.languageCode});
        return sources;
    });
    VXTextLanguageManager::setInputSourceSelection(&pf::ui::selectKeyboardLayout);
}
