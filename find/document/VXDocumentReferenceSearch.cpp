// Stepping from cross-reference to cross-reference through the main text,
// its table cells and its notes, in reading order: any reference, a broken
// one (its target was laid out nowhere), or one the flows could not settle.

#include "find/document/VXDocumentSearch.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/crossrefs/VXXRefMap.h"
#include "structure-operations/navigation/VXCrossReferenceItems.h"
#include "structures/objects/VXReference.h"
#include "paragraph/generation/VXXReferenceResolver.h"
#include "text/locations/VXTextLocationAccess.h"

namespace {

constexpr int32_t kTargetLaidOutNowhere = 2;

} // namespace

bool VXDocumentSearch::referenceIsOfKind(const VXReference* reference, const pf::AttributedString* text,
                                         uint64_t offset, int32_t kind) const
{
    if (kind == kAnyReference)
        return true;
    VXXRefMap* map = model_->xrefMap();
    if (!map)
        return false;
    if (kind == kBrokenReference)
        return map->xRefItemTypeForKey(reference->xRefTargetID()) == kTargetLaidOutNowhere;
    if (kind != kUnsettledReference || !map->isPotentiallyProblematicReferenceForKey(reference->uniqueID()))
        return false;
    // The run keeps the length of the text the reference showed last; a
    // fresh rendering of another length shows it still moving.
    auto* resolver = dynamic_cast<VXXReferenceResolver*>(map);
    if (!resolver)
        return true;
    const pf::Ref<pf::AttributedString> fresh = resolver->generateRenderedStringForReferenceSurroundingAttributes(
        reference, text->attributesAtIndex(offset, nullptr));
    pf::Range run;
    text->attributeAtIndex(kInlineReferenceKey, offset, &run);
    return !fresh || fresh->length() != run.length;
}

pf::Ref<VXDocumentTextRange> VXDocumentSearch::findReferenceOfTypeStartingAtBackwards(int32_t kind,
                                                                                      const VXDocumentTextRange* start,
                                                                                      bool backwards)
{
    if (!model_)
        return nullptr;
    const pf::AttributedString* main = model_->mainTextString();
    const uint64_t length = main->length();
    pf::Ref<VXDocumentPart> part = VXDocumentPart::mainColumnPart();
    VXTextLocation from = VXTextLocationMakePlain(backwards ? (length > 0 ? length - 1 : 0) : 0);
    const VXDocumentTextRange* failed = model_->lastFailedXrefSearchDocumentTextRange();
    // A search from where the last one failed starts again from the top.
    if (start && !(failed && start->isEqualToDocumentTextRange(failed))) {
        part = start->documentPartRef();
        from = backwards ? start->location() : VXTextLocationRangeMax(start->range());
    }
    const pf::Ref<VXDocumentTextRange> startKept(const_cast<VXDocumentTextRange*>(start));
    model_->setLastFailedXrefSearchDocumentTextRange(nullptr);
    for (;;) {
        pf::Ref<VXDocumentPart> foundPart;
        const VXTextLocationRange found =
            findNextReferenceStartingAtDocumentPartFoundDocumentPartBackwards(main, from, part.get(), &foundPart, backwards);
        if (!foundPart || VXTextLocationNotFound(found.location)) {
            model_->setLastFailedXrefSearchDocumentTextRange(startKept);
            return nullptr;
        }
        const pf::Ref<pf::AttributedString> partText = model_->stringForDocumentPart(foundPart.get());
        // A reference in a table cell lies in the cell's text, at the
        // location's fine offset; the part's own offset is the table's.
        const pf::AttributedString* text =
            partText ? attributedStringEnclosingTextLocation(partText.get(), found.location) : nullptr;
        const uint64_t offset = VXTextLocationGetFineOffset(found.location);
        auto* reference = text && offset < text->length()
                              ? pf::as<VXReference>(text->attributeAtIndex(kInlineReferenceKey, offset, nullptr))
                              : nullptr;
        if (reference && referenceIsOfKind(reference, text, offset, kind))
            return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(foundPart, found);
        part = foundPart;
        from = backwards ? found.location : VXTextLocationRangeMax(found);
    }
}
