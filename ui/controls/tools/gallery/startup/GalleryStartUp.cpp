#include "ui/controls/tools/gallery/startup/GalleryStartUp.h"

#include "model/structures/objects/VXImageCodecImp.h"
#include "typesetting/fonts/VXCharacterFontConcrete.h"
#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

void GalleryStartUp()
{
    VXImageCodecImp::registerShared();
    // Text is laid out and drawn as the program does it.
    VXUDB_Initialize();
    InitLineBreakTable();
    VXRegisterCharacterFontConcrete();
}
