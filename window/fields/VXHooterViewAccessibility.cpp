#include "window/fields/VXHooterViewAccessibility.h"

#include "window/fields/VXHooterView.h"

#include "editing/text/accessors/VXTextFrameAccessor.h"
#include "editing/text/accessors/VXTransformFunctions.h"
#include "editing/text/typing/VXTextEditor.h"

VXHooterViewAccessibility::VXHooterViewAccessibility(VXHooterView& field) : field_(field), accessibility_(field, *this)
{
}

VXTextEditor* VXHooterViewAccessibility::accessibilityEditor() const { return field_.editor(); }

pf::Rect VXHooterViewAccessibility::accessibilityFrameForRangeOfEditor(VXTextEditor& editor, pf::Range range)
{
    // The field's one box is shown in the field itself: no view to convert to.
    return editor.accessibilityFrameForRangeInView(range, nullptr);
}

pf::Range VXHooterViewAccessibility::accessibilityRangeForPointOfEditor(VXTextEditor& editor, pf::Point point)
{
    pf::Ref<VXTextFrameAccessor> frame = editor.textFrameAccessorAtOffset(0);
    VXString* string = editor.stringModel();
    if (!frame || !frame->strikeContainer() || !string)
        return pf::makeRange(0, 0);
    const pf::Point inBox = VXAffineTransformApplyToPoint(VXAffineTransformInvert(frame->transform()), point);
    const VXCharacterEdge edge = frame->strikeContainer()->hitTestContainerPoint(inBox);
    return string->quantizeCharacterOffsetToRange(edge.offset);
}

// ---- the field's hooks ----

void VXHooterView::selectionChangedForTextEditor(VXTextEditor*)
{
    if (accessibility_)
        accessibility_->accessibility().selectionChanged();
}

void VXHooterView::accessibilityTextFlowed()
{
    if (accessibility_)
        accessibility_->accessibility().textFlowed();
}
