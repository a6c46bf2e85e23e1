/*
 * Runs a list of find actions over a copy of the document's text on a worker and brings the
 * outcome back as one edit. The start copies the text and resolves the actions; the worker then
 * takes them in order, and a last block on the main thread applies the result and reports
 * completion. The text as it was at the start stays the common base for finding both what the run
 * changed and what was edited meanwhile. Prefix, suffix, progress and completion calls are made on
 * the main thread, where each first checks whether callbacks were dropped.
 */
#include "find-ui/sets/VXFindSetRunContext.h"

#include "find-ui/sets/VXFindSetWindowClient.h"

#include "foundation/logging/VXLog.h"
#include "text/parts/VXDocumentPart.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "find/document/VXChangedStretch.h"
#include "find/runner/VXFindActionRunner.h"
#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "text/editing/VXString.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/Dispatch.h"

#include <QDateTime>

namespace {

double secondsNow() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

} // namespace

VXFindSetRunContext::VXFindSetRunContext(VXFindActionManager* actions)
    : store_(actions ? actions : VXFindActionManager::sharedManager())
{
}

VXFindSetRunContext::~VXFindSetRunContext() = default;

// Takes the place of the action of every identifier in the list, even one the store does not know;
// the names still come from the store. It must be set before the start, which resolves the
// actions.
void VXFindSetRunContext::setOverridingFindAction(pf::Ref<VXFindAction> action)
{
    overridingFindAction_ = std::move(action);
}

void VXFindSetRunContext::runActionsWithIterationPrefixIterationSuffixCompletionBlock(IterationBlock prefix,
                                                                                    IterationBlock suffix,
                                                                                    CompletionBlock completion)
{
    // A context runs once. A second call returns at once and its blocks are never called.
    if (started_)
        return;
    started_ = true;
    prefixBlock_ = std::move(prefix);
    suffixBlock_ = std::move(suffix);
    completionBlock_ = std::move(completion);

    runner_ = VXFindActionRunner::create();
    if (VXTarsinDocumentModel* model = frontClient_ ? frontClient_->documentModel() : nullptr) {
        // A copy: the live text is the main thread's alone.
        startText_ = pf::dynamicCast<pf::AttributedString>(model->textWrapper()->attributedString()->copy());
        runner_->setDocumentString(startText_.get());
        runner_->setAutotitleConfiguration(model->autotitleConfiguration());
        runner_->setNoteStreamContainer(model->noteStreamContainer());
        runner_->setChangeAuthor(model->changeAuthor());
        runner_->setHideDeletions(model->trackChangesDisplayMode() &&
                                  model->trackChangesDisplayMode()->shouldHideDeletions());
    }
    // The runner calls this on the worker; the context outlives the runner's
    // work, since the worker holds the context.
    runner_->setApplicationProgressBlock([this](double value) { updatePhaseProgressForce(value, false); });
    // Done before the worker starts, so that the worker needs neither the store nor the document's
    // styles. Without a document model each entry stays without an action, yet the run still
    // passes through its phases and counts 0 for each.
    prepared_ = prepareActions();
    stopped_.assign(prepared_.size(), 0);
    run();
}

std::vector<VXFindSetRunContext::PreparedAction> VXFindSetRunContext::prepareActions()
{
    VXTarsinDocumentModel* model = frontClient_ ? frontClient_->documentModel() : nullptr;
    VXStyleEnvironment* environment = model ? model->styleEnvironment() : nullptr;
    const VXStyleSet* documentStyleSet = model ? model->styleSet() : nullptr;
    std::vector<PreparedAction> prepared;
    prepared.reserve(size_t(actions_.size()));
    for (const QString& identifier : actions_) {
        // Skipped identifiers get an entry too, so an index here is also the index in actions_, in
        // stopped_ and in the calls of the prefix and suffix blocks.
        PreparedAction entry;
        if (store_->hasFindActionWithID(identifier))
            entry.name = store_->findActionNameWithID(identifier);
        pf::Ref<VXFindAction> action = overridingFindAction_;
        if (!action && entry.name)
            action = store_->findActionWithID(identifier);
        // Skipped: nothing to find, or nowhere to look.
        if (action && action->findExpression() && !action->findExpression()->isEmpty() &&
            action->matchLocation() != 0 && model) {
            entry.findAttributes = action->resolvedFindAttributesWithStyleSetEnvironment(nullptr, environment);
            entry.replaceAttributes = action->resolvedReplaceAttributesWithStyleSetEnvironmentCreateStyle(
                action->replaceStyleSet(documentStyleSet), environment, false);
            entry.action = std::move(action);
        }
        prepared.push_back(std::move(entry));
    }
    return prepared;
}

void VXFindSetRunContext::run()
{
    // The reference held by the block keeps the context alive until the work has returned, even if
    // its owner lets go.
    pf::Ref<VXFindSetRunContext> self(this);
    pf::dispatchAsyncGlobal([self] { self->work(); });
}

void VXFindSetRunContext::work()
{
    pf::Ref<VXFindSetRunContext> self(this);
    setProgressPhaseCount(uint64_t(prepared_.size()));
    // The abort flag is tested before an action and again after it, as an abort may arrive while
    // the action runs. That action then gets no suffix call, though its prefix block may already
    // have been called.
    for (uint64_t index = 0; index < prepared_.size() && !aborted_; ++index) {
        progressPhaseStart();
        const PreparedAction& prepared = prepared_[index];
        const std::optional<QString> name = prepared.name;
        pf::dispatchAsyncMain([self, index, name] {
            if (self->prefixBlock_ && !self->callbacksDropped_)
                self->prefixBlock_(index, name, 0);
        });
        const uint64_t count = runPreparedAction(prepared);
        if (aborted_)
            break;
        const VXRegexSearchResult::Status status = runner_->lastStatus();
        // A skipped action never reached the runner, whose last status is still that of an earlier
        // action; without the test for an action it would be marked as stopped in that one's
        // place.
        stopped_[size_t(index)] =
            prepared.action && (status == VXRegexSearchResult::Stopped || status == VXRegexSearchResult::Failed);
        pf::dispatchAsyncMain([self, index, name, count] {
            if (self->suffixBlock_ && !self->callbacksDropped_)
                self->suffixBlock_(index, name, count);
        });
    }
    // Posted after an abort as well, so the completion block then hears false.
    pf::dispatchAsyncMain([self] { self->finish(); });
}

uint64_t VXFindSetRunContext::runPreparedAction(const PreparedAction& prepared)
{
    if (!prepared.action)
        return 0;
    const VXFindAction& action = *prepared.action;
    const pf::Ref<VXRegexGroup> emptyReplacement = VXRegexGroup::groupWithElements({});
    // An action without a replace expression passes an empty group. The group is held by a local
    // reference, as the runner is given only a plain reference to it.
    const VXRegexGroup& replacement = action.replaceExpression() ? *action.replaceExpression() : *emptyReplacement;
    const uint64_t count = runner_->applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
        *action.findExpression(), prepared.findAttributes.get(), action.matchOptions(), action.matchLocation(),
        replacement, prepared.replaceAttributes.get());
    // Forced, because a report less than 0.1 seconds earlier would otherwise swallow the end of
    // the phase.
    updatePhaseProgressForce(1.0, true);
    return count;
}

void VXFindSetRunContext::finish()
{
    // False after an abort or when the result could not be applied. A run that replaced nothing
    // ends as true and leaves the document alone.
    bool finished = !aborted_;
    if (finished && runner_->replaceCount() > 0)
        finished = applyResult();
    if (completionBlock_ && !callbacksDropped_)
        completionBlock_(finished);
}

bool VXFindSetRunContext::applyResult()
{
    VXTarsinDocumentModel* model = frontClient_ ? frontClient_->documentModel() : nullptr;
    if (!model || !startText_)
        return false;
    const std::optional<VXChangedStretch> ran = changedStretchBetween(startText_.get(), runner_->documentString());
    // Replacements that left the text as it was count as success, with no edit made.
    if (!ran)
        return true;
    // Where the run's stretch stands in the live text: an edit made during
    // the run wholly before it moves it, one wholly after it leaves it; an
    // edit inside it would be undone by the run's copy, so the run gives way.
    uint64_t location = ran->before.location;
    if (const std::optional<VXChangedStretch> edited = changedStretchBetween(startText_.get(), model->mainTextString())) {
        // If the run changed 100 to 110 and an edit put 8 characters in place of 3 at 20, the
        // location becomes 105. An edit ending exactly at 100 still counts as before, one starting
        // at 110 as after, and one at 105 refuses the result. The lengths are signed here because
        // an edit may shorten the text.
        if (pf::maxRange(edited->before) <= ran->before.location)
            location = uint64_t(int64_t(location) + int64_t(edited->after.length) - int64_t(edited->before.length));
        else if (pf::maxRange(ran->before) > edited->before.location) {
            VXLog_imp(1, "find set run: the main text changed where the run replaced; nothing was applied");
            return false;
        }
    }
    model->willPerformEdit();
    // One undoable change: only the stretch from the first change to the
    // last goes back, so only it is laid out again and kept for the undo.
    model->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        // The range replaced has the length the stretch had before the run, at its place in the
        // live text; the new text is cut from the runner's copy by its length after the run.
        model->replaceTextInRangeWithAttributedString(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(),
                VXTextLocationRangeMake(VXTextLocationMakePlain(location), ran->before.length))
                .get(),
            runner_->documentString()->attributedSubstringFromRange(ran->after).get());
        // Follows the replacement within the same block, so that the text and its cross-references
        // change together.
        updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(
            model->textWrapper(), runner_->xrefTargets(), model->autotitleConfiguration(), nullptr);
    });
    return true;
}

void VXFindSetRunContext::abort()
{
    // The flag goes up before the runner is told, so that the worker finds it set when the runner
    // returns early. An abort before the start has no runner to tell, but a later start then runs
    // no action and completes with false.
    aborted_ = true;
    if (runner_)
        runner_->abort();
}

void VXFindSetRunContext::setProgressPhaseCount(uint64_t count)
{
    // The phase index counts from 1 once progressPhaseStart has raised it. The zero time stamp
    // lets the first report through.
    progressPhaseCount_ = count;
    currentProgressPhaseIndex_ = 0;
    progressPhaseProgress_ = 0;
    lastProgressNotificationTimeStamp_ = 0;
}

void VXFindSetRunContext::progressPhaseStart()
{
    ++currentProgressPhaseIndex_;
    updatePhaseProgressForce(0, true);
}

void VXFindSetRunContext::updatePhaseProgressForce(double value, bool force)
{
    progressPhaseProgress_ = value;
    if (!applicationProgressBlock_ || progressPhaseCount_ == 0)
        return;
    const double now = secondsNow();
    // Unforced reports pass only when more than 0.1 seconds have gone by since the last one sent,
    // which keeps a fast run from flooding the main thread.
    if (!force && !(now - lastProgressNotificationTimeStamp_ > 0.1))
        return;
    lastProgressNotificationTimeStamp_ = now;
    const double share = 1.0 / double(progressPhaseCount_);
    // Each phase has an equal share: halfway through the second of four, 0.5 × 0.25 + 1 × 0.25 =
    // 0.375.
    const double fraction = value * share + double(currentProgressPhaseIndex_ - 1) * share;
    pf::Ref<VXFindSetRunContext> self(this);
    // The posted call takes its own copy of the block. Whether callbacks were dropped is asked
    // only when it runs, so reports already waiting fall silent too.
    ProgressBlock block = applicationProgressBlock_;
    pf::dispatchAsyncMain([self, block, fraction] {
        if (!self->callbacksDropped_)
            block(fraction);
    });
}
