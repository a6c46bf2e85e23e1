#include "ui/controls/tools/gallery/startup/GalleryStartUp.h"

#include "model/structures/objects/VXImageCodecImp.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

void GalleryStartUp()
{
    VXImageCodecImp::registerShared();
    // The static text view lays its text out as the program does.
    VXUDB_Initialize();
    InitLineBreakTable();
    VXRegisterCharacterFontConcrete();
}
