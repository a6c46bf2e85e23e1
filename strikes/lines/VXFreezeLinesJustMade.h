#pragma once
// Freezes the children of every container this thread made or used last
// and that is not yet frozen, but those held in use (another thread's flow
// may be working on the lines it made). A flow that made a whole book
// calls it at its end: its last lines then stay out of use as a later
// flow's lines do, where otherwise each line the next flow makes would
// freeze one of them (the containers just made freeze once enough others
// were made after them).
void VXFreezeLinesJustMade();
