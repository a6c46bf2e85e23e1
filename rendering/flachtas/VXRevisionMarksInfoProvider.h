#pragma once
// Where a page's boxes of text learn their tracked changes: the document
// answers the revision bars' ranges inside the text a box shows.

#include "text/locations/VXDocumentTextRange.h"
#include "strikes/box/VXStrikeRevisionMarkRange.h"

#include <vector>

class VXRevisionMarksInfoProvider {
public:
    virtual ~VXRevisionMarksInfoProvider() = default;
    virtual std::vector<VXStrikeRevisionMarkRange>
    revisionMarksRangesForDocumentTextRange(const VXDocumentTextRange* range) = 0;
};
