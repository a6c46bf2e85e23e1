/*
 * Builds immutable-style records of where a tracked change or a comment stands, and maps change
 * attribute keys to revision type numbers. Each factory fills a Values struct and moves it into a
 * new location, and a location with another range is made by copying the Values of an existing
 * one.
 */
#include "model/structures/revisions/VXAnnotationLocation.h"

#include "model/attributes/keys/VXTextAttributeKeys.h"

// The numbers skip 2, so they are not positions in this chain of tests. A key that is none of the
// seven gives -1.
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
    // The Ref takes a non-const pointer, hence the cast; nothing here writes to the text.
    v.annotationText = pf::Ref<pf::AttributedString>(const_cast<pf::AttributedString*>(text));
    v.annotationUniqueID = annotationID;
    return pf::make<VXAnnotationLocation>(std::move(v));
}

pf::Ref<VXAnnotationLocation> VXAnnotationLocation::annotationLocationWithNewLocation(
    const pf::Ref<VXDocumentTextRange>& range) const
{
    // Working on a copy keeps the receiver as it was; only the range differs in the new location.
    Values v = values_;
    v.documentTextRange = range;
    return pf::make<VXAnnotationLocation>(std::move(v));
}

QString VXAnnotationLocation::description() const
{
    // The free text goes in with the last arg call, so a %1 inside a description is not taken for
    // a place marker.
    return QStringLiteral("<VXAnnotationLocation type %1 revision %2 %3>")
        .arg(values_.locationType)
        .arg(values_.revisionType)
        .arg(values_.locationType == VXAnnotationLocationTypeComment ? QString::number(values_.annotationUniqueID)
                                                                     : values_.revisionDescription);
}
