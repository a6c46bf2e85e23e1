// tarsin-thumbnail -s SIZE [-p PAGE] DOCUMENT OUTPUT.png: see VXPreviewPrograms.h.

#include "extensions/preview/programs/VXProgramArguments.h"
#include "extensions/preview/programs/VXPreviewPrograms.h"
#include "extensions/preview/startup/VXPreviewStartUp.h"

int main(int argc, char** argv)
{
    VXPreviewStartUp();
    return VXRunThumbnailProgram(programArguments(argc, argv));
}
