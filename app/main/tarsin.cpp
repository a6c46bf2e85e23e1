// tarsin [DOCUMENT...]: opens each document in a window of its own; without
// one, welcomes the person with the recent documents. tarsin --new-from-text:
// a new document holding the UTF-8 text read from standard input. One process serves a
// person's display: a later `tarsin DOCUMENT...` hands its documents to the
// running one and ends. Ends when the last window closes, or when it quits
// (Control+Q asks about unsaved changes first).

#include "app/controller/VXTarsinAppController.h"
#include "foundation/undo/VXUndoManager.h"
#include "app/controller/VXTarsinDocumentController.h"
#include "app/startup/VXCrashLogKeeper.h"
#include "app/startup/VXSingleInstanceChannel.h"
#include "app/startup/VXStandardInputText.h"
#include "app/startup/VXTarsinApplicationDelegate.h"
#include "app/startup/VXTarsinLibrariesStartUp.h"
#include "app/startup/VXTarsinStartUp.h"
#include "app/templates/VXOpenTemplateWindow.h"
#include "app/welcome/VXWelcomeToTarsinWindow.h"
#include "controls/colors/VXTarsinUIColorManager.h"
#include "controls/services/VXWindowInterfaceServices.h"
#include "window/aspect/VXDesktopEditingServices.h"
#include "window/document/VXDocumentSafetyTimers.h"
#include "window/document/VXTarsinDocument.h"

#include "preview/programs/VXPreviewPrograms.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXIdleBeatManager.h"

#include "pf/Paths.h"
#include "pf/ui/Application.h"
#include "pf/ui/Timer.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char** argv)
{
    // The text is read whole before anything starts: text that cannot open
    // is refused here, with nothing shown.
    std::optional<QString> newText;
    if (argc == 2 && qstrcmp(argv[1], "--new-from-text") == 0) {
        QString reason;
        newText = VXStandardInputText::read(stdin, &reason);
        if (!newText) {
            std::fprintf(stderr, "tarsin: %s\n", qPrintable(reason));
            return 1;
        }
    }
    pf::ui::Application& application = pf::ui::Application::create(argc, argv);
    pf::setBundleIdentifier(VXTarsinApplicationIdentifier);
    QStringList paths;
    for (int i = 1; i < argc && !newText; ++i)
        paths << QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
    // Another process serves this display: it takes the documents or the
    // text (or, with none, welcomes the person), and this one leaves its log
    // alone.
    const QString socketPath = VXSingleInstanceChannel::socketPath();
    if (newText ? VXSingleInstanceChannel::handOverText(socketPath, *newText)
                : VXSingleInstanceChannel::handOver(socketPath, paths))
        return 0;

    const QString crashedRunLog = VXCrashLogKeeper::keepLogOfCrashedRun();
    VXLogInit();
    VXTarsinApplicationDelegate::noteSettingsFileState();
    VXCrashLogKeeper::installCrashHandlers();
    VXTarsinStartUp();
    VXTarsinLibrariesStartUp();
    // The user's display colours reach the rendering before any page draws.
    VXTarsinUIColorManager::sharedManager()->startup();
    VXInstallDesktopEditingServices();
    // Beeps, the appearance and the named images that the libraries below
    // the interface ask for come from the desktop.
    VXWindowInterfaceServices::install();
    // Copies of files as last saved that an earlier run left when it was
    // killed between an autosave and the person's answer.
    VXTarsinDocument::removeSavedVersionsLeftBehind();

    VXTarsinDocumentController controller;
    controller.lastWindowClosed = [&application] { application.quit(0); };
    VXTarsinAppController applicationController(controller);
    VXTarsinApplicationDelegate delegate(controller, [&application](std::function<void()> work) {
        application.performLater(std::move(work));
    });
    VXWelcomeToTarsinWindow welcome(controller);
    delegate.showWelcomeWindow = [&welcome] { welcome.show(); };
    delegate.offerKeptCopies = [&controller] { return controller.offerKeptCopies(); };
    controller.showWelcomeWindow = [&welcome] { welcome.show(); };
    controller.documentDidOpen = [&welcome] { welcome.relatedWindowDidOpen(); };
    VXOpenTemplateWindow templateBrowser(controller);
    templateBrowser.didShow = [&welcome] { welcome.relatedWindowDidOpen(); };
    // Dismissed with no document open: the person is welcomed again.
    templateBrowser.didCancel = [&controller, &welcome] {
        if (controller.documents().empty())
            welcome.show();
    };
    controller.showTemplateBrowser = [&templateBrowser] { return templateBrowser.showIfAnyTemplate(); };
    welcome.didClose = [&controller, &application] {
        if (controller.documents().empty())
            application.quit(0);
    };
    delegate.noDocumentOpened = [&application] { application.quit(1); };
    VXSingleInstanceChannel channel;
    channel.listen(socketPath);
    // What cannot be opened is told of as a document that did not open.
    channel.pathsRefused = [&controller](const QStringList& refused) {
        for (const QString& path : refused)
            controller.presentError(QStringLiteral("The document “%1” could not be opened.").arg(QFileInfo(path).fileName()),
                                    QStringLiteral("It is not a file or document package."));
    };
    channel.textReceived = [&delegate](const QString& text) { delegate.openNewDocumentWithText(text); };
    channel.pathsReceived = [&delegate](const QStringList& received) {
        if (received.isEmpty())
            delegate.applicationOpenUntitledFile();
        else
            delegate.openDocuments(received);
    };
    // Told to end (a logout, a shutdown, `kill`), or to save before the
    // session ends: the edits are kept as autosave keeps them, since nobody
    // can be asked.
    application.setTerminationHandler([&controller](bool mustEnd) {
        controller.keepChangesForSessionEnd();
        if (mustEnd)
            controller.endSession();
    });
    // Autosave and backups on their timers, for as long as the program runs.
    VXDocumentSafetyTimers safetyTimers;
    // Files another program wrote are looked for every second.
    const std::unique_ptr<pf::ui::Timer> outsideChanges =
        pf::ui::Timer::scheduled(1, true, [] { VXTarsinDocument::checkOpenDocumentsForFilesChangedByAnotherProgram(); });
    // From here on an idle beat follows each batch of events: it closes the
    // undo groups an event left open, so each typed word or command is its
    // own step.
    VXIdleBeatManager::sharedManager()->applicationDidFinishLaunching();
    if (newText)
        delegate.openNewDocumentWithText(*newText);
    delegate.applicationDidFinishLaunching(paths, crashedRunLog);
    const int code = application.run();
    delegate.applicationWillTerminate();
    templateBrowser.saveConfiguration();
    return code;
}
