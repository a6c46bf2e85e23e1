// Replacing one inline object of the text by another, wherever it stands
// (the main text, a note, a cell, a header). The object's editors hand back
// a whole new object; its run of placeholders is rewritten untracked, as the
// object is what changed, not the text around it. Comments are not runs
// but attributes over their text, so they are swapped in place.

#include "document/model/VXTarsinDocumentModel.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/objects/VXBookmark.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "text/parts/VXDocumentPart.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXFloatingElement.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/indexes/VXIndexMark.h"
#include "structures/objects/VXInlineImage.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/objects/VXReference.h"
#include "structures/story/VXStoryPoint.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "structures/tables/VXTableFormula.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/crossrefs/VXXRefTargetServices.h"

namespace {

// The run of placeholders an inline object occupies, with the attributes of
// the run it replaces; none for an object that is not an inline run.
pf::Ref<pf::AttributedString> inlineReplacementModelString(const pf::Object* object, const pf::Dictionary* attributes)
{
    // The object's class picks the builder, and each builder gets the attributes of the run being
    // replaced. A new kind of inline object needs a case here, or the caller throws for it.
    if (auto* citation = pf::as<VXExternalCitation>(object))
        return citation->modelString(attributes);
    if (auto* link = pf::as<VXHyperlink>(object))
        return link->modelString(attributes);
    if (auto* reference = pf::as<VXReference>(object))
        return reference->modelString(attributes);
    if (auto* mark = pf::as<VXIndexMark>(object))
        return mark->modelString(attributes);
    // Bookmarks, like the story points below, are matched as a pair with their marker. The replace
    // methods further down therefore call wrapWithMarker before they hand the object over.
    if (auto* bookmark = pf::as<VXBookmarkAndMarkerPair>(object))
        return bookmark->modelString(attributes);
    if (auto* point = pf::as<VXStoryPointAndMarkerPair>(object))
        return point->modelString(attributes);
    // Null tells replaceInlineAtLocationWithInline that the object cannot stand in the text; it
    // does not mean removal.
    return nullptr;
}

} // namespace

// A null object removes what stands at the location, and a location without an inline leaves the
// text as it is. The new run is built and checked before the change block opens, so the exception
// for an unsuitable object leaves no modification half done.
void VXTarsinDocumentModel::replaceInlineAtLocationWithInline(const VXDocumentTextRange* location, pf::Object* object)
{
    pf::Ref<VXDocumentTextRange> inlineRange = rangeOfTextInlineAtLocation(location);
    if (!inlineRange)
        return;
    const pf::Range fine = inlineRange->fineRange();
    // The kind of the location, not the class of the object, decides between swapping an attribute
    // and rewriting characters.
    const bool inComment = location->inlineType() == kILT_Annotation;
    pf::Ref<pf::AttributedString> replacement;
    if (object && !inComment) {
        // The holder is the string in which fine is counted. The bounds check has to come before
        // the attribute lookup, which needs an existing character at fine.location.
        pf::Ref<pf::AttributedString> holder = attributedStringAtRange(inlineRange.get());
        if (!holder || fine.location >= holder->length())
            return;
        // The attributes of the first placeholder serve the whole new run, so the look of the old
        // object carries over to the new one.
        replacement = inlineReplacementModelString(object, holder->attributesAtIndex(fine.location, nullptr));
        // An object that makes no run of its own cannot stand in the text.
        if (!replacement)
            throw std::invalid_argument("replaceInlineAtLocationWithInline: not an inline object");
    }
    // The edit is made in the text that holds the object, so the location leaves the inline first;
    // fine is then a range within that text.
    pf::Ref<VXDocumentTextRange> holderLocation = location->locationBySteppingOutOfInline();
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        VXString* mainText = mainTextWrapper();
        mainText->startModification();
        // Stays 0 for comments, as swapping an attribute moves no character. A run of 1 replaced
        // by a run of 3 gives 2, and removing a run of 3 gives -3.
        int64_t delta = 0;
        wrapChangesToOneOffVXStringAroundTextLocation(
            [&](VXString* text) {
                if (inComment) {
                    // With an object the comment is applied over the same range; without one the
                    // comment named by the location's annotation ID is looked up and taken off.
                    if (object) {
                        applyAnnotationToRange(text, object, fine);
                    } else if (pf::Object* old = annotationWithID(text->attributedString()->attributesAtIndex(
                                                                      fine.location, nullptr),
                                                                  location->annotationID())) {
                        // The comment was reached through the text's attributes, which are about
                        // to let go of it. This reference keeps it alive until the removal is
                        // done.
                        pf::Ref<pf::Object> keep(old);
                        removeAnnotationFromRange(text, keep.get(), fine);
                    }
                } else if (replacement) {
                    rawInsertAttributedCharactersRange(text, replacement.get(), fine);
                    // Both lengths are made signed before the subtraction; as unsigned numbers 1 -
                    // 3 would wrap round to a huge value.
                    delta = int64_t(replacement->length()) - int64_t(fine.length);
                } else {
                    // The null author goes with the untracked rewrite: the old run is taken out
                    // and not marked as deleted.
                    removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
                        text, fine, nullptr, false, false, false);
                    delta = -int64_t(fine.length);
                }
            },
            holderLocation.get());
        mainText->endModification();
        // Reported once the modification is closed, as the range before the edit together with the
        // change in length. A null client means nobody is to be told.
        if (client)
            client->elementLengthChangedAtTextLocationRangeDelta(inlineRange.get(), delta);
    });
}

void VXTarsinDocumentModel::replaceCitationAtLocationWithCitation(const VXDocumentTextRange* location,
                                                                  pf::Object* citation)
{
    replaceInlineAtLocationWithInline(location, citation);
}

void VXTarsinDocumentModel::replaceHyperlinkAtLocationWithHyperlink(const VXDocumentTextRange* location,
                                                                    pf::Object* hyperlink)
{
    replaceInlineAtLocationWithInline(location, hyperlink);
}

void VXTarsinDocumentModel::replaceReferenceAtLocationWithReference(const VXDocumentTextRange* location,
                                                                    pf::Object* reference)
{
    replaceInlineAtLocationWithInline(location, reference);
}

// The comment branch is reached through the inline type of location, so the location must be one
// made for an annotation. With another type the object would go to the run builder like a link or
// a citation.
void VXTarsinDocumentModel::replaceAnnotationAtLocationWithAnnotation(const VXDocumentTextRange* location,
                                                                      pf::Object* annotation)
{
    replaceInlineAtLocationWithInline(location, annotation);
}

void VXTarsinDocumentModel::replaceIndexMarkAtLocationWithIndexMark(const VXDocumentTextRange* location,
                                                                    pf::Object* indexMark)
{
    // An equal mark ends the call here, so no change block is opened for an edit that would change
    // nothing.
    if (VXObjectsOrNilsEqual(inlineAtLocation(location).get(), indexMark))
        return;
    replaceInlineAtLocationWithInline(location, indexMark);
}

void VXTarsinDocumentModel::replaceStoryPointAtLocationWithStoryPointMarker(const VXDocumentTextRange* location,
                                                                            VXStoryPoint* storyPoint,
                                                                            VXMarkerType* marker)
{
    // The marker comes back through the second argument because it is kept beside the point and
    // not in it; both are needed for the comparison below.
    pf::Ref<pf::Object> presentMarker;
    pf::Ref<pf::Object> present = inlineAtLocationMarker(location, &presentMarker);
    // A point without a marker has the marker of value 0.
    pf::Object* presentMarkerOrNone = presentMarker ? presentMarker.get() : VXMarkerType::markerTypeWithValue(0);
    // Both parts must match to skip the edit: the same point with a different marker still gets
    // its run rewritten.
    if (VXObjectsOrNilsEqual(present.get(), storyPoint) && VXObjectsOrNilsEqual(presentMarkerOrNone, marker))
        return;
    // A null point is not wrapped, and the null that is passed on makes the call below remove the
    // run.
    pf::Ref<pf::Object> wrapped = storyPoint ? pf::Ref<pf::Object>(storyPoint->wrapWithMarker(marker)) : nullptr;
    replaceInlineAtLocationWithInline(location, wrapped.get());
}

void VXTarsinDocumentModel::replaceBookmarkAtLocationWithBookmarkMarker(const VXDocumentTextRange* location,
                                                                        VXBookmark* bookmark, VXMarkerType* marker)
{
    auto* present = pf::as<VXBookmark>(inlineAtLocation(location).get());
    // Read before the replacement, since afterwards the location holds the new bookmark or
    // nothing. It stays empty when no bookmark stands there, which also switches off the renaming
    // below.
    const QString oldTargetID = present ? present->xRefTargetID() : QString();
    // The replacement opens a change block of its own inside this one. The outer block keeps the
    // new bookmark and the renamed references together as one change.
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) {
        pf::Ref<pf::Object> wrapped = bookmark ? pf::Ref<pf::Object>(bookmark->wrapWithMarker(marker)) : nullptr;
        replaceInlineAtLocationWithInline(location, wrapped.get());
        // References keep pointing at the bookmark under its new identifier;
        // a removed bookmark leaves them dangling, to be reported as such.
        if (bookmark && !oldTargetID.isEmpty() && oldTargetID != bookmark->xRefTargetID())
            changeXRefTargetIDsFromTo(mainTextWrapper(), oldTargetID, bookmark->xRefTargetID());
    });
}

// Unlike the replace methods above, this one has no removal case: formula must not be null, as it
// is asked for its run without a check.
void VXTarsinDocumentModel::replaceTableFormulaAtLocationWithTableFormula(const VXDocumentTextRange* location,
                                                                          const VXTableFormula* formula)
{
    // The formula's run is searched for in the holding text, so both the string and the offset are
    // taken after stepping out of the inline.
    pf::Ref<VXDocumentTextRange> holderLocation = location->locationBySteppingOutOfInline();
    pf::Ref<pf::AttributedString> holder = attributedStringAtRange(holderLocation.get());
    if (!holder)
        return;
    // The offset may fall anywhere the search accepts; from here on the run it returns counts, and
    // pf::NotFound means there is no formula to replace.
    const pf::Range run = rangeOfTableFormulaAtOffset(holder.get(), holderLocation->fineOffset());
    if (run.location == pf::NotFound)
        return;
    pf::Ref<pf::AttributedString> text = formula->modelString(holder->attributesAtIndex(run.location, nullptr));
    // The holder's location is given the run as its range, so the part stays the same and the
    // whole old formula is replaced, however long the new one is.
    replaceTextInRangeWithAttributedString(holderLocation->documentTextRangeBySettingFineRange(run).get(), text.get());
}

// ---- cross-reference target identifiers given to objects ----

void VXTarsinDocumentModel::performExtraAssignmentOfTypeDocumentPartInLocationToTargetid(int32_t kind,
                                                                                        const VXDocumentPart* part,
                                                                                        VXTextLocation location,
                                                                                        const QString& targetID)
{
    // The kinds for image and graphic share one path below: once titles are dealt with, the type
    // of the part and the object found there decide what is changed. Any other kind returns before
    // a change block opens.
    constexpr int32_t kAssignAutotitle = 1;
    constexpr int32_t kAssignImage = 2;
    constexpr int32_t kAssignGraphic = 3;
    if (!part || (kind != kAssignAutotitle && kind != kAssignImage && kind != kAssignGraphic))
        return;
    wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        if (kind == kAssignAutotitle) {
            // Titles are looked up in the main text by the root offset, so part plays no role in
            // this branch beyond having to be non-null.
            const uint64_t offset = VXTextLocationRootOffset(location);
            const pf::MutableAttributedString* text = mainTextString();
            if (!text || offset >= text->length())
                return;
            auto* autotitle = pf::as<VXAutotitle>(text->attributeAtIndex(kInlineAutotitleKey, offset, nullptr));
            if (!autotitle)
                return;
            // The marker is read from the text and handed back as it was, so giving the title a
            // new identifier leaves its marker alone.
            auto* marker = pf::as<VXMarkerType>(text->attributeAtIndex(kMarkerKey, offset, nullptr));
            // The replace call expects a location inside the title, not a bare offset, hence the
            // plain location turned into an inline one.
            auto at = VXDocumentTextRange::plainLocation(offset)->locationByMakingInline(kILT_Autotitle);
            replaceAutotitleAtLocationWithAutotitleMarker(at.get(), autotitle->autotitleByReplacingXRefTargetID(targetID).get(),
                                                          marker);
            return;
        }
        // A floating element is found by its ID and the page range it starts in, not by a text
        // offset. The element made with the new identifier then takes its place in the same page
        // range; an element that is not found is passed over.
        if (part->type() == kDP_FloatingElement) {
            pf::Ref<VXFloatingElement> element = floatingElementWithIDPageRangeStart(part->uniqueID(), part->pageRangeStart());
            if (element)
                replaceFloatingElementPageRangeStartWithElement(element.get(), part->pageRangeStart(),
                                                                element->floatingElementBySettingXrefTargetID(targetID));
            return;
        }
        VXString* mainText = mainTextWrapper();
        mainText->startModification();
        // An image may stand in a note or a cell, so the string that really holds it is fetched,
        // and the fine offset is counted in that string.
        pf::Ref<VXString> enclosing = mainText->editableVXStringEnclosingDocumentPartTextLocationAccessCache(part, location, nullptr);
        const uint64_t fineOffset = VXTextLocationGetFineOffset(location);
        // The bounds check guards the attribute lookup. When it fails, or another kind of object
        // stands there, image is null and the code still runs on to endModification, which has to
        // match the start above.
        auto* image = enclosing && fineOffset < enclosing->length()
                          ? pf::as<VXInlineImage>(enclosing->attributedString()->attributeAtIndex(kInlineElementObjectKey, fineOffset, nullptr))
                          : nullptr;
        if (image) {
            // The image is not altered in place: a new one with the identifier is set as the
            // attribute of the same single character, so no text moves.
            pf::Ref<VXInlineImage> renamed = image->indlineImageWithNewXRefTargetID(targetID);
            applyInlineAttributeValueRange(enclosing.get(), kInlineElementObjectKey, renamed, pf::makeRange(fineOffset, 1));
            // References to the image can change in length once it has a new identifier. The map
            // holds this one target under its new ID, which limits the update to the references
            // that name it, and the client goes along for the lengths.
            auto targets = pf::MutableDictionary::create();
            targets->setObjectForKey(VXXRefKimboaInfoWithXRefTarget(renamed->xrefTarget()), targetID);
            updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(mainText, targets.get(), autotitleConfiguration(),
                                                                               client);
        }
        mainText->endModification();
    });
}
