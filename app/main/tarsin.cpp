// tarsin [DOCUMENT...]: opens each document in a window of its own; without
// one, asks for a document with the open panel. Ends when the last window
// closes, or when it quits (Control+Q asks about unsaved changes first).

#include "app/controller/VXTarsinDocumentController.h"
#include "app/startup/VXTarsinLibrariesStartUp.h"
#include "app/startup/VXTarsinStartUp.h"
#include "ui/controls/colors/VXTarsinUIColorManager.h"
#include "window/aspect/VXDesktopEditingServices.h"
#include "window/document/VXDocumentSafetyTimers.h"
#include "window/document/VXTarsinDocument.h"

#include "extensions/preview/programs/VXPreviewPrograms.h"
#include "foundation/undo/VXIdleBeatManager.h"

#include "pf/Paths.h"
#include "pf/ui/Application.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    pf::ui::Application& application = pf::ui::Application::create(argc, argv);
    pf::setBundleIdentifier(VXTarsinApplicationIdentifier);
    VXTarsinStartUp();
    VXTarsinLibrariesStartUp();
    // The user's display colours reach the rendering before any page draws.
    VXTarsinUIColorManager::sharedManager()->startup();
    VXInstallDesktopEditingServices();
    // Copies of files as last saved that an earlier run left when it was
    // killed between an autosave and the person's answer.
    VXTarsinDocument::removeSavedVersionsLeftBehind();
    VXTarsinDocumentController controller;
    controller.lastWindowClosed = [&application] { application.quit(0); };
    QStringList paths;
    for (int i = 1; i < argc; ++i)
        paths << QString::fromLocal8Bit(argv[i]);
    if (paths.isEmpty())
        controller.runOpenPanel();
    for (const QString& path : paths)
        controller.openDocumentAtPath(path);
    if (controller.documents().empty())
        return 1;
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
    // From here on an idle beat follows each batch of events: it closes the
    // undo groups an event left open, so each typed word or command is its
    // own step.
    VXIdleBeatManager::sharedManager()->applicationDidFinishLaunching();
    return application.run();
}
