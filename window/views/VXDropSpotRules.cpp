/*
 * Decides where in the text a drag may be dropped, and moves the spot out of places that do not
 * take it. The pasteboard's types are first turned into content flags, which VXDropSpotForLocation
 * expects in the drag. It refuses the location through dropSpotRejected, or shifts it by the kind
 * of inline it lies in and then, for a dragged table, out of the table around it. A null result
 * means no drop. The rules ask about ranges and objects through VXDropSpotDocument; the model's
 * answers at the end are null or false without a model.
 */
#include "window/views/VXDropSpotRules.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXTablePasteboardTypes.h"
#include "text/parts/VXDocumentPart.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "pf/ui/Pasteboard.h"

#include <algorithm>

namespace {

bool dropSpotTypesHoldAny(const QStringList& types, const QStringList& wanted)
{
    for (const QString& type : wanted)
        if (types.contains(type))
            return true;
    return false;
}

bool dropSpotIsFloatingElement(const VXDocumentTextRange* location)
{
    return location->documentPart()->type() == kDP_FloatingElement && location->inlineType() == kILT_None;
}

// Before the inline run or after it, whichever half of it the location is in.
pf::Ref<VXDocumentTextRange> dropSpotBesideInline(const VXDocumentTextRange* location, VXDropSpotDocument& document)
{
    pf::Ref<VXDocumentTextRange> outside = location->locationBySteppingOutOfInline();
    pf::Ref<VXDocumentTextRange> run = document.rangeOfTextInlineAtLocation(location);
    // With no run to measure, the place outside the inline is used as it is.
    if (!run || run->length() == 0)
        return outside;
    const pf::Range r = run->fineRange();
    // The offset counts inside the run, r in the text around it. With r at 10 and length 4, offset
    // 2 gives 10 (the exact middle goes before) and offset 3 gives 14.
    if (2 * location->fineOffset() > r.length)
        return outside->locationBySettingFineOffset(r.location + r.length);
    return outside->locationBySettingFineOffset(r.location);
}

// A dragged table goes before the table under the pointer, or after it when
// the pointer is over its second half of row groups.
pf::Ref<VXDocumentTextRange> dropSpotBesideTable(const VXDocumentTextRange* location, VXDropSpotDocument& document)
{
    pf::Ref<VXDocumentTextRange> table = document.rangeOfTableAtLocation(location);
    if (!table)
        return nullptr;
    const pf::Range r = table->fineRange();
    const uint64_t at = location->tableOffset();
    pf::Ref<VXDocumentTextRange> before = table->locationBySettingRangeLength(0);
    // For a table at 20 with length 4, 22 goes before it, to 20, and 23 after it, to 24. The
    // difference is unsigned, so this relies on the table starting at or before the location.
    return 2 * (at - r.location) > r.length ? before->locationBySettingFineOffset(r.location + r.length)
                                            : before->locationBySettingFineOffset(r.location);
}

// True means no drop at q. The order matters: an inline picture or a floating element is settled
// by its own test and does not reach the table test.
bool dropSpotRejected(const VXDocumentTextRange* q, const VXDropSpotDrag& drag, VXDropSpotDocument& document)
{
    const int32_t flags = drag.contentFlags;
    // Text is not dropped onto itself.
    if (drag.sourceIsSelf && drag.selection && drag.selection->length() > 0 && drag.selection->fitsWithDocumentTextRange(q)) {
        const pf::Range r = drag.selection->fineRange();
        const uint64_t at = q->fineOffset();
        // Both ends of the selection stay open to the drop: at 5 with length 3, offsets 6 and 7
        // are refused, 5 and 8 are not.
        if (at > r.location && at < r.location + r.length)
            return true;
    }
    const VXInlineLocationType type = q->inlineType();
    // Only another source's picture onto a picture (it replaces it).
    if (type == kILT_InlineElement || type == kILT_WrappableInline || dropSpotIsFloatingElement(q))
        return !(flags & kVXDragContentImage) || drag.sourceIsSelf || !document.locationIsImage(q);
    if (type == kILT_TextBox && (flags & (kVXDragContentImage | kVXDragContentTextBox)))
        return true;
    // A table is not dropped into itself.
    if ((flags & kVXDragContentTableObject) && drag.selection && drag.selection->inlineType() == kILT_TableObject
        && q->isTableLocation() && drag.selection->documentPart()->isEqualToDocumentPart(q->documentPart())) {
        pf::Ref<VXDocumentTextRange> table = document.rangeOfTableAtLocation(drag.selection);
        // When no table is found, the root offset of the dragged object stands in for it, one unit
        // long.
        const pf::Range r = table ? table->fineRange() : pf::makeRange(drag.selection->rootOffset(), 1);
        const uint64_t at = q->tableOffset();
        // Unlike in the text test, the start counts as inside: a table at 20 with length 3 refuses
        // 20 to 22. The max keeps the start refused even for length 0.
        if (at >= r.location && at < r.location + std::max<uint64_t>(r.length, 1))
            return true;
    }
    return false;
}

} // namespace

int32_t VXDragContentFlagsOfTypes(const QStringList& types, bool pictureFile)
{
    int32_t flags = 0;
    const QStringList pictures = {pf::ui::PasteboardTypePNG, pf::ui::PasteboardTypeTIFF, pf::ui::PasteboardTypePDF};
    const bool ours = types.contains(VXTarsinPasteboardType);
    if (dropSpotTypesHoldAny(types, citationDraggingTypes()))
        flags |= kVXDragContentCitation;
    if (types.contains(VXTarsinTextBoxPasteboardType))
        flags |= kVXDragContentTextBox;
    if (types.contains(VXTarsinTableObjectPasteboardType))
        flags |= kVXDragContentTableObject;
    // Our own copy carries a picture's bytes beside its rich text; only a
    // drag that is a picture and nothing of ours is an outside picture.
    const bool picture = pictureFile || dropSpotTypesHoldAny(types, pictures);
    if (picture)
        flags |= kVXDragContentImage;
    // A PNG alone gets this flag, and so does a PNG with plain text; a PNG with RTF or HTML has
    // the image flag without it.
    if (picture && !ours && !(flags & (kVXDragContentTextBox | kVXDragContentTableObject))
        && !dropSpotTypesHoldAny(types, {pf::ui::PasteboardTypeRTF, pf::ui::PasteboardTypeHTML}))
        flags |= kVXDragContentOutsideImage;
    // Set last because any content flag found above is enough for it. Without it
    // VXDropSpotForLocation gives no spot.
    if (flags || ours
        || dropSpotTypesHoldAny(types, {pf::ui::PasteboardTypeRTF, pf::ui::PasteboardTypeHTML,
                                        pf::ui::PasteboardTypeString, pf::ui::PasteboardTypeURL}))
        flags |= kVXDragContentAcceptable;
    return flags;
}

pf::Ref<VXDocumentTextRange> VXDropSpotForLocation(const VXDocumentTextRange* location, const VXDropSpotDrag& drag,
                                                   VXDropSpotDocument& document)
{
    if (!location || !(drag.contentFlags & kVXDragContentAcceptable) || dropSpotRejected(location, drag, document))
        return nullptr;
    // The cast lets the Ref hold the caller's location; the steps below replace q with the
    // locations they get back. When no rule moves the spot, the result is the very object passed
    // in.
    pf::Ref<VXDocumentTextRange> q(const_cast<VXDocumentTextRange*>(location));
    const VXInlineLocationType type = q->inlineType();
    switch (type) {
    case kILT_Citation:
        if (drag.contentFlags & kVXDragContentCitation) {
            // A citation is not dropped into one rendered as final. Other content skips this and
            // leaves the spot where it is, up to the table step below.
            pf::Ref<VXExternalCitation> citation = document.citationAtLocation(q.get());
            if (citation && citation->renderAsFinal())
                return nullptr;
            // Between the members of the group.
            if (citation)
                q = q->locationBySettingCharacterEdge(citation->quantizeDropLocationCharacterEdge(q->characterEdge()));
        }
        break;
    case kILT_XRef:
        q = dropSpotBesideInline(q.get(), document);
        break;
    case kILT_Autotitle:
        // In the main column an autotitle takes the dropped text as its own.
        if (!q->documentPart()->isMainColumn())
            q = dropSpotBesideInline(q.get(), document);
        break;
    // These are left without asking which half was hit.
    case kILT_Bookmark:
    case kILT_IndexMark:
    case kILT_StoryPoint:
        q = q->locationBySteppingOutOfInline();
        break;
    case kILT_NoteReference: {
        // Read before stepping out, since q's offset afterwards is that of the surrounding text.
        // If stepping out gives 12, an offset of 0 in the mark keeps 12 and any other gives 13.
        const bool pastMark = q->fineOffset() != 0;
        q = q->locationBySteppingOutOfInline();
        if (pastMark)
            q = q->locationBySettingFineOffset(q->fineOffset() + 1);
        break;
    }
    default:
        break;
    }
    if (drag.contentFlags & kVXDragContentTableObject) {
        // Asks q again instead of using type, as the switch may have moved it out already. The
        // inline is left first so that the cell test sees the text around it.
        if (q->inlineType() != kILT_None)
            q = dropSpotBesideInline(q.get(), document);
        if (q && q->inTableCell())
            q = dropSpotBesideTable(q.get(), document);
    }
    return q;
}

// ---- the document model's answers ----

pf::Ref<VXDocumentTextRange> VXDropSpotModelDocument::rangeOfTextInlineAtLocation(const VXDocumentTextRange* location)
{
    // Without a range from here dropSpotBesideInline still steps out of the inline, whereas a
    // missing table leaves dropSpotBesideTable with no spot.
    return model_ ? model_->rangeOfTextInlineAtLocation(location) : nullptr;
}

pf::Ref<VXDocumentTextRange> VXDropSpotModelDocument::rangeOfTableAtLocation(const VXDocumentTextRange* location)
{
    return model_ ? model_->rangeOfTableAtLocation(location) : nullptr;
}

bool VXDropSpotModelDocument::locationIsImage(const VXDocumentTextRange* location)
{
    if (!model_ || !location)
        return false;
    const VXInlineLocationType type = location->inlineType();
    if (type == kILT_InlineElement || type == kILT_WrappableInline)
        return pf::as<VXInlineImage>(model_->inlineAtLocation(location).get()) != nullptr;
    if (!dropSpotIsFloatingElement(location))
        return false;
    const VXDocumentPart* part = location->documentPart();
    // The ID is looked up together with the page range start, the same pair that names the part;
    // an element that is gone counts as no picture.
    pf::Ref<VXFloatingElement> element = model_->floatingElementWithIDPageRangeStart(part->uniqueID(), part->pageRangeStart());
    return element && dynamic_cast<VXInlineImage*>(element->graphicObject()) != nullptr;
}

pf::Ref<VXExternalCitation> VXDropSpotModelDocument::citationAtLocation(const VXDocumentTextRange* location)
{
    if (!model_ || !location)
        return nullptr;
    // The local Ref holds the inline until the returned one does; an inline of another kind gives
    // null.
    pf::Ref<pf::Object> object = model_->inlineAtLocation(location);
    auto* citation = pf::as<VXExternalCitation>(object.get());
    return citation ? pf::Ref<VXExternalCitation>(citation) : nullptr;
}
