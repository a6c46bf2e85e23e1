#pragma once
// What a text box needs of layout to size itself: its text laid out in one
// frame of a given width. The layout layer registers the implementation at
// start-up; until then a text box cannot measure its text.

#include "foundation/services/VXServiceSlot.h"
#include "pf/AttributedString.h"

#include <vector>

class VXSingleFrameTextLayout {
public:
    struct Result {
        // The width of each line without the blank space its alignment
        // leaves beside its text.
        std::vector<double> lineWidths;
        double height = 0;
    };

    virtual ~VXSingleFrameTextLayout() = default;
    // The text laid out in one frame of that width.
    virtual Result layoutTextInFrameWidth(const pf::AttributedString* text, double width) const = 0;

    // The registered layout, or none.
    static const VXSingleFrameTextLayout* shared();
    // Installs the layout (not owned); none removes it.
    static void registerShared(const VXSingleFrameTextLayout* layout);
    // What programs install, and what a document activates for its own work on
    // this thread (the document's services; see VXServiceSlot).
    using Slot = VXServiceSlot<const VXSingleFrameTextLayout*, VXSingleFrameTextLayout>;
    static Slot& slot();
};
