/*
 * Prepares a program to import RTF: the preview's start-up runs first, then the document format,
 * note class, note finder, edit delegate and RTF reader are registered. The delegate comes from
 * the caller and is handed on as a plain pointer.
 */
#include "exchange/rtf-html-pdf/tools/startup/RTFImportStartUp.h"

#include "exchange/rtf-html-pdf/rtfimport/VXRTFImport.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "extensions/preview/startup/VXPreviewStartUp.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "model/structures/navigation/VXMainTextNoteFinder.h"
#include "model/structures/textmodel/VXEditGlobalDelegate.h"
#include "model/text/parts/VXDocumentPart.h"

void RTFImportStartUp(VXEditGlobalDelegate* delegate)
{
    VXPreviewStartUp();
    VXTarsinDocumentFormat::registerShared();
    VXNoteEditingImp::registerAsConcreteNoteClass();
    VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
    VXEditGlobalDelegateManager::setDelegate(delegate);
    VXRTFImportRegister();
}
