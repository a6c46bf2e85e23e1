// The Library Folder pane: whether the person's libraries live in the
// default library folder or in a shared folder they name (one a sync tool
// of theirs may share between machines), what each folder holds library by
// library, and the switch between the two, which may first copy the
// libraries from the side being left to the side being entered. The copy
// runs in the background behind a wait dialog that the person can leave;
// files copied before a failure or a cancel stay where they were copied.

#include "app/preferences/VXPreferencesWindowController.h"

#include "app/preferences/VXPreferencesPaneBuilder.h"
#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"
#include "attributes/interface/VXLocalization.h"
#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/panels/VXLimboDialog.h"
#include "controls/panels/VXModalBooleanOptionGetterPanel.h"
#include "controls/panels/VXPanelParts.h"
#include "controls/views/VXLabelView.h"
#include "controls/views/VXSimpleColorView.h"

#include "pf/Dispatch.h"
#include "pf/Error.h"
#include "pf/String.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Application.h"
#include "pf/ui/TextField.h"
#include "pf/ui/Timer.h"
#include "pf/ui/View.h"

#include <atomic>
#include <mutex>

namespace {

// 17 rows: a pane height no other pane has, so the window tells them apart.
constexpr int kLibraryFolderRows = 17;
// The summaries stand in two such columns with 20 between them: the second starts at 250 + 20 =
// 270 and ends at 520, which has to fit the pane's width.
constexpr double kSummaryWidth = 250;
// Measured down from the top of row 4, so it has to fit in rows 4 to 16; a change here may need a
// change of kLibraryFolderRows.
constexpr double kSummaryHeight = 340;

// Holds the one replaceable asker for the whole program, made on first use and empty until
// setLibraryFolderAsker fills it. It is returned by reference so that the setter can exchange it.
VXPreferencesWindowController::LibraryFolderAsker& libraryFolderAsker()
{
    static VXPreferencesWindowController::LibraryFolderAsker asker;
    return asker;
}

// An installed asker answers in place of the modal panel. No value means the question was
// cancelled; otherwise the value is the state of the copy option, so false still agrees to the
// switch.
std::optional<bool> askAboutLibraryFolder(const VXPreferencesWindowController::LibraryFolderQuestion& question)
{
    if (libraryFolderAsker())
        return libraryFolderAsker()(question);
    return VXModalBooleanOptionGetterPanel::runWithTitle(question.title, question.message, nullptr,
                                                         question.primaryButtonTitle, VXLocalizedString("Cancel"),
                                                         question.optionTitle, question.optionValue);
}

void warn(const QString& message, const QString& informative, pf::ui::Window* window)
{
    pf::ui::Alert alert;
    alert.style = pf::ui::Alert::Style::Warning;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.buttons = {VXLocalizedString("OK")};
    alert.runModal(window);
}

// What the background copy and the wait dialog share. The dialog reads ok
// and error only once done is set; the copy reads cancelled between and
// during its operations.
struct LibraryCopyState {
    // Starts true so that a copy with no operations at all counts as a success and the switch goes
    // ahead.
    std::atomic<bool> ok{true};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    // Guards error, which is a plain reference and not atomic like the flags.
    std::mutex errorLock;
    pf::Ref<pf::Error> error;
};

} // namespace

// Hands back the asker that was in place, so the caller can restore it later. Setting an empty one
// brings the modal panel back.
VXPreferencesWindowController::LibraryFolderAsker VXPreferencesWindowController::setLibraryFolderAsker(LibraryFolderAsker asker)
{
    LibraryFolderAsker previous = std::move(libraryFolderAsker());
    libraryFolderAsker() = std::move(asker);
    return previous;
}

// The button that adjustCloudSync leaves visible: index 1, "Use Default Folder...", while the
// shared folder is switched on, otherwise index 0.
VXBlockBasedButton* VXPreferencesWindowController::cloudsync_on_button_() const
{
    return cloudsync_onButtons_[VXCloudManager::sharedManager()->cloudSyncOn() ? 1 : 0];
}

std::unique_ptr<pf::ui::View> VXPreferencesWindowController::makeLibraryFolderPane()
{
    VXPreferencesPaneBuilder pane(kPaneWidth, kLibraryFolderRows, rtl_);
    const double x = VXPreferencesPaneBuilder::kLabelWidth;
    pane.label(0, VXLocalizedString("Shared folder:"));
    cloudsync_folder_ = pane.field(0, 0, 300, [this] { cloudsync_folder_fieldAction(); });
    cloudsync_status_ = pane.note(1, x, 380, QString());
    // The switch's two titles: one button each, the one that applies shown.
    for (const bool on : {false, true})
        cloudsync_onButtons_[on] = static_cast<VXBlockBasedButton*>(pane.view().addSubview(VXMakePanelButton(
            pane.frameInRow(2, x, 200, 24),
            on ? VXLocalizedString("Use Default Folder...") : VXLocalizedString("Use Shared Folder..."), false, [this] {
                // The action shows modal panels and may hide the very button clicked, so it is
                // handed to performLater and not run inside the click.
                pf::ui::Application::shared()->performLater([this] { cloudsync_on_buttonAction(); });
            })));

    // The two summaries side by side, the default folder's at the leading side.
    const auto summary = [&](double column, const QString& caption, VXLabelView** captionView, VXSimpleColorView** frameView) {
        *captionView = pane.note(3, column, kSummaryWidth, caption);
        const pf::Rect top = pane.frameInRow(4, column, kSummaryWidth, VXPreferencesPaneBuilder::kRowHeight);
        // Aligns the frame's top edge with the top of row 4 and lets it extend downwards, with y
        // growing upwards. For a row 28 high at y 400 the top is 428, so the frame starts at 428 -
        // 340 = 88.
        const pf::Rect frame = pf::makeRect(top.origin.x, top.origin.y + VXPreferencesPaneBuilder::kRowHeight - kSummaryHeight,
                                            kSummaryWidth, kSummaryHeight);
        auto background = std::make_unique<VXSimpleColorView>(frame);
        background->setFrameColor(VXFColor_InterfaceColor(37, 0));
        background->setFrameWidth(1);
        background->setBackgroundColor(VXFColor_InterfaceColor(38, 0));
        background->setCornerRadius(4);
        *frameView = static_cast<VXSimpleColorView*>(pane.view().addSubview(std::move(background)));
        // Inset by 8 on each side, which leaves 250 - 16 = 234 by 340 - 16 = 324 for the text. The
        // label belongs to the frame view, which belongs to the pane.
        auto text = std::make_unique<VXLabelView>(pf::makeRect(8, 8, kSummaryWidth - 16, kSummaryHeight - 16), QString(), 12, false);
        return static_cast<VXLabelView*>((*frameView)->addSubview(std::move(text)));
    };
    cloudsync_summaryLocal_ = summary(0, VXLocalizedString("Default folder"), &cloudsync_captionLocal_, &cloudsync_frameLocal_);
    cloudsync_summaryCloud_ = summary(kSummaryWidth + 20, VXLocalizedString("Shared folder"), &cloudsync_captionCloud_,
                                      &cloudsync_frameCloud_);
    return pane.takeView();
}

// Reads the whole state afresh from the manager and shows it. Each way out of the folder field and
// the switch ends here, so the pane shows what was stored, not what was asked for. Before the pane
// is built there are no buttons, and the call does nothing.
void VXPreferencesWindowController::adjustCloudSync()
{
    if (!cloudsync_onButtons_[0])
        return;
    VXCloudManager* manager = VXCloudManager::sharedManager();
    const bool on = manager->cloudSyncOn();
    cloudsync_onButtons_[0]->setHidden(on);
    cloudsync_onButtons_[1]->setHidden(!on);
    showInField(cloudsync_folder_, manager->cloudFolder());

    QString status;
    // Stays true unless the shared folder is both available and switched on. With the switch on
    // but the folder unreachable, the button still offers "Use Default Folder..." while the
    // default folder is marked as in use: the button follows the setting, the frames follow what
    // can be used.
    bool localInUse = true;
    switch (manager->availabilityStatus()) {
    case VXCloudAvailable:
        status = on ? VXLocalizedString("Enabled") : VXLocalizedString("Disabled");
        localInUse = !on;
        break;
    case VXCloudUnreachable:
        status = VXLocalizedString("Shared folder not reachable");
        break;
    case VXCloudNoFolder:
        status = VXLocalizedString("No shared folder named");
        break;
    default:
        break;
    }
    // A status the switch above does not name leaves the text empty, and the label is then cleared
    // instead of showing a bare "Status:".
    cloudsync_status_->setText(status.isEmpty() ? QString() : VXLocalizedString("Status: %1").arg(status));
    cloudsync_localInUse_ = localInUse;
    cloudsync_frameLocal_->setFrameWidth(localInUse ? 2 : 1);
    cloudsync_frameCloud_->setFrameWidth(localInUse ? 1 : 2);
    cloudsync_captionLocal_->setText(localInUse ? VXLocalizedString("Default folder (in use)") : VXLocalizedString("Default folder"));
    cloudsync_captionCloud_->setText(localInUse ? VXLocalizedString("Shared folder") : VXLocalizedString("Shared folder (in use)"));
    adjustCloudSyncSummary();
}

void VXPreferencesWindowController::adjustCloudSyncSummary()
{
    if (!cloudsync_summaryLocal_)
        return;
    QString local, cloud;
    // Adds one line per library, with the line break before every line but the first, so the text
    // has no trailing break. A name "Styles" and a summary "3 items" give "Styles: 3 items."
    const auto append = [](QString& text, const QString& name, const QString& summary) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QStringLiteral("%1: %2.").arg(name, summary);
    };
    for (VXCloudSyncClientProtocol* client : VXCloudSyncManager::sharedManager()->allManagers()) {
        const QString name = client->cloudSyncClientName();
        QString shared = client->cloudSyncClientCloudSummary();
        // Null and empty mean different things here: null is a folder that cannot be read, empty a
        // folder with nothing in it. Null must be tested first, because isEmpty is true for a null
        // string too.
        if (shared.isNull())
            shared = VXLocalizedString("<no folder access>");
        else if (shared.isEmpty())
            shared = VXLocalizedString("empty");
        append(local, name, client->cloudSyncClientLocalSummary());
        append(cloud, name, shared);
    }
    cloudsync_summaryLocal_->setText(local);
    cloudsync_summaryCloud_->setText(cloud);
}

void VXPreferencesWindowController::triggerCloudSyncAdjust()
{
    // The timer may fire after the controller is gone. The callback holds only a weak pointer to
    // lifetime_ and checks it before touching any member.
    const std::weak_ptr<bool> alive = lifetime_;
    cloudsync_adjustTimer_ = pf::ui::Timer::scheduled(cloudsync_adjustDelay_, false, [this, alive] {
        if (alive.expired())
            return;
        cloudsync_adjustTimer_.reset();
        adjustCloudSync();
    });
}

void VXPreferencesWindowController::cloudsync_folder_fieldAction()
{
    const QString typed = cloudsync_folder_->stringValue().trimmed();
    VXCloudManager* manager = VXCloudManager::sharedManager();
    // The comparison uses the trimmed text, so stray spaces around an unchanged path do not set
    // the folder again.
    if (typed != manager->cloudFolder())
        manager->setCloudFolder(typed);
    // A relative path is refused: the field shows what is stored.
    adjustCloudSync();
}

// Checks that the switch is possible, asks, then either switches at once or copies first. The
// target is worked out from the setting as it stands when the action runs, not from the button
// that was clicked.
void VXPreferencesWindowController::cloudsync_on_buttonAction()
{
    VXCloudManager* manager = VXCloudManager::sharedManager();
    const bool target = !manager->cloudSyncOn();
    // Only entering the shared folder needs it to be available. Leaving is allowed when it is
    // unreachable, so the person is not stuck with it.
    if (target && manager->availabilityStatus() != VXCloudAvailable) {
        adjustCloudSync();
        warn(VXLocalizedString("Shared Folder Not Available"),
             VXLocalizedString("To use a shared folder, name a folder that exists and that you may write to."), window_.get());
        return;
    }
    LibraryFolderQuestion question;
    if (target) {
        question.title = question.primaryButtonTitle = VXLocalizedString("Use Shared Folder");
        question.message = VXLocalizedString("When the shared folder is in use, Tarsin will use settings and resources stored "
                                             "in it. Would you like to use the shared folder?");
        question.optionTitle = VXLocalizedString("Copy current settings and resources to the shared folder");
        // The copy is offered ticked only if the shared folder is empty. If it already holds
        // something, copying into it takes a deliberate tick.
        question.optionValue = VXCloudSyncManager::sharedManager()->cloudEmpty();
    } else {
        question.title = question.primaryButtonTitle = VXLocalizedString("Use Default Folder");
        question.message = VXLocalizedString("When the default folder is in use, Tarsin will use settings and resources stored "
                                             "in the default library folder. Would you like to use the default folder?");
        question.optionTitle = VXLocalizedString("Copy current settings and resources from the shared folder");
        question.optionValue = false;
    }
    const std::optional<bool> copy = askAboutLibraryFolder(question);
    // Tests whether there was an answer at all; the test of *copy further down is about the tick.
    // Cancelling leaves the setting alone, while an answer of false switches without copying.
    if (!copy) {
        adjustCloudSync();
        return;
    }
    if (!*copy) {
        manager->setCloudSyncOn(target);
        adjustCloudSync();
        return;
    }
    copyLibrariesAndSwitch(target);
}

// Copies first and changes the setting only once every operation has succeeded, so a failed or
// cancelled copy leaves the program on the folder it was using.
void VXPreferencesWindowController::copyLibrariesAndSwitch(bool target)
{
    // The operations are made here, on the main thread the managers live
    // on; only running them goes to the background.
    std::vector<pf::Ref<VXAssetRepoCopyOperation>> operations;
    for (VXCloudSyncClientProtocol* client : VXCloudSyncManager::sharedManager()->allManagers())
        if (pf::Ref<VXAssetRepoCopyOperation> operation =
                target ? client->localToCloudCopyOperation() : client->cloudToLocalCopyOperation())
            operations.push_back(std::move(operation));
    // Shared by the background task and the dialog, so it lives until the last of them lets go.
    // The task may still be running after the person has left the dialog; it captures the state
    // and the operations but not the controller.
    auto state = std::make_shared<LibraryCopyState>();
    pf::dispatchAsyncGlobal([state, operations] {
        for (const auto& operation : operations) {
            if (state->cancelled)
                break;
            pf::Ref<pf::Error> error;
            // The block lets a running operation notice a cancel, where the check at the top of
            // the loop only catches one between operations.
            const bool ok = operation->runSynchronouslyWithAbortBlockError([state] { return bool(state->cancelled); }, &error);
            // Overwritten by each operation, but the loop stops at the first failure, so the last
            // value speaks for the whole run. If the second of three fails, the third never starts
            // and ok stays false.
            state->ok = ok;
            if (!ok) {
                std::lock_guard<std::mutex> lock(state->errorLock);
                state->error = error;
                break;
            }
        }
        // Must remain the last write: once the dialog sees done it reads ok and error and expects
        // them to be final.
        state->done = true;
    });
    VXLimboDialog::runDialogTitle(
        VXLocalizedString("Library Folder"),
        target ? VXLocalizedString("Copying local files to the shared folder.")
               : VXLocalizedString("Copying shared files to the local folder."),
        VXLocalizedString("Cancel"), [state] { return bool(state->done); },
        [this, state, target](VXLimboDialog& dialog) {
            // Checked before ok, because a cancelled run may still have ok at true, which would
            // switch folders, or at false, which would show a warning for something the person
            // chose. The copy is told to stop but is not waited for.
            if (!dialog.shouldContinue()) {
                state->cancelled = true;
            } else if (state->ok) {
                VXCloudManager::sharedManager()->setCloudSyncOn(target);
            } else {
                pf::Ref<pf::Error> error;
                {
                    // Held only while the reference is copied, not while the modal warning is
                    // open.
                    std::lock_guard<std::mutex> lock(state->errorLock);
                    error = state->error;
                }
                // An operation may fail without giving an error, and the message then says
                // "unknown".
                const QString reason = error ? error->localizedDescription() : VXLocalizedString("unknown");
                warn(VXLocalizedString("Library Folder"),
                     VXLocalizedString("Copying files to or from the shared folder failed because of error: %1.").arg(reason),
                     window_.get());
            }
            adjustCloudSync();
        });
}
