#pragma once
// What a margin ruler asks of the pane it serves: the owner of the paragraph
// it edits, the tab type a click creates, and the keyboard focus.

#include <cstdint>

class VXMarginRulerView;
class VXParagraphUIOwner;

class VXMarginRulerViewDelegate {
public:
    virtual ~VXMarginRulerViewDelegate() = default;
    virtual VXParagraphUIOwner* paragraphUIOwnerForMarginRuler(VXMarginRulerView& ruler) = 0;
    // The type a click on the ruler creates.
    virtual int32_t defaultTabTypeForMarginRuler(VXMarginRulerView&) { return 2; }
    virtual void setDefaultTabForMarginRuler(int32_t, VXMarginRulerView&) {}
    virtual void marginRulerWantsFocus(VXMarginRulerView&) {}
};
