#pragma once
// The paged document view as assistive technologies read it: one text area
// over the text of the pane's current editor (the main text, or the header,
// note or cell being edited), with the places of its characters on the
// pages.

#include "window/accessibility/VXEditorAccessibility.h"

class VXTextDocumentView;

class VXTextDocumentViewAccessibility final : public VXEditorAccessibilityHost {
public:
    explicit VXTextDocumentViewAccessibility(VXTextDocumentView& view);

    VXEditorAccessibility& accessibility() { return accessibility_; }

    // ---- VXEditorAccessibilityHost ----
    VXTextEditor* accessibilityEditor() const override;
    pf::Rect accessibilityFrameForRangeOfEditor(VXTextEditor& editor, pf::Range range) override;
    pf::Range accessibilityRangeForPointOfEditor(VXTextEditor& editor, pf::Point point) override;
    pf::Ref<VXTextFrameAccessorProvider> accessibilityFramesOfEditor(VXTextEditor& editor) override;

private:
    VXTextDocumentView& view_;
    VXEditorAccessibility accessibility_;
};
