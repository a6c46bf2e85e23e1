#pragma once
// What a text box's rendering needs of layout: its text set into one frame
// of a given width, as a strike tree whose lines hang from its top. Layout
// stands above this library, so the layout's side registers itself at
// start-up; until then a text box draws its frame without text.

#include "foundation/services/VXServiceSlot.h"
#include "strikes/base/VXStrike.h"

#include "pf/AttributedString.h"

class VXTextBoxTextLayout {
public:
    virtual ~VXTextBoxTextLayout() = default;
    // The laid-out text (none when there is nothing to lay out); the
    // strike's size is that of its text, its origin (0, 0).
    virtual pf::Ref<VXStrike> layoutTextInFrameWidth(const pf::AttributedString* text, double width) const = 0;

    // The installed layout, or the one activated on this thread (VXServiceSlot).
    using Slot = VXServiceSlot<const VXTextBoxTextLayout*, VXTextBoxTextLayout>;
    static Slot& slot();
};
