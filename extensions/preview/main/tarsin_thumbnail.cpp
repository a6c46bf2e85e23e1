// tarsin-thumbnail -s SIZE DOCUMENT OUTPUT.png: see VXPreviewPrograms.h.

#include "extensions/preview/programs/VXProgramArguments.h"
#include "extensions/preview/programs/VXPreviewPrograms.h"

int main(int argc, char** argv) { return VXRunThumbnailProgram(programArguments(argc, argv)); }
