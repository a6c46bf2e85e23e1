// tarsin-thumbnail -s SIZE [-p PAGE] DOCUMENT OUTPUT.png: see VXPreviewPrograms.h.

#include "preview/programs/VXProgramArguments.h"
#include "preview/programs/VXPreviewPrograms.h"
#include "preview/startup/VXPreviewStartUp.h"

int main(int argc, char** argv)
{
    VXPreviewStartUp();
    return VXRunThumbnailProgram(programArguments(argc, argv));
}
