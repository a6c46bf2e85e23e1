#include "app/startup/VXTarsinStartUp.h"

#include "app/controller/VXTarsinDocumentController.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "docx/document/VXDXIDocumentMaking.h"
#include "rtf/rtfexport/VXRTFExport.h"
#include "rtf/rtfimport/VXRTFImport.h"
#include "preview/loader/VXPreviewEditDelegate.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "structure-operations/navigation/VXMainTextNoteFinder.h"
#include "window/controls/VXControlLibraryStores.h"
#include "window/document/VXTarsinDocument.h"

#include "pf/Paths.h"

void VXTarsinStartUp()
{
    VXPreviewStartUp();
    // The words the user taught the spell checker, one list a language, in
    // the user's data folder: read as each language is first checked.
    VXPreviewEditDelegate::shared()->setLearnedWordListFolder(pf::applicationSupportDirectory() +
                                                             QStringLiteral("/Learned Words"));
    // The importers of the other formats the program opens.
    VXDXIPrepareProgram();
    VXRTFImportRegister();
    // What a copy offers other programs: RTF and the text the pages show.
    VXRTFExportRegister();
    VXPlainTextExportRegister();
    // What the program edits, beyond what the preview programs show: the
    // whole document format, notes that are edited in place, and the notes
    // found from the main text.
    VXTarsinDocumentFormat::registerShared();
    VXNoteEditingImp::registerAsConcreteNoteClass();
    VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
    // Imported documents take their styles from the template chosen for
    // imports in the library.
    VXTarsinDocument::setDefaultTemplatePathProvider(&VXTarsinDocumentController::defaultImportTemplatePath);
    // The colour pickers and tag badges show the user's libraries.
    VXInstallControlLibraryStores();
}
