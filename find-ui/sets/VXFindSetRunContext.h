#pragma once
// One run of a list of stored find actions over the main text of a document,
// as replace-all passes one after the other. The searching and replacing run
// on a worker of the global pool, in the runner's private copy of the text;
// every callback (progress, before and after each action, the end) arrives on
// the main queue in the order it was sent. At the end the document's text
// becomes the changed copy in one undoable change; a stopped run, or one
// that replaced nothing, leaves the document and its undo history untouched.
//
// The actions, their names and their resolved attributes are read from the
// stores on the main thread before the worker starts, so the stores may
// change while a run goes on. The worker reads a copy of the main text taken
// then, never the live one. The caller blocks editing until the completion
// (the client's willRunFindSet/didRunFindSet) and keeps the context alive
// until then; should the main text change meanwhile all the same, the run's
// changes go in beside that edit when the two do not overlap, and otherwise
// are not applied at all (the completion then says NO).

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class VXFindAction;
class VXFindActionManager;
class VXFindActionRunner;
class VXFindSetWindowClient;

class VXFindSetRunContext : public pf::Object {
public:
    // The index of the action in the list, its stored name (none when the
    // identifier is not in the find-action store) and its replacements (0
    // before it runs, and for an action that was skipped).
    using IterationBlock = std::function<void(uint64_t index, const std::optional<QString>& name, uint64_t count)>;
    using CompletionBlock = std::function<void(bool finished)>;
    using ProgressBlock = std::function<void(double fraction)>;

    // Reads the given store, the shared one without.
    explicit VXFindSetRunContext(VXFindActionManager* actions = nullptr);
    static pf::Ref<VXFindSetRunContext> create(VXFindActionManager* actions = nullptr)
    {
        return pf::make<VXFindSetRunContext>(actions);
    }
    ~VXFindSetRunContext() override;

    // ---- set-up, before the run ----
    void setFindActions(const QStringList& identifiers) { actions_ = identifiers; }
    const QStringList& findActions() const { return actions_; }
    uint64_t findActionCount() const { return uint64_t(actions_.size()); }
    void setFrontClient(VXFindSetWindowClient* client) { frontClient_ = client; }
    VXFindSetWindowClient* frontClient() const { return frontClient_; }
    // Run in place of every stored action; the names still come from the
    // stored identifiers.
    void setOverridingFindAction(pf::Ref<VXFindAction> action);
    const VXFindAction* overridingFindAction() const { return overridingFindAction_.get(); }
    void setApplicationProgressBlock(ProgressBlock block) { applicationProgressBlock_ = std::move(block); }

    // Returns at once; the callbacks follow on the main queue. A context
    // runs once.
    void runActionsWithIterationPrefixIterationSuffixCompletionBlock(IterationBlock prefix, IterationBlock suffix,
                                                                     CompletionBlock completion);
    // Main thread: the worker stops at its next check, the runner inside the
    // action it is running; the completion says NO and nothing is applied.
    void abort();
    bool aborted() const { return aborted_; }
    // Main thread: no callback is called any more (for a caller that goes
    // away before the completion); the run still ends and applies nothing
    // when it was aborted.
    void dropCallbacks() { callbacksDropped_ = true; }

    VXFindActionRunner* runner() const { return runner_.get(); }
    // Main thread, from the action's suffix on: whether the matcher's budget
    // stopped its search before the end of the text (what it replaced
    // before stays).
    bool actionStopped(uint64_t index) const { return index < stopped_.size() && stopped_[size_t(index)] != 0; }

    // ---- progress, on the worker ----
    void setProgressPhaseCount(uint64_t count);
    void progressPhaseStart();
    // Reports (phase index - 1 + value) / phase count to the main queue,
    // unforced only when more than 0.1 s passed since the last report.
    void updatePhaseProgressForce(double value, bool force);
    uint64_t progressPhaseCount() const { return progressPhaseCount_; }
    uint64_t currentProgressPhaseIndex() const { return currentProgressPhaseIndex_; }
    double progressPhaseProgress() const { return progressPhaseProgress_; }

    const char* className() const override { return "VXFindSetRunContext"; }

private:
    // What one index of the list runs, taken from the stores before the
    // worker starts.
    struct PreparedAction {
        std::optional<QString> name;
        pf::Ref<VXFindAction> action;   // none: skipped
        pf::Ref<pf::Dictionary> findAttributes;
        pf::Ref<pf::Dictionary> replaceAttributes;
    };
    std::vector<PreparedAction> prepareActions();
    void run();
    void work();
    uint64_t runPreparedAction(const PreparedAction& prepared);
    void finish();
    // False when the main text changed during the run where the run changed
    // it too: nothing is applied then.
    bool applyResult();

    VXFindSetWindowClient* frontClient_ = nullptr;
    VXFindActionManager* store_;
    QStringList actions_;
    IterationBlock prefixBlock_;
    IterationBlock suffixBlock_;
    CompletionBlock completionBlock_;
    pf::Ref<VXFindAction> overridingFindAction_;
    pf::Ref<VXFindActionRunner> runner_;
    // The main text as the run started: the worker's input, and what the
    // live text is compared with at the end.
    pf::Ref<pf::AttributedString> startText_;
    std::vector<PreparedAction> prepared_;
    // One entry per action, sized before the worker starts; the worker sets
    // an action's entry before it sends the action's suffix.
    std::vector<uint8_t> stopped_;
    uint64_t progressPhaseCount_ = 0;
    uint64_t currentProgressPhaseIndex_ = 0;
    double progressPhaseProgress_ = 0;
    double lastProgressNotificationTimeStamp_ = 0;
    ProgressBlock applicationProgressBlock_;
    std::atomic<bool> aborted_{false};
    bool started_ = false;
    bool callbacksDropped_ = false;   // main thread only
};
