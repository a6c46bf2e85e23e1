/*
 * Sets up the process for RTF import as one run of registrations, the preview start-up first and
 * the RTF reader last. The delegate is passed on as a plain pointer, so the caller keeps it alive.
 */
#include "exchange-programs/startup/RTFImportStartUp.h"

#include "rtf/rtfimport/VXRTFImport.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "preview/startup/VXPreviewStartUp.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "structure-operations/navigation/VXMainTextNoteFinder.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "text/parts/VXDocumentPart.h"

void RTFImportStartUp(VXEditGlobalDelegate* delegate)
{
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    VXNoteEditingImp::registerAsConcreteNoteClass();
    VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
    VXEditGlobalDelegateManager::setDelegate(delegate);
    VXRTFImportRegister();
}
