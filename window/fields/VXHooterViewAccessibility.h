#pragma once
// The rich-text field as assistive technologies read it: one text area over
// the field's editor, with the places of its characters in the field.

#include "window/accessibility/VXEditorAccessibility.h"

class VXHooterView;

class VXHooterViewAccessibility final : public VXEditorAccessibilityHost {
public:
    explicit VXHooterViewAccessibility(VXHooterView& field);

    VXEditorAccessibility& accessibility() { return accessibility_; }

    // ---- VXEditorAccessibilityHost ----
    VXTextEditor* accessibilityEditor() const override;
    pf::Rect accessibilityFrameForRangeOfEditor(VXTextEditor& editor, pf::Range range) override;
    pf::Range accessibilityRangeForPointOfEditor(VXTextEditor& editor, pf::Point point) override;
    pf::Ref<VXTextFrameAccessorProvider> accessibilityFramesOfEditor(VXTextEditor& editor) override;

private:
    VXHooterView& field_;
    VXEditorAccessibility accessibility_;
};
