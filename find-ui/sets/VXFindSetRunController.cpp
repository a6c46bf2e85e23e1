/*
 * Turns the state of the window's lists into a caption, an enabled run button and, on a press, one
 * run over the front document. adjustControlView and playCurrentSetOrActions branch on the same
 * selection, so the caption and what really runs have to be changed together. A press leads to
 * startRun, which fills a fresh run context, blocks editing and enters the owner's modal session;
 * the context's callbacks then feed the progress display and the log until runEnded undoes those
 * steps. currentRunContext_ is the shared switch: while it is set, a press stops the run instead
 * of starting one.
 */
#include "find-ui/sets/VXFindSetRunController.h"

#include "find-ui/sets/VXFindSetRunControllerOwner.h"
#include "find-ui/sets/VXFindSetWindowClient.h"

#include "libraries/findsets/VXFindAction.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindSet.h"
#include "libraries/findsets/VXFindSetManager.h"
#include "attributes/interface/VXLocalization.h"

#include <algorithm>

namespace {

// In the run's caption the name of a set or a single action is quoted, as in: Running "Cleanup"
// with Draft. The fixed texts for the library and for several actions go without quotes.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

} // namespace

// The window passes itself as owner from its own initializer list, so nothing may be called on the
// owner here. Owner and stores are borrowed and have to outlive the controller.
VXFindSetRunController::VXFindSetRunController(VXFindSetRunControllerOwner* owner, VXFindActionManager* actions,
                                               VXFindSetManager* sets)
    : owner_(owner), actions_(actions ? actions : VXFindActionManager::sharedManager()),
      sets_(sets ? sets : VXFindSetManager::sharedManager())
{
}

VXFindSetRunController::~VXFindSetRunController()
{
    // A run still going on must not call back into a controller that is
    // gone; it applies nothing, and its document takes edits again.
    if (currentRunContext_) {
        // Dropped before the abort, since abort only asks the worker to stop and the completion
        // would still arrive later.
        currentRunContext_->dropCallbacks();
        currentRunContext_->abort();
        // With the callbacks dropped runEnded is not reached, so the call that pairs with
        // willRunFindSet is made here, on the client the run was started with.
        if (VXFindSetWindowClient* client = currentRunContext_->frontClient())
            client->didRunFindSet();
    }
}

// ---- clients ----

void VXFindSetRunController::registerClient(VXFindSetWindowClient* client)
{
    // Null and an already listed client are ignored, so one unregisterClient is enough however
    // often a document registered.
    if (client && std::find(clientList_.begin(), clientList_.end(), client) == clientList_.end())
        clientList_.push_back(client);
    adjustControlView();
}

void VXFindSetRunController::unregisterClient(VXFindSetWindowClient* client)
{
    // The pointers are borrowed, so a document unregisters before it goes away. A client that is
    // not listed changes nothing.
    clientList_.erase(std::remove(clientList_.begin(), clientList_.end(), client), clientList_.end());
    adjustControlView();
}

VXFindSetWindowClient* VXFindSetRunController::frontClient() const
{
    // Only the front-most document counts: with A in front of B and only B registered the answer
    // is none, not B.
    const std::vector<VXFindSetWindowClient*> documents = owner_->orderedDocuments();
    if (documents.empty())
        return nullptr;
    VXFindSetWindowClient* front = documents.front();
    return std::find(clientList_.begin(), clientList_.end(), front) != clientList_.end() ? front : nullptr;
}

// ---- controls ----

void VXFindSetRunController::adjustControlView()
{
    const int rows = owner_->numberOfActionRows();
    const QStringList selected = owner_->selectedActionIDs();
    const int64_t selectedCount = selected.size();
    const std::optional<QString> setID = owner_->currentFindSetID();

    // With 12 rows, 3 of them selected, in a set named Cleanup, this gives: 3 of 12 selected in
    // "Cleanup". Without a selection it starts with 12 items, and in the library the set's part is
    // left off.
    QString header;
    if (rows > 0)
        header = selectedCount > 0 ? VXLocalizedStringWithFormat("%ld of %ld selected", selectedCount, int64_t(rows))
                                   : VXLocalizedStringWithFormat("%ld items", int64_t(rows));
    else
        header = VXLocalizedString("no items");
    if (setID)
        header = VXLocalizedStringWithFormat("%@ in \"%@\"", header, sets_->findSetNameForIdentifier(*setID));
    actionListHeaderText_ = header;

    // The cases are tried in order: no document rules out everything else, then the selection
    // decides, and only without one do the set or the library count.
    QString caption;
    VXFindSetWindowClient* client = frontClient();
    if (!client) {
        caption = VXLocalizedString("No Document to run Actions with");
        playEnabled_ = false;
    } else if (selectedCount > 1) {
        caption = VXLocalizedStringWithFormat("Run %ld Find Actions with \"%@\"", selectedCount,
                                              client->findSetClientName());
        playEnabled_ = true;
    } else if (selectedCount == 1) {
        // A single action has to be readable for the button to work. Several selected actions are
        // not checked here; those whose names the run does not find show up in the log as missing.
        playEnabled_ = canReadAction(selected.front());
        caption = playEnabled_ ? VXLocalizedStringWithFormat("Run \"%@\" with \"%@\"",
                                                             actions_->findActionNameWithID(selected.front()),
                                                             client->findSetClientName())
                               : VXLocalizedString("Find Action not found");
    } else if (rows > 0) {
        caption = setID ? VXLocalizedStringWithFormat("Run \"%@\" with \"%@\"", sets_->findSetNameForIdentifier(*setID),
                                                      client->findSetClientName())
                        : VXLocalizedStringWithFormat("Run All Find Actions with \"%@\"", client->findSetClientName());
        playEnabled_ = true;
    } else {
        caption = VXLocalizedString("No Find Actions available");
        playEnabled_ = false;
    }
    // The owner is told after the header, caption and playEnabled_ are all set, because it reads
    // them back while it redraws.
    progressDisplay().setCaption(caption);
    tellControlsChanged();
}

void VXFindSetRunController::playCurrentSetOrActions()
{
    // The context stays set until runEnded, so a second press before the worker has stopped just
    // asks again and cannot start another run.
    if (currentRunContext_) {
        currentRunContext_->abort();
        return;
    }
    VXFindSetWindowClient* client = frontClient();
    const int rows = owner_->numberOfActionRows();
    if (!client || rows <= 0)
        return;
    const QStringList selected = owner_->selectedActionIDs();
    QStringList identifiers;
    pf::Ref<VXFindAction> overriding;
    QString runName;
    if (selected.size() == 1) {
        // Checked again at the press, as the store may have changed since the caption was made.
        if (!canReadAction(selected.front()))
            return;
        // The identifier is passed on even though the editor's action runs in its place, because
        // the names in the progress display and the log come from the identifiers.
        identifiers = selected;
        // The action as the editor holds it, unsaved changes included.
        overriding = owner_->pullFindActionFromModel();
        runName = quoted(actions_->findActionNameWithID(selected.front()));
    } else if (selected.isEmpty()) {
        if (const std::optional<QString> setID = owner_->currentFindSetID()) {
            // The whole set, whatever the action filter shows of it.
            if (const pf::Ref<VXFindSet> set = sets_->findSetWithID(*setID))
                identifiers = set->findActions();
            runName = quoted(sets_->findSetNameForIdentifier(*setID));
        } else {
            // Taken from the store and not from the list's rows, so the run covers the library and
            // not just what is shown.
            identifiers = actions_->allActions();
            runName = VXLocalizedString("All Find Actions");
        }
    } else {
        identifiers = selected;
        runName = VXLocalizedStringWithFormat("%ld Find Actions", int64_t(selected.size()));
    }
    startRun(client, identifiers, std::move(overriding), runName);
}

void VXFindSetRunController::startRun(VXFindSetWindowClient* client, const QStringList& identifiers,
                                      pf::Ref<VXFindAction> overriding, const QString& runName)
{
    const QString caption = VXLocalizedStringWithFormat("Running %@ with %@", runName, client->findSetClientName());
    VXFindSetProgressDisplay& display = progressDisplay();
    display.setCaption(caption);
    display.setDetail(QString());

    // A context runs once, so each run gets a new one. It is set before tellControlsChanged below,
    // since playButtonImageName looks at it to choose the stop image, and it is filled before the
    // run call, which reads the actions from it.
    currentRunContext_ = VXFindSetRunContext::create(actions_);
    currentRunContext_->setFindActions(identifiers);
    currentRunContext_->setFrontClient(client);
    currentRunContext_->setOverridingFindAction(std::move(overriding));
    // The context reports a fraction and the display takes percent: 0.25 is shown as 25.
    currentRunContext_->setApplicationProgressBlock([this](double fraction) {
        progressDisplay().setProgress(fraction * 100);
    });

    display.setProgress(0);
    display.setInProcess(true);
    tellControlsChanged();   // the run button becomes the stop button
    addLogLineWithTypeNameCount(LogRunStarted, caption, 0);
    // Editing is blocked before the run call, so that no edit falls between the copy of the text
    // the worker gets and the block.
    client->willRunFindSet();

    currentRunContext_->runActionsWithIterationPrefixIterationSuffixCompletionBlock(
        [this](uint64_t, const std::optional<QString>& name, uint64_t) {
            if (name)
                progressDisplay().setDetail(*name);
        },
        [this](uint64_t index, const std::optional<QString>& name, uint64_t count) {
            // The context may be asked about this action now because its entry is written before
            // the suffix is sent. What was replaced before the search stopped still counts and is
            // logged.
            if (name && currentRunContext_ && currentRunContext_->actionStopped(index))
                addLogLineWithTypeNameCount(LogActionStopped,
                                            *name + QLatin1Char(' ') + VXLocalizedString("(Search Stopped)"), count);
            else if (name)
                addLogLineWithTypeNameCount(LogActionRan, *name, count);
            else
                addLogLineWithTypeNameCount(LogActionMissing, VXLocalizedString("Missing Action"), count);
        },
        [this, client](bool finished) { runEnded(client, finished); });
    // The modal session is ended by runEnded, so it is entered only while a run is there to end
    // it. With the window as owner the call returns when the session is over, and the callbacks
    // above arrive inside it.
    if (currentRunContext_)
        owner_->runModalSession();
}

void VXFindSetRunController::runEnded(VXFindSetWindowClient* client, bool finished)
{
    // The document takes edits again before anything else happens, whether the run finished or was
    // stopped.
    client->didRunFindSet();
    addLogLineWithTypeNameCount(finished ? LogRunFinished : LogRunStopped, QString(), 0);
    VXFindSetProgressDisplay& display = progressDisplay();
    display.setDetail(VXLocalizedString(finished ? "Done" : "Stopped"));
    display.setInProcess(false);
    // Cleared before adjustControlView, whose call to the owner would otherwise still draw the
    // stop button. The modal session ends last, when the window already shows its idle state.
    currentRunContext_ = nullptr;
    adjustControlView();
    owner_->stopModalSession();
}

VXFindSetProgressDisplay& VXFindSetRunController::progressDisplay()
{
    // Made on first use. progressDisplay_ stays the working pointer after the ownership has moved
    // to the toolbar.
    if (!progressDisplay_) {
        ownedProgressDisplay_ = std::make_unique<VXFindSetProgressDisplay>();
        progressDisplay_ = ownedProgressDisplay_.get();
    }
    return *progressDisplay_;
}

std::unique_ptr<VXFindSetProgressDisplay> VXFindSetRunController::takeProgressDisplay()
{
    // Makes sure there is a display to hand over. Only the first call yields one: later the
    // working pointer is set, no new display is made and the result is null.
    progressDisplay();
    return std::move(ownedProgressDisplay_);
}

bool VXFindSetRunController::canReadAction(const QString& identifier) const
{
    // Being listed in the store is not enough: the action must also load.
    return actions_->hasFindActionWithID(identifier) && actions_->findActionWithID(identifier);
}

void VXFindSetRunController::tellControlsChanged()
{
    if (owner_)
        owner_->findSetRunControlsChanged();
}

// ---- toolbar ----

QStringList VXFindSetRunController::toolbarAllowedItemIdentifiers()
{
    return {VXFindSetWindowProgressDisplayIdentifier, VXFindSetWindowPlayButtonIdentifier};
}

QStringList VXFindSetRunController::toolbarDefaultItemIdentifiers()
{
    // The flexible space is listed on both sides to centre the two items; the window builds a view
    // for the first one only.
    return {VXFindSetWindowFlexibleSpaceIdentifier, VXFindSetWindowPlayButtonIdentifier,
            VXFindSetWindowProgressDisplayIdentifier, VXFindSetWindowFlexibleSpaceIdentifier};
}

// The run button keeps the state it had when the run started, so that it
// stays usable as the stop button.
bool VXFindSetRunController::validateToolbarItem(const QString& identifier) const
{
    return identifier == VXFindSetWindowPlayButtonIdentifier ? playEnabled_ : true;
}

QString VXFindSetRunController::playButtonImageName() const
{
    // Follows the context directly, so the image changes as soon as the owner redraws after a
    // start or an end.
    return currentRunContext_ ? QStringLiteral("find_set_toolbar_stop") : QStringLiteral("find_set_toolbar_play");
}

QString VXFindSetRunController::playButtonLabel() { return VXLocalizedString("Run"); }

QString VXFindSetRunController::progressDisplayPaletteLabel() { return VXLocalizedString("Progress Display"); }

// ---- log ----

void VXFindSetRunController::addLogLineWithTypeNameCount(uint32_t type, const QString& name, uint64_t count)
{
    // Lines collect across runs until clearLog. The owner hears of each one after it is added, so
    // it can scroll to it.
    logLines_.push_back({type, name, count, QDateTime::currentDateTime()});
    if (owner_)
        owner_->findSetRunLogChanged();
}

void VXFindSetRunController::clearLog()
{
    logLines_.clear();
    if (owner_)
        owner_->findSetRunLogChanged();
}

QString VXFindSetRunController::logObjectValueForColumnRow(const QString& column, int row) const
{
    // A view may still ask for a row after the log was cleared; it gets an empty text.
    if (row < 0 || row >= numberOfLogRows())
        return QString();
    const LogLine& line = logLines_[size_t(row)];
    if (column == QLatin1String("icon")) {
        // A stopped search counts as a failure here although its replacements stay, so that the
        // user notices the incomplete pass.
        if (line.type == LogActionMissing || line.type == LogActionStopped)
            return QStringLiteral("find_set_log_failure");
        return line.type == LogActionRan ? QStringLiteral("find_set_log_success") : QString();
    }
    if (column == QLatin1String("date"))
        return line.date.toString(QStringLiteral("HH:mm:ss"));
    if (column == QLatin1String("title")) {
        // runEnded logs its line without a name, so the title is made from the type. The line of a
        // started run shows the run's caption.
        if (line.type == LogRunFinished)
            return VXLocalizedString("Done");
        return line.type == LogRunStopped ? VXLocalizedString("Stopped") : line.name;
    }
    // Only actions that ran have a number, a zero included; a missing action leaves the column
    // blank.
    if (column == QLatin1String("count"))
        return line.type == LogActionRan || line.type == LogActionStopped
                   ? pf::stringWithFormat("%ld", int64_t(line.count))
                   : QString();
    return QString();
}
