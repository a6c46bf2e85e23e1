#include "controls/tools/gallery/startup/GalleryStartUp.h"

#include "document/format/VXTarsinDocumentFormat.h"
#include "structures/objects/VXImageCodecImp.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"
#include "window/controls/VXControlLibraryStores.h"

void GalleryStartUp()
{
    VXImageCodecImp::registerShared();
    // The colour library's palette is read and written in the document format.
    VXTarsinDocumentFormat::registerShared();
    VXInstallControlLibraryStores();
    // Text is laid out and drawn as the program does it.
    VXUDB_Initialize();
    InitLineBreakTable();
    VXRegisterCharacterFontConcrete();
}
