// tarsin-preview DOCUMENT OUTPUT.pdf: see VXPreviewPrograms.h.

#include "preview/programs/VXProgramArguments.h"
#include "preview/programs/VXPreviewPrograms.h"
#include "preview/startup/VXPreviewStartUp.h"

int main(int argc, char** argv)
{
    VXPreviewStartUp();
    // programArguments drops argv[0], so the check for two arguments counts only DOCUMENT and
    // OUTPUT.pdf.
    return VXRunPreviewProgram(programArguments(argc, argv));
}
