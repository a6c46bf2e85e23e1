// A drop on the pane: the editor of the part under the pointer takes the
// dropped contents; the pane's own selection dragged there moves.

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "text-editing/pasteboard/VXPasteboard.h"
#include "foundation/logging/VXLog.h"
#include "text-editing/typing/VXTextEditor.h"

namespace {

// Strictly inside the dragged text: dropping there would put the text into
// itself.
bool dropsLandInsideSelection(const VXDocumentTextRange* dragged, const VXDocumentTextRange* drop)
{
    if (!dragged || dragged->length() == 0 || !dragged->fitsWithDocumentTextRange(drop))
        return false;
    const pf::Range range = dragged->fineRange();
    const uint64_t at = drop->fineOffset();
    return at > range.location && at < range.location + range.length;
}

} // namespace

bool VXMultipartEditor::userDroppedPasteboardAtDocumentTextRange(VXPasteboard* pasteboard,
                                                                 const VXDocumentTextRange* at, bool movesSelection,
                                                                 bool citationDrop, uint64_t citationGroupIndex)
{
    if (!pasteboard || !at)
        return false;
    pf::Ref<VXDocumentTextRange> target = at->locationBySettingRangeLength(0);
    if (movesSelection) {
        pf::Ref<VXDocumentTextRange> dragged = currentDocumentTextRange();
        if (!dragged || dragged->length() == 0 || !currentEditor_ || dropsLandInsideSelection(dragged.get(), target.get()))
            return false;
        // The drop point names the same text once the selection is gone.
        const pf::Range removed = currentEditor_->clear();
        if (removed.length > 0)
            target->elementLengthChangedAtTextLocationRangeDelta(dragged.get(), -int64_t(removed.length));
    }
    if (!selectDocumentTextRangeScroll(target.get(), 1) || !currentEditor_) {
        VXLog_imp(1, "drop: no text editor takes the drop at %s", qPrintable(target->description()));
        return false;
    }
    const VXCharacterEdge edge = VXCharacterEdgeMake(currentEditor_->selectedRange().location, true);
    return currentEditor_->userDroppedPasteboardCharacterEdgeCitationDropCitationGroupIndex(pasteboard, edge, citationDrop,
                                                                                            citationGroupIndex);
}
