#pragma once
// The height arithmetic of a chunk of lines that carries wrapped objects:
// `position` is the chunk's reference for its objects, so the objects' bottom
// less the position is how far they reach below the chunk's top.

// The chunk's height: its lines', or further down where its objects end.
double VXResolveChunkHeight(double position, double inlinesBottom, double linesHeight);
// Gives the first line a new height: the lines' height changes by the
// difference and the position moves up by it (the objects stay the same
// distance from the chunk's bottom). Answers the new lines' height.
double VXCalculateChunkParams(double* linesHeight, double* firstLineHeight, double* position, double newFirstLineHeight);
