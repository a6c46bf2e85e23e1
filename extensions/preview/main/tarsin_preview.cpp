// tarsin-preview DOCUMENT OUTPUT.pdf: see VXPreviewPrograms.h.

#include "extensions/preview/programs/VXProgramArguments.h"
#include "extensions/preview/programs/VXPreviewPrograms.h"

int main(int argc, char** argv) { return VXRunPreviewProgram(programArguments(argc, argv)); }
