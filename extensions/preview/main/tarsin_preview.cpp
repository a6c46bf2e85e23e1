// tarsin-preview DOCUMENT OUTPUT.pdf: see VXPreviewPrograms.h.

#include "extensions/preview/programs/VXProgramArguments.h"
#include "extensions/preview/programs/VXPreviewPrograms.h"
#include "extensions/preview/startup/VXPreviewStartUp.h"

// Start-up runs before the preview program does; that program's result becomes the exit status.
int main(int argc, char** argv)
{
    VXPreviewStartUp();
    return VXRunPreviewProgram(programArguments(argc, argv));
}
