#pragma once
// The separator above a note stream's area at a frame width, made from the
// stream's separator settings and kept on the stream for the last width.

#include "strikes/lines/VXDivider.h"

class VXNoteStream;

// Placements of the separator rule.
enum : int32_t {
    VXSeperatorPlacementNone = 0,
    VXSeperatorPlacementLeft = 1,
    VXSeperatorPlacementRight = 2,
    VXSeperatorPlacementCenter = 3,
};

pf::Ref<VXDivider> generateDividerForFrameWidth(VXNoteStream* stream, double frameWidth);
pf::Ref<VXDivider> generateDividerForFrameWidthIgnoreCache(VXNoteStream* stream, double frameWidth, bool ignoreCache);
