#include "window/fields/VXHooterViewAccessibility.h"

#include "window/fields/VXHooterView.h"

#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/accessors/VXTransformFunctions.h"
#include "text-editing/typing/VXTextEditor.h"
#include "strikes/base/VXStrikeContainer.h"

#include <optional>
#include <vector>

VXHooterViewAccessibility::VXHooterViewAccessibility(VXHooterView& field) : field_(field), accessibility_(field, *this)
{
}

// The editor that takes the keys: a cell's while the caret is in a cell.
VXTextEditor* VXHooterViewAccessibility::accessibilityEditor() const { return field_.currentEditor(); }

// The field's one frame, asked of the field itself: the editor answers
// frames only while it is working (the field has the keyboard), and a
// screen reader asks at any time.
static pf::Ref<VXTextFrameAccessor> fieldFrameAt(VXHooterView& field, VXTextEditor& editor, uint64_t offset)
{
    pf::Ref<VXTextFrameAccessorProvider> provider = field.textFrameAccessorProviderForTextEditor(&editor);
    return provider ? pf::Ref<VXTextFrameAccessor>(provider->textFrameAccessorAtOffset(offset)) : nullptr;
}

pf::Rect VXHooterViewAccessibility::accessibilityFrameForRangeOfEditor(VXTextEditor& editor, pf::Range range)
{
    pf::Ref<VXTextFrameAccessor> frame = fieldFrameAt(field_, editor, range.location);
    if (!frame || !frame->strikeContainer())
        return pf::ZeroRect;
    const std::optional<std::vector<pf::Rect>> rects =
        frame->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, true, true);
    pf::Rect result = pf::ZeroRect;
    bool any = false;
    for (const pf::Rect& r : rects ? *rects : std::vector<pf::Rect>{}) {
        const pf::Rect inField = frame->transRectToView(r, nullptr);
        result = any ? pf::rectUnion(result, inField) : inField;
        any = true;
    }
    return result;
}

pf::Range VXHooterViewAccessibility::accessibilityRangeForPointOfEditor(VXTextEditor& editor, pf::Point point)
{
    pf::Ref<VXTextFrameAccessor> frame = fieldFrameAt(field_, editor, 0);
    VXString* string = editor.stringModel();
    if (!frame || !frame->strikeContainer() || !string)
        return pf::makeRange(0, 0);
    const pf::Point inBox = VXAffineTransformApplyToPoint(VXAffineTransformInvert(frame->transform()), point);
    // The character whose edge is nearest the point, whole (a surrogate
    // pair, a character with its marks).
    const VXCharacterEdge edge = frame->strikeContainer()->hitTestContainerPoint(inBox);
    const uint64_t offset = VXCharacterEdgeGetRealOffset(edge);
    const pf::Range character = string->quantizeCharacterOffsetToRange(offset);
    if (character.length > 0)
        return character;
    return pf::makeRange(offset, offset < string->length() ? 1 : 0);
}

// ---- the field's hooks ----

void VXHooterView::accessibilitySelectionChanged()
{
    if (accessibility_)
        accessibility_->accessibility().selectionChanged();
}

void VXHooterView::accessibilityEditorChanged()
{
    if (accessibility_)
        accessibility_->accessibility().editorChanged();
}

void VXHooterView::accessibilityTextFlowed()
{
    if (accessibility_)
        accessibility_->accessibility().textFlowed();
}

pf::Ref<VXTextFrameAccessorProvider> VXHooterViewAccessibility::accessibilityFramesOfEditor(VXTextEditor& editor)
{
    return field_.textFrameAccessorProviderForTextEditor(&editor);
}
