#pragma once
// What travels down while a text is written: whether it is the document's
// main text (and its tables of contents), the paragraph's direction and style, and whether the text lies
// inside a tracked insertion (1) or deletion (2).

#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "document/model/VXTableOfContentsPlace.h"

#include "pf/Object.h"

#include <cstdint>
#include <vector>

struct VXDXETextState {
    bool inMainDocumentFlow = false;
    int32_t paragraphDirection = 0;   // 1: right to left
    pf::Ref<VXParagraphStyle> paragraphStyle;
    int32_t trackChangesNesting = 0;
    // The main text's tables of contents, by offsets in the text written;
    // none where those offsets are not the model's.
    const std::vector<VXTableOfContentsPlace>* tablesOfContents = nullptr;

    VXDXETextState withTrackChangesNesting(int32_t nesting) const
    {
        VXDXETextState copy = *this;
        copy.trackChangesNesting = nesting;
        return copy;
    }
    VXDXETextState withParagraph(int32_t direction, VXParagraphStyle* style) const
    {
        VXDXETextState copy = *this;
        copy.paragraphDirection = direction;
        copy.paragraphStyle = pf::Ref<VXParagraphStyle>(style);
        return copy;
    }
};
