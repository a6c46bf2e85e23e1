#pragma once
// The paged document view as assistive technologies read it: one text area
// over the text of the pane's current editor (the main text, or the header,
// note or cell being edited; the main text while cells of one of its
// tables are selected, their table reading them as selected), with the
// places of its characters on the pages.

#include "window/accessibility/VXEditorAccessibility.h"

class VXTableEditor;
class VXTextDocumentView;

class VXTextDocumentViewAccessibility final : public VXEditorAccessibilityHost {
public:
    explicit VXTextDocumentViewAccessibility(VXTextDocumentView& view);

    VXEditorAccessibility& accessibility() { return accessibility_; }

    // ---- VXEditorAccessibilityHost ----
    VXTextEditor* accessibilityEditor() const override;
    std::optional<VXAccessibleCellSelection> accessibilityCellSelection() const override;
    pf::Rect accessibilityFrameForRangeOfEditor(VXTextEditor& editor, pf::Range range) override;
    pf::Range accessibilityRangeForPointOfEditor(VXTextEditor& editor, pf::Point point) override;
    pf::Ref<VXTextFrameAccessorProvider> accessibilityFramesOfEditor(VXTextEditor& editor) override;

private:
    // The table editor that is current, for a table of the main text; none
    // otherwise (the text of a note or header is read as its cells).
    VXTableEditor* currentMainTextTableEditor() const;

    VXTextDocumentView& view_;
    VXEditorAccessibility accessibility_;
};
