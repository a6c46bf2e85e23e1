#include "app/startup/VXTarsinStartUp.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "extensions/preview/startup/VXPreviewStartUp.h"
#include "layout/notes/VXNoteEditingImp.h"
#include "model/structures/navigation/VXMainTextNoteFinder.h"

void VXTarsinStartUp()
{
    VXPreviewStartUp();
    // What the program edits, beyond what the preview programs show: the
    // whole document format, notes that are edited in place, and the notes
    // found from the main text.
    VXTarsinDocumentFormat::registerShared();
    VXNoteEditingImp::registerAsConcreteNoteClass();
    VXDocumentPartNoteFinder::registerFinder(VXMainTextNoteFinder::shared());
}
