/*
 * Builds and compares the entries of the annotations pane, one immutable set of values for each
 * comment or tracked change. Two factories fill only the fields of their kind and leave the others
 * at the defaults, so the location type tells which fields mean anything. The copying methods
 * duplicate those values and replace one of them. Equality follows the same split by kind. The
 * place on the page is kept apart from the values, because it is set later, when the page is
 * drawn.
 */
#include "structure-operations/revisions/VXAnnotationLocation.h"

#include "attributes/keys/VXTextAttributeKeys.h"

#include <typeinfo>

int32_t VXRevisionTypeValueForChangeAttributeKey(const QString& key)
{
    if (key == kCharacterInsertionKey)
        return 0;
    if (key == kCharacterDeletionKey)
        return 1;
    if (key == kCharacterAttributesChangeKey)
        return 3;
    if (key == kParagraphAttributesChangeKey)
        return 4;
    if (key == kListAttributesChangeKey)
        return 5;
    if (key == kSectionAttributesChangeKey)
        return 6;
    if (key == kPageAttributesChangeKey)
        return 7;
    return -1;
}

pf::Ref<VXAnnotationLocation>
VXAnnotationLocation::revisionAnnotaionLocationWithTypeDocumentTextRangeChangeAuthorTimeStampRevisionDescriptionIsHidden(
    int32_t revisionType, const pf::Ref<VXDocumentTextRange>& range, VXChangeAuthor* author, double timeStamp,
    const QString& description, bool isHidden)
{
    // A revision leaves the comment text null and the comment identifier 0.
    Values v;
    v.locationType = VXAnnotationLocationTypeRevision;
    v.revisionType = revisionType;
    v.documentTextRange = range;
    v.changeAuthor = pf::Ref<VXChangeAuthor>(author);
    v.timeStamp = timeStamp;
    v.revisionDescription = description;
    v.isHidden = isHidden;
    return pf::make<VXAnnotationLocation>(std::move(v));
}

pf::Ref<VXAnnotationLocation>
VXAnnotationLocation::annotationAnnotationLocationWithDocumentTextRangeChangeAuthorTimeStampAnnotationTextAnnotationUniqueID(
    const pf::Ref<VXDocumentTextRange>& range, VXChangeAuthor* author, double timeStamp,
    const pf::AttributedString* text, uint64_t annotationID)
{
    Values v;
    v.locationType = VXAnnotationLocationTypeComment;
    v.documentTextRange = range;
    v.changeAuthor = pf::Ref<VXChangeAuthor>(author);
    v.timeStamp = timeStamp;
    // The entry refers to the string it is given and makes no copy; the cast is there only because
    // the reference holds a non-const object.
    v.annotationText = pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text));
    v.annotationUniqueID = annotationID;
    return pf::make<VXAnnotationLocation>(std::move(v));
}

pf::Ref<VXAnnotationLocation> VXAnnotationLocation::annotationLocationWithNewLocation(
    const pf::Ref<VXDocumentTextRange>& range) const
{
    // The page point and the descent are members outside Values, so this copy leaves them behind
    // and the new entry starts at zero.
    Values v = values_;
    v.documentTextRange = range;
    return pf::make<VXAnnotationLocation>(std::move(v));
}

pf::Ref<VXAnnotationLocation> VXAnnotationLocation::annotationLocationWithNewContents(
    const pf::AttributedString* text) const
{
    // The kind is not checked: on a revision the new text is stored, but neither equality nor the
    // description looks at it.
    Values v = values_;
    v.annotationText = pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text));
    return pf::make<VXAnnotationLocation>(std::move(v));
}

namespace {

bool sameAttributedText(const pf::AttributedString* a, const pf::AttributedString* b)
{
    // Two missing texts are equal, and a missing one differs from any present one, even an empty
    // one.
    if (!a || !b)
        return a == b;
    return a->isEqualToAttributedString(b);
}

bool sameDocumentRange(const VXDocumentTextRange* a, const VXDocumentTextRange* b)
{
    if (!a || !b)
        return a == b;
    return a->isEqualToDocumentTextRange(b);
}

} // namespace

bool VXAnnotationLocation::isEqualToAnnotaionLocationIgnorePageLocation(const VXAnnotationLocation* other,
                                                                        bool ignorePageLocation) const
{
    if (!other)
        return false;
    const Values& a = values_;
    const Values& b = other->values_;
    if (a.locationType != b.locationType)
        return false;
    if (a.locationType == VXAnnotationLocationTypeComment) {
        if (!sameAttributedText(a.annotationText.get(), b.annotationText.get()))
            return false;
    } else if (a.revisionType != b.revisionType || a.isHidden != b.isHidden ||
               a.revisionDescription != b.revisionDescription) {
        return false;
    }
    // Authors are compared by identity, so two author objects with the same name make the entries
    // unequal.
    if (a.changeAuthor.get() != b.changeAuthor.get() || a.timeStamp != b.timeStamp)
        return false;
    // An entry already placed on its page differs here from the same entry not yet placed, unless
    // the caller ignores the place.
    if (!ignorePageLocation && locationInPage_ != other->locationInPage_)
        return false;
    return sameDocumentRange(a.documentTextRange.get(), b.documentTextRange.get());
}

bool VXAnnotationLocation::isEqual(const pf::Object* other) const
{
    // The cast turns null or a foreign object into null; the typeid test then keeps an entry of a
    // subclass from equalling a plain one.
    auto* location = dynamic_cast<const VXAnnotationLocation*>(other);
    return location && typeid(*location) == typeid(*this) && isEqualToAnnotaionLocation(location);
}

QString VXAnnotationLocation::description() const
{
    const QString range = values_.documentTextRange ? values_.documentTextRange->description() : QStringLiteral("none");
    const QString author = values_.changeAuthor ? values_.changeAuthor->name() : QStringLiteral("none");
    const QString address = QString::number(reinterpret_cast<quintptr>(this), 16);
    // The texts go in through a single arg call, so a "%1" inside a comment or a name is not taken
    // for a placeholder.
    if (values_.locationType == VXAnnotationLocationTypeComment)
        return QStringLiteral("<VXAnnotationLocation 0x%1 comment range %2 author %3 text \"%4\">")
            .arg(address, range, author, values_.annotationText ? values_.annotationText->string() : QString());
    return QStringLiteral("<VXAnnotationLocation 0x%1 revision type %2 range %3 author %4>")
        .arg(address)
        .arg(values_.revisionType)
        .arg(range, author);
}
