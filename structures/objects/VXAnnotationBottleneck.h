#pragma once
// Adding, removing and replacing one comment in the comment sets ("annotations")
// over a range of text. Every change of which comments cover which characters
// goes through here, so the sets stay sets of distinct comments and a range
// without comments carries no attribute at all.

#include "pf/Geometry.h"
#include "pf/MutableAttributedString.h"

#include <cstdint>

using VXAnnotationOperation = int32_t;
enum : VXAnnotationOperation {
    VXAnnotationOperationAdd = 0,
    VXAnnotationOperationRemove = 1,
    // The member with the same identifier is exchanged for the given comment.
    VXAnnotationOperationReplace = 2,
};

// Walks the range by the runs of "annotations"; any other operation leaves
// the text as it was. Removing a comment a run does not hold is logged and
// leaves that run alone.
void annotationBottleneckWithAnnotationOperationRange(pf::MutableAttributedString* text, pf::Object* annotation,
                                                      VXAnnotationOperation operation, pf::Range range);
