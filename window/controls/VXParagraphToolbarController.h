#pragma once
// The direction and alignment buttons of a document window's toolbar over
// the paragraph at the selection of whatever text the owner edits now: the
// buttons show its stored direction and its alignment, are enabled while
// there is a paragraph and the controller is enabled, and their clicks set
// that attribute through the editor. The buttons belong to the toolbar
// items that show them.

#include "window/controls/VXMarginRulerView.h"

class VXDirectionButton;
class VXParagraphAlignmentButton;

class VXParagraphToolbarController {
public:
    VXParagraphToolbarController(VXDirectionButton* directionButton, VXParagraphAlignmentButton* alignmentButton,
                                 VXParagraphUIOwner* owner);

    VXDirectionButton* directionButton() const { return directionButton_; }
    VXParagraphAlignmentButton* alignmentButton() const { return alignmentButton_; }

    // The buttons read the paragraph attributes again.
    void adjust();
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    void directionButtonAction();
    void alignmentButtonAction();

private:
    VXDirectionButton* directionButton_;
    VXParagraphAlignmentButton* alignmentButton_;
    VXParagraphUIOwner* owner_;   // not owned
    bool enabled_ = true;
};
