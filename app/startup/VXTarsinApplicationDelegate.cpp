/*
 * Drives the run from launch to exit: it makes the shared managers and palettes, starts the
 * start-up sequence, and hands the editors their attribute and style interfaces. Paths and texts
 * to open are queued in two pending lists, which the sequence's welcome step empties; once the
 * sequence is past that step, a request empties them at once. The steps are installed at
 * construction but read the flags, lists and callbacks only when they run, so the callbacks can be
 * set after construction. The delegate registers itself with the palette manager and the editors
 * during launch, and its destructor takes those registrations back.
 */
#include "app/startup/VXTarsinApplicationDelegate.h"
#include "app/preferences/VXAutoExpanderPanel.h"

#include "app/controller/VXTarsinDocumentController.h"
#include "app/network/VXGA4Event.h"
#include "app/network/VXTarsinUpdateManager.h"
#include "app/startup/VXCrashLogKeeper.h"
#include "app/startup/VXTarsinSettingsImport.h"
#include "app/support/VXInstallationInfo.h"

#include "rtf/rtfimport/VXRTFFontManager.h"
#include "foundation/logging/VXLog.h"
#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"
#include "libraries/languages/VXTextLanguageManagerImp.h"
#include "libraries/markers/VXMarkersManager.h"
#include "libraries/xrefformats/VXXrefFormatManager.h"
#include "libraries/templates/VXTemplateManager.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "typesetting/hyphenation/preferences/VXHyphenationManager.h"
#include "controls/panels/VXPalettesEnabling.h"
#include "palettes/autotitles/VXAutotitleTPalette.h"
#include "palettes/crossrefs/VXCrossReferencePalette.h"
#include "palettes/character/VXCharacterPalette.h"
#include "palettes/character/VXCharacterTPalette.h"
#include "palettes/lists/VXListPalette.h"
#include "palettes/lists/VXListTPalette.h"
#include "palettes/markers/VXMarkingsPalette.h"
#include "palettes/notes/VXNoteManager.h"
#include "palettes/paragraph/VXParagraphPalette.h"
#include "palettes/paragraph/VXParagraphTPalette.h"
#include "palettes/page/VXPagePalette.h"
#include "palettes/page/VXPageTPalette.h"
#include "palettes/section/VXSectionPalette.h"
#include "palettes/section/VXSectionTPalette.h"
#include "palettes/statistics/VXStatisticsPalette.h"
#include "palettes/tables/VXTablePalette.h"
#include "palettes/tables/VXTableTPalette.h"
#include "palettes/windows/VXTPaletteWindow.h"
#include "pf/ui/Window.h"
#include "window/container/VXTarsinDocumentWindow.h"
#include "window/styles/VXNewCharacterStyleManager.h"
#include "window/styles/VXNewListStyleManager.h"
#include "window/styles/VXTableStyleManager.h"
#include "window/styles/VXNewPageStyleManager.h"
#include "window/styles/VXNewParagraphStyleManager.h"
#include "window/styles/VXSectionStyleManager.h"
#include "window/views/VXCommandTable.h"

#include "pf/UserDefaults.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

// Points to the delegate constructed last and owns nothing; null before the first is made and
// after that one is destroyed.
VXTarsinApplicationDelegate* sharedInstance_ = nullptr;

// Each manager's start is logged in diagnostic runs, so that the order can
// be read back.
void started(const char* manager)
{
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "%s %s", "initManagersAndWarmupCaches", manager);
}

// The settings are read lazily and a missing or unreadable file reads as
// the defaults; the log says which it was. The file is judged before the
// run's first registrations write it.
enum class SettingsFileState { Unknown, Readable, Missing, Unreadable };
// Kept for the whole process, because once the settings have been written a missing file would
// look like a readable one.
SettingsFileState settingsFileState_ = SettingsFileState::Unknown;

// The order of the tests decides the answer. A folder at the settings path exists but is not a
// file, so it counts as Unreadable, not Missing. Opening the file is the real test of access, and
// the temporary QFile closes it again at the end of the condition.
SettingsFileState currentSettingsFileState()
{
    const QFileInfo settings(pf::UserDefaults::standard()->path());
    if (!settings.exists())
        return SettingsFileState::Missing;
    if (!settings.isFile() || !QFile(settings.filePath()).open(QIODevice::ReadOnly))
        return SettingsFileState::Unreadable;
    return SettingsFileState::Readable;
}

void logSettingsFileState()
{
    // A state noted earlier stands; the file is judged here only when noteSettingsFileState() was
    // not called before launch finished.
    if (settingsFileState_ == SettingsFileState::Unknown)
        settingsFileState_ = currentSettingsFileState();
    const QString path = pf::UserDefaults::standard()->path();
    // A readable file leaves no line in the log.
    if (settingsFileState_ == SettingsFileState::Missing)
        VXLog_imp(1, "No settings file at %@ yet: the defaults are used", path);
    else if (settingsFileState_ == SettingsFileState::Unreadable)
        VXLog_imp(1, "The settings file %@ cannot be read: the defaults are used", path);
}

} // namespace

// The steps are only stored here; nothing runs until applicationDidFinishLaunching() steps the
// sequence. The list item has to exist before the menu is configured, since
// configureMenuForAutoindentOn() fills that item's submenu through listMenuItem_. The Format menu
// owns the item and the member merely points to it.
VXTarsinApplicationDelegate::VXTarsinApplicationDelegate(VXTarsinDocumentController& controller,
                                                         VXTarsinStartupSequence::Scheduler scheduler)
    : controller_(controller), sequence_(std::move(scheduler))
{
    sharedInstance_ = this;
    installSteps();
    listMenuItem_ = formatMenu_.addItemWithTitle(VXCommandTitle(VXCommand::FormatList));
    // Forced, because auto-indent already counts as off while there is no "Auto Indent" item;
    // unforced, the call would return early and leave the list item without its level commands.
    configureMenuForAutoindentOn(false, true);
}

// Each registration is taken back only while it still names this object, so a delegate that has
// since taken its place keeps its own.
VXTarsinApplicationDelegate::~VXTarsinApplicationDelegate()
{
    if (VXTPaletteManager::sharedManager().delegate() == this)
        VXTPaletteManager::sharedManager().setDelegate(nullptr);
    // initPalettes() sets the provider and the handler together, so they are also cleared
    // together.
    if (VXEditUIProvider::applicationProvider() == this) {
        VXEditUIProvider::setApplicationProvider(nullptr);
        VXPalettesEnabledHandler() = nullptr;
    }
    if (sharedInstance_ == this)
        sharedInstance_ = nullptr;
}

VXTarsinApplicationDelegate* VXTarsinApplicationDelegate::sharedInstance() { return sharedInstance_; }

// Static, so it can be called before a delegate exists. A later call judges the file again and
// replaces the earlier answer.
void VXTarsinApplicationDelegate::noteSettingsFileState() { settingsFileState_ = currentSettingsFileState(); }

void VXTarsinApplicationDelegate::applicationDidFinishLaunching(const QStringList& documentPaths,
                                                                const QString& crashedRunLog)
{
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "Diagnostic Logging On");
    VXLog_imp(1, "Error Logging On");
    logSettingsFileState();
    if (!crashedRunLog.isEmpty()) {
        VXLog_imp(1, "The last run crashed; its log was kept as %@", crashedRunLog);
        VXCrashLogKeeper::offerLogFolder(crashedRunLog);
    }
    // Comes before sequence_.step(), so the shared managers and palettes exist when the steps run
    // and when the first document opens.
    initManagersAndWarmupCaches();
    VXInstallationInfo::logApplicationLaunch();
    // Asked only when the build or the settings name somewhere to send to.
    VXGA4Event::askForConsentOnce();
    VXGA4Event::sendEventNamed(QStringLiteral("app_launched"));
    VXTarsinUpdateManager::sharedManager().applicationDidFinishLaunching();
    // Texts that arrived before this point are already in pendingTexts_ and count as documents
    // named at launch. With no paths but one waiting text, the flag is true and no welcome is
    // requested here.
    launchedWithDocuments_ = !documentPaths.isEmpty() || !pendingTexts_.isEmpty();
    if (launchedWithDocuments_)
        pendingDocuments_ << documentPaths;
    else
        triggerWelcomeWindow_ = true;
    sequence_.step();
}

// The returned managers are not used: the calls are made for their effect, so that each shared
// manager is there from a known point in the launch. Keep the order when adding one.
void VXTarsinApplicationDelegate::initManagersAndWarmupCaches()
{
    VXCloudManager::sharedManager();
    started("VXCloudManager");
    VXMarkersManager::sharedManager();
    started("VXMarkersManager");
    VXXrefFormatManager::sharedManager();
    started("VXXrefFormatManager");
    VXTextLanguageManager::sharedManager();
    started("VXTextLanguageManager");
    VXTemplateManager::sharedManager();
    started("VXTemplateManager");
    VXHyphenationManager::sharedManager();
    started("VXHyphenationManager");
    configureMenuForAutoindentOn(false, true);
    initPalettes();
    started("VXTPaletteManager");
    VXRTFFontManager::sharedManager();
    started("VXRTFFontManager");
}

// Runs in the constructor, so the lambdas must not count on anything made later being there now;
// what they need from this object they read through this when their step runs.
void VXTarsinApplicationDelegate::installSteps()
{
    sequence_.setStep(kTSSS_Start, [] { VXImportSettingsFromOldBundleIdIfNeeded(); });
    VXCloudSyncManager* sync = VXCloudSyncManager::sharedManager();
    // Every upgrade runs before any factory installation, so a library's
    // factory step sees the folder its upgrade made.
    sequence_.setStep(kTSSS_UpgradeAssets, [sync] {
        // The list of libraries is asked for when the step runs, not when it is installed, since
        // the delegate is constructed before initManagersAndWarmupCaches() makes the managers.
        for (VXCloudSyncClientProtocol* client : sync->allManagers())
            client->upgradeAssetsIfNeeded();
    });
    sequence_.setStep(kTSSS_InstallFactoryAssets, [sync] {
        for (VXCloudSyncClientProtocol* client : sync->allManagers())
            client->installFactoryAssetsIfNeeded();
        // Follows the whole loop, so each library has had its factory step before the
        // reconnection.
        sync->reconnectToRepo();
    });
    // The documents named at launch open here, once the libraries they
    // draw on are in place; without any, the person is welcomed.
    sequence_.setStep(kTSSS_ShowWelcomeWindow, [this] {
        // Work an earlier run could not save comes first; recovered, it
        // stands in for the welcome.
        if (offerKeptCopies && offerKeptCopies())
            triggerWelcomeWindow_ = false;
        // The flag is cleared before the callback, so the request is used up even if the callback
        // leads back here. It stays set when no callback is installed.
        if (triggerWelcomeWindow_ && showWelcomeWindow) {
            triggerWelcomeWindow_ = false;
            showWelcomeWindow();
        }
        // Runs after a welcome or a recovery too, since paths or texts may have been queued while
        // the earlier steps ran.
        openPendingDocuments();
    });
}

// The paths are always queued first. Up to and including the welcome state they wait for that step
// to take them; past it no step will, so they are opened here.
void VXTarsinApplicationDelegate::openDocuments(const QStringList& paths)
{
    pendingDocuments_ << paths;
    if (sequence_.state() > kTSSS_ShowWelcomeWindow)
        openPendingDocuments();
}

void VXTarsinApplicationDelegate::openNewDocumentWithText(const QString& text)
{
    pendingTexts_ << text;
    if (sequence_.state() > kTSSS_ShowWelcomeWindow)
        openPendingDocuments();
}

void VXTarsinApplicationDelegate::openPendingDocuments()
{
    // Both lists are emptied before anything opens, so a request that arrives during an opening
    // goes into a fresh list: it is not lost, nothing opens twice, and the loops below run over
    // lists that do not change.
    const QStringList paths = std::exchange(pendingDocuments_, {});
    const QStringList texts = std::exchange(pendingTexts_, {});
    bool opened = false;
    // The call stands left of || so that it is made for each path. With two paths of which the
    // first opens, the reverse order would skip the second. A path that fails does not stop the
    // rest.
    for (const QString& path : paths)
        opened = controller_.openDocumentAtPath(path) || opened;
    for (const QString& text : texts)
        opened = controller_.openNewDocumentWithText(text) || opened;
    // Reported only for what was named at launch, and only if no document is open at all. If the
    // one path given fails but a kept copy was recovered into a document, nothing is sent.
    if (launchedWithDocuments_ && !opened && controller_.documents().empty() && noDocumentOpened) {
        launchedWithDocuments_ = false;
        noDocumentOpened();
    }
    // Cleared whatever the outcome, so files handed over later that fail to open do not count as a
    // failed launch.
    launchedWithDocuments_ = false;
}

// Before the sequence is done the request is only noted for the welcome step, which may still drop
// it when kept copies are recovered.
void VXTarsinApplicationDelegate::applicationOpenUntitledFile()
{
    if (sequence_.isDone()) {
        if (showWelcomeWindow)
            showWelcomeWindow();
        return;
    }
    triggerWelcomeWindow_ = true;
}

void VXTarsinApplicationDelegate::initPalettes()
{
    VXTPaletteWindow::installAsGroupWindows();
    // F6 in a palette goes on round the panes of the document window.
    pf::ui::Window::setPaneSwitcher([](pf::ui::Window& from, bool forward) {
        // Looked up at each key press, as document windows come and go. With none there are no
        // panes to go to, and false tells the caller so.
        VXTarsinDocumentWindow* window = VXTarsinDocumentWindow::lastMainWindow();
        if (!window)
            return false;
        window->switchToPane(&from, forward);
        return true;
    });
    VXTPaletteManager& manager = VXTPaletteManager::sharedManager();
    // Registration stores a plain pointer, so a palette added here must outlive its use through
    // the delegate.
    registerSharedPalette(VXCharacterTPalette::sharedPalette());
    registerSharedPalette(VXParagraphTPalette::sharedPalette());
    registerSharedPalette(VXListTPalette::sharedPalette());
    registerSharedPalette(VXSectionTPalette::sharedPalette());
    registerSharedPalette(VXPageTPalette::sharedPalette());
    registerSharedPalette(VXTableTPalette::sharedPalette());
    registerSharedPalette(VXAutotitleTPalette::sharedPalette());
    registerSharedPalette(VXMarkingsPalette::sharedPalette());
    registerSharedPalette(VXStatisticsPalette::sharedPalette());
    // Its place in the Palettes menu and in its window is the default groups'.
    registerSharedPalette(VXCrossReferencePalette::sharedPalette());
    // The editors find the palettes through the delegate; the controls'
    // modal panels turn every palette off while they run.
    VXEditUIProvider::setApplicationProvider(this);
    // Captures nothing and finds the manager at each call, so the handler does not depend on this
    // delegate's lifetime.
    VXPalettesEnabledHandler() = [](bool enabled) { VXTPaletteManager::sharedManager().setPalettesEnabled(enabled); };
    // Set after the palettes are registered and before the configuration loads, so the manager can
    // get the default groups and find palettes by identification through this object.
    manager.setDelegate(this);
    manager.loadDefaultConfiguration();
}

// Hands out the shared object without giving up ownership, as the accessors below do. This is
// VXCharacterPalette, a different class from the VXCharacterTPalette registered in initPalettes();
// the paragraph, list, section, page and table pairs are split the same way.
VXCharacterAttributesUI* VXTarsinApplicationDelegate::characterAttributesUI()
{
    return &VXCharacterPalette::sharedPalette();
}

VXTextLanguageUI* VXTarsinApplicationDelegate::textLanguageUI() { return VXTextLanguageManagerImp::installShared(); }

VXParagraphAttributesUI* VXTarsinApplicationDelegate::paragraphAttributesUI()
{
    return &VXParagraphPalette::sharedPalette();
}

VXListAttributesUI* VXTarsinApplicationDelegate::listAttributesUI() { return &VXListPalette::sharedPalette(); }

VXTableUI* VXTarsinApplicationDelegate::tableUI() { return &VXTablePalette::sharedPalette(); }
VXTableStyleUI* VXTarsinApplicationDelegate::tableStylesUI() { return VXTableStyleManager::sharedManager(); }

// Here the editors get the very object that is registered with the palette manager.
VXMarkerAttributesUI* VXTarsinApplicationDelegate::markerAttributesUI() { return &VXMarkingsPalette::sharedPalette(); }

VXNoteUI* VXTarsinApplicationDelegate::noteUI() { return &VXNoteManager::sharedManager(); }

VXSectionAttributesUI* VXTarsinApplicationDelegate::sectionAttributesUI()
{
    return &VXSectionPalette::sharedPalette();
}

VXPageAttributesUI* VXTarsinApplicationDelegate::pageAttributesUI()
{
    return &VXPagePalette::sharedPalette();
}

VXCharacterStyleUI* VXTarsinApplicationDelegate::characterStyleUI() { return VXNewCharacterStyleManager::sharedManager(); }

VXParagraphStyleUI* VXTarsinApplicationDelegate::paragraphStylesUI() { return VXNewParagraphStyleManager::sharedManager(); }

VXListStyleUI* VXTarsinApplicationDelegate::listStylesUI() { return VXNewListStyleManager::sharedManager(); }

VXSectionStyleUI* VXTarsinApplicationDelegate::sectionStylesUI() { return VXSectionStyleManager::sharedManager(); }

VXPageStyleUI* VXTarsinApplicationDelegate::pageStylesUI() { return VXNewPageStyleManager::sharedManager(); }

void VXTarsinApplicationDelegate::applicationWillTerminate()
{
    // With analytics off there is no event to wait for, so quitting is not delayed.
    if (VXGA4Event::analyticsEnabled()) {
        VXGA4Event::sendEventNamed(QStringLiteral("app_quit"));
        // Not held up long by a slow service.
        VXGA4Event::waitWhileBusy(2000);
    }
    VXAutoExpanderPanel::sharedPanel()->saveConfiguration();
    // The arrangement is saved while the palette groups still exist; the disposal below must stay
    // after it.
    VXTPaletteManager::sharedManager().saveCurrentConfiguration();
    // The palette windows go while the application that made them is there.
    VXTPaletteManager::sharedManager().disposeHeapGroups();
}
