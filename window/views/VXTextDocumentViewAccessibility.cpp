/*
 * Answers an assistive technology's questions about the document view by looking up the view's
 * keyboard editor on each call, so a change of editor shows in the next answer. Text and cell
 * selection are reported separately, and both depend on one test of whether the current table
 * belongs to the main text. Without a keyboard editor, the lookups that need one return null, no
 * selection or an empty range.
 */
#include "window/views/VXTextDocumentViewAccessibility.h"

#include "window/views/VXTextDocumentView.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "table-editing/editor/VXTableEditor.h"
#include "text/parts/VXDocumentPart.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/ranges/VXQuantizing.h"
#include "text/locations/VXDocumentTextRange.h"

// view_ is declared before accessibility_, so it is already bound when accessibility_ receives
// *this.
VXTextDocumentViewAccessibility::VXTextDocumentViewAccessibility(VXTextDocumentView& view)
    : view_(view), accessibility_(view, *this)
{
    // The pages' text area, as a screen reader names it.
    view.setAccessibleName(QStringLiteral("Document"));
}

VXTextEditor* VXTextDocumentViewAccessibility::accessibilityEditor() const
{
    VXMultipartEditor* editor = view_.keyboardEditor();
    if (!editor)
        return nullptr;
    if (editor->currentEditor())
        return editor->currentEditor();
    // Reached only when no text editor is current; a selected table in a header or note therefore
    // gives null, not the main text.
    return currentMainTextTableEditor() ? editor->mainFlowEditor() : nullptr;
}

VXTableEditor* VXTextDocumentViewAccessibility::currentMainTextTableEditor() const
{
    VXMultipartEditor* editor = view_.keyboardEditor();
    VXTableEditor* table = editor ? editor->currentTableEditor() : nullptr;
    const VXDocumentTextRange* range = table ? table->tableRange() : nullptr;
    // A range with no document part counts as main text; only a part known to be another kind is
    // turned away.
    if (!range || (range->documentPart() && !range->documentPart()->isMainColumn()))
        return nullptr;
    return table;
}

std::optional<VXAccessibleCellSelection> VXTextDocumentViewAccessibility::accessibilityCellSelection() const
{
    VXTableEditor* table = currentMainTextTableEditor();
    // Object mode counts as a selection even when hasSelection() is false. The table's range is
    // non-null here, since currentMainTextTableEditor() has checked it.
    if (!table || (!table->objectMode() && !table->hasSelection()))
        return std::nullopt;
    return VXAccessibleCellSelection{table->tableRange()->fineOffset(), table->selectionGridRect()};
}

pf::Rect VXTextDocumentViewAccessibility::accessibilityFrameForRangeOfEditor(VXTextEditor&, pf::Range range)
{
    return view_.rectForCharacterRangeInView(range, nullptr);
}

pf::Range VXTextDocumentViewAccessibility::accessibilityRangeForPointOfEditor(VXTextEditor&, pf::Point point)
{
    VXMultipartEditor* editor = view_.keyboardEditor();
    if (!editor)
        return pf::makeRange(0, 0);
    // Only the current text's frames are hit: a point over another part of
    // the page answers the nearest character of this text.
    const pf::Ref<VXDocumentTextRange> limit = editor->currentDocumentTextRange();
    const pf::Ref<VXDocumentTextRange> location = view_.documentLocationAtPointLimitingLocation(point, limit.get());
    if (!location)
        return pf::makeRange(0, 0);
    // The offset becomes a character range only against the text it was hit in, so that string is
    // fetched first.
    const pf::Ref<pf::AttributedString> string = editor->currentAttributedStringAtLocation(location.get());
    if (!string)
        return pf::makeRange(0, 0);
    return quantizeCharacterOffsetToRange(string.get(), location->fineOffset());
}

pf::Ref<VXTextFrameAccessorProvider> VXTextDocumentViewAccessibility::accessibilityFramesOfEditor(VXTextEditor& editor)
{
    VXMultipartEditor* multipart = view_.keyboardEditor();
    // Unlike the two point and range lookups above, this one uses the editor passed in.
    return multipart ? multipart->textFrameAccessorProviderForTextEditor(&editor) : nullptr;
}
