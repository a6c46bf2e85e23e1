/*
 * Adjusts heights through the caller's pointers and keeps no state.
 */
#include "paragraph/chunks/VXChunkHeight.h"

#include <algorithm>

double VXResolveChunkHeight(double position, double inlinesBottom, double linesHeight)
{
    return std::max(linesHeight, inlinesBottom - position);
}

double VXCalculateChunkParams(double* linesHeight, double* firstLineHeight, double* position, double newFirstLineHeight)
{
    *position = *position + *firstLineHeight - newFirstLineHeight;
    *linesHeight = *linesHeight - *firstLineHeight + newFirstLineHeight;
    *firstLineHeight = newFirstLineHeight;
    return *linesHeight;
}
