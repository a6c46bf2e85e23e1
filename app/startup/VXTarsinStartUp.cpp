#include "app/startup/VXTarsinStartUp.h"

#include "app/controller/VXTarsinDocumentController.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "exchange/docx/document/VXDXIDocumentMaking.h"
#include "exchange/rtf-html-pdf/rtfexport/VXRTFExport.h"
#include "exchange/rtf-html-pdf/rtfimport/VXRTFImport.h"
#include "extensions/preview/startup/VXPreviewStartUp.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "model/structures/navigation/VXMainTextNoteFinder.h"
#include "window/controls/VXControlLibraryStores.h"
#include "window/document/VXTarsinDocument.h"

void VXTarsinStartUp()
{
    VXPreviewStartUp();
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
