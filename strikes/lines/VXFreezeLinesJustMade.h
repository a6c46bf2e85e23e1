#pragma once
// Freezes the children of every container made and not yet frozen (but
// those held in use). A flow that made a whole book calls it at its end:
// its last lines then stay out of use as a later flow's lines do, where
// otherwise each line the next flow makes would freeze one of them (the
// containers just made freeze once enough others were made after them).
void VXFreezeLinesJustMade();
