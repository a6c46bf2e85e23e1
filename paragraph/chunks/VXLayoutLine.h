#pragma once
// What layout asks of one laid-out line (a line strike) when it groups lines
// into chunks, sizes them and renumbers their offsets. Line strikes implement
// it beside their drawing; the operations the engine and the line provider
// need of a line join as they come.

#include "paragraph/chunks/VXLineOffset.h"

#include <cstdint>

class VXCitationMap;
class VXStoryPointMap;
class VXXRefMap;
namespace pf {
class Object;
}

// Line flags read by chunks (the whole word is described with line finishing).
enum : uint32_t {
    VXLineFlagStartsParagraph = 0x1,
    VXLineFlagEndsParagraph = 0x2,
    // The bits that say what a line holds (0x800, 0x1000, 0x2000 and 0x10000
    // to 0x200000); a chunk holds what any of its lines holds.
    VXLineFlagContentMask = 0x3F3800,
};

class VXLayoutLine {
public:
    virtual ~VXLayoutLine() = default;

    virtual uint32_t layoutLineFlags() const = 0;
    virtual uint64_t logicalLength() const = 0;
    virtual VXLineOffset lineOffset() const = 0;
    virtual uint64_t secondaryOffset() const = 0;
    // Stores the logical offset and answers the line's logical length.
    virtual uint64_t setLogicalOffset(uint64_t logicalOffset) = 0;

    virtual double lineHeight() const = 0;
    virtual void setLineHeight(double height) = 0;
    virtual double spaceAfter() const = 0;
    // The height the line would have as the first line of a column (or not)
    // after a line with the given space after; nothing is changed.
    virtual double calcLineHeightPreviousSpaceAfterOldStyle(bool firstInColumn, double previousSpaceAfter,
                                                           bool oldStyle) = 0;
    // The same, stored as the line's height and answered; `divider` (or
    // none) is the note divider the line stands below.
    virtual double calcAndSetLineHeightDividerPreviousSpaceAfterOldStyle(bool firstInColumn, pf::Object* divider,
                                                                        double previousSpaceAfter, bool oldStyle) = 0;

    // Records the line's references, citations and story points after a
    // flow, at its logical offset moved by the translation.
    virtual void performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffsetOffsetTranslation(
        VXXRefMap* xrefMap, VXCitationMap* citationMap, VXStoryPointMap* storyPointMap, uint64_t logicalOffset,
        int64_t offsetTranslation) = 0;
    virtual void clearSpellingMarksRendering() = 0;
};
