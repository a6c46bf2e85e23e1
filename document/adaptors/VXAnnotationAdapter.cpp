/*
 * Copies a comment's content out of the main text, lets it be edited as a text of its own and puts
 * the result back. The factory that takes a location first finds the comment's whole run, then
 * hands over to the one that takes a range, which builds the editing text and registers the
 * adapter on it. Changes to that text raise textChangeCount_, and applyChanges does nothing while
 * it is 0. The stored comment is looked up afresh through the range and identifier, so the range
 * must be kept current when text around it moves.
 */
#include "document/adaptors/VXAnnotationAdapter.h"

#include "structures/objects/VXAnnotation.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structure-operations/lists/VXListOperations.h"
#include "attributes/styles/list/VXListStyle.h"
#include "foundation/logging/VXLog.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "text/ranges/VXQuantizing.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/MutableAttributedString.h"

namespace {

// The styles a comment is edited in. They are the editor's dress only: the
// stored content holds none of them, so that comments follow whatever the
// comment styles become.
const QStringList& annotationEditingStyleKeys()
{
    // Has to match what annotationTextForEditing puts on. A style added there but not listed here
    // would be stored with the comment, and an edit that was undone would no longer compare equal
    // to the stored content.
    static const QStringList keys{kCharacterStyleKey, xml_paragraph_style, kListStyleKey};
    return keys;
}

pf::Ref<pf::MutableAttributedString> annotationTextForEditing(const pf::AttributedString* content)
{
    pf::Ref<pf::MutableAttributedString> text = content->mutableCopy();
    const pf::Range whole = pf::makeRange(0, text->length());
    text->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::annotationCharacterStyle()),
                                 whole);
    text->addAttributeValueRange(xml_paragraph_style, pf::Ref<pf::Object>(VXParagraphStyle::annotationParagraphStyle()),
                                 whole);
    ensureListStyleInRangeDefaultListStyle(text.get(), whole, VXListStyle::annotationListStyle());
    return text;
}

} // namespace

VXAnnotationAdapter::VXAnnotationAdapter(VXString* documentPartWrapper,
                                         pf::Ref<VXDocumentTextRange> annotationDocumentTextRange,
                                         uint64_t annotationID, VXAnnotationAdapterDelegate* delegate)
    : delegate_(delegate),
      annotationDocumentTextRange_(std::move(annotationDocumentTextRange)),
      documentPartWrapper_(documentPartWrapper),
      annotationID_(annotationID)
{
}

VXAnnotationAdapter::~VXAnnotationAdapter()
{
    // There is no text yet when the factory gives up early. Otherwise the text is
    // reference-counted and may outlive the adapter, so the adapter must take itself off its
    // clients.
    if (annotationWrapper_)
        annotationWrapper_->unregisterClient(this);
}

pf::Ref<VXAnnotationAdapter>
VXAnnotationAdapter::initWithDocumentPartWrapperAnnotationDocumentTextRangeAnnotationIDUndoManagerDelegate(
    VXString* documentPartWrapper, pf::Ref<VXDocumentTextRange> annotationDocumentTextRange, uint64_t annotationID,
    VXUndoManager* undoManager, VXAnnotationAdapterDelegate* delegate)
{
    if (!documentPartWrapper || !annotationDocumentTextRange)
        return nullptr;
    auto adapter = pf::make<VXAnnotationAdapter>(documentPartWrapper, std::move(annotationDocumentTextRange),
                                                 annotationID, delegate);
    // The lookup needs the range and identifier already in the adapter, which is why the object is
    // made before the comment is known to exist.
    VXAnnotation* original = adapter->originalAnnotation();
    if (!original || !original->content()) {
        VXLog_imp(1, "VXAnnotationAdapter: no comment %llu at the annotated range",
                  static_cast<unsigned long long>(annotationID));
        return nullptr;
    }
    adapter->annotationWrapper_ = VXString::initWithTextStringUndoManagerHasPageAndSectionInsideTable(
        annotationTextForEditing(original->content()).get(), undoManager, false, false);
    // Registered after the text has been dressed, so the editing styles do not count as a change
    // and textChangeCount_ starts at 0.
    adapter->annotationWrapper_->registerClient(adapter.get());
    return adapter;
}

pf::Ref<VXAnnotationAdapter>
VXAnnotationAdapter::annotationAdapterWithDocumentPartWrapperAnnotationLocationUndoManagerDelegate(
    VXString* documentPartWrapper, const VXDocumentTextRange* annotationLocation, VXUndoManager* undoManager,
    VXAnnotationAdapterDelegate* delegate)
{
    if (!documentPartWrapper || !annotationLocation || annotationLocation->inlineType() != kILT_Annotation) {
        VXLog_imp(1, "VXAnnotationAdapter: not a comment location");
        return nullptr;
    }
    // Both places are needed: this one names the comment, the stepped-out one gives the offset in
    // the text that the comment covers.
    const VXTextLocation location = annotationLocation->location();
    const VXTextLocation steppedOut = VXTextLocationStepOutOfInline(location);
    pf::AttributedString* enclosing = attributedStringEnclosingTextLocation(documentPartWrapper->attributedString(), steppedOut);
    const uint64_t offset = VXTextLocationGetFineOffset(steppedOut);
    // An offset at the end has no character that could carry the comment. For a comment on
    // characters 10 to 14 and a place at 12 the result is {10, 5}, so a later write covers the
    // whole run.
    const pf::Range commentRange = enclosing && offset < enclosing->length()
                                       ? rangeOfAnnotationWithIDAtOffset(enclosing, location.annotationID, offset)
                                       : pf::makeRange(pf::NotFound, 0);
    if (commentRange.location == pf::NotFound) {
        VXLog_imp(1, "VXAnnotationAdapter: comment %llu is not at its location",
                  static_cast<unsigned long long>(location.annotationID));
        return nullptr;
    }
    pf::Ref<VXDocumentTextRange> annotated =
        VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(annotationLocation->documentPartRef(), steppedOut)
            ->locationBySettingFineRange(commentRange);
    return initWithDocumentPartWrapperAnnotationDocumentTextRangeAnnotationIDUndoManagerDelegate(
        documentPartWrapper, annotated, location.annotationID, undoManager, delegate);
}

VXAnnotation* VXAnnotationAdapter::originalAnnotation() const
{
    // Reads only the first place of the range. The result is a bare pointer into the stored
    // attributes, so a caller that goes on to change the text must hold a reference.
    pf::Dictionary* attributes =
        attributesAtTextLocation(documentPartWrapper_->attributedString(), annotationDocumentTextRange_->location());
    return attributes ? pf::as<VXAnnotation>(annotationWithID(attributes, annotationID_)) : nullptr;
}

bool VXAnnotationAdapter::applyChanges()
{
    if (textChangeCount_ == 0)
        return false;
    // Cleared before the checks, so a write that fails is not tried again until the next edit.
    // That edit then brings everything along, because the whole content is written, not a
    // difference.
    textChangeCount_ = 0;
    const VXTextLocation location = annotationDocumentTextRange_->location();
    const pf::Range range = VXTextLocationRangeGetRange(annotationDocumentTextRange_->range());
    // Held: making the enclosing text editable may replace the table that
    // holds it.
    const pf::Ref<VXAnnotation> original(originalAnnotation());
    auto gone = [this] {
        VXLog_imp(1, "VXAnnotationAdapter applyChanges: comment %llu is no longer in the text; nothing written",
                  static_cast<unsigned long long>(annotationID_));
        return false;
    };
    // Checked on the stored text first: making a cell's text editable copies
    // its table, undoably.
    const pf::AttributedString* annotated =
        original ? attributedStringEnclosingTextLocation(documentPartWrapper_->attributedString(), location) : nullptr;
    // A range of {10, 5} ends at 15 and is refused in a text of 12 characters.
    if (!annotated || range.length == 0 || pf::maxRange(range) > annotated->length())
        return gone();
    // The styles are taken off a copy; the editor's own text stays dressed.
    pf::Ref<pf::MutableAttributedString> content = annotationWrapper_->attributedString()->mutableCopy();
    const pf::Range whole = pf::makeRange(0, content->length());
    for (const QString& key : annotationEditingStyleKeys())
        content->removeAttributeRange(key, whole);
    // Edited and undone back to what is stored: writing it (or making the
    // text editable first) would make a step of its own, which would drop
    // the redo.
    if (original->content() && VXAttributedStringsDeeplyEqual(original->content(), content.get(), false))
        return false;
    pf::Ref<VXString> enclosing = documentPartWrapper_->editableVXStringEnclosingTextLocationAccessCache(location, nullptr);
    if (!enclosing)
        return gone();
    pf::Ref<VXAnnotation> changed = original->annotationBySettingContent(content.get());
    // Covers the full range, so its characters do not end up with old and new content under the
    // same identifier.
    applyAnnotationToRange(enclosing.get(), changed.get(), range);
    return true;
}

void VXAnnotationAdapter::vxStringClientStringChangedDemage(VXString*, VXTextModelDemage)
{
    // Counted first, because applyChanges returns at once on 0. In immediate mode the delegate
    // hears of the change after the write was tried; otherwise several changes add up and one
    // applyChanges writes them together.
    ++textChangeCount_;
    if (immediateMode_)
        applyChanges();
    if (delegate_)
        delegate_->annotationAdapterDidChange(this);
}
