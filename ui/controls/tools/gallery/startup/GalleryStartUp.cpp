#include "ui/controls/tools/gallery/startup/GalleryStartUp.h"

#include "model/structures/objects/VXImageCodecImp.h"

void GalleryStartUp()
{
    VXImageCodecImp::registerShared();
}
