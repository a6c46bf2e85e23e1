#pragma once
// How a note's rendered text becomes chunks in the programs' layout:
// the line provider over the text and the single-frame engine at the frame
// width, one chunk per line (or per group of lines beside a wrapped object).

#include "layout/notes/VXNoteLayoutImp.h"

VXNoteChunkLayout VXLayOutNoteChunksInSingleFrame(const VXNoteChunkLayoutRequest& request);

// Registers that layouter as the one every note uses.
void VXRegisterSingleFrameNoteChunkLayouter();
