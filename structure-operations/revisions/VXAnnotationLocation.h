#pragma once
// One entry of the annotations pane: a comment or a tracked change found in
// the text, with its place in the document, its author and time, and for a
// revision a short description (for a comment its text and identifier). The
// accept and reject commands work on the same entries. Values.

#include "structures/changes/VXChangeAuthor.h"
#include "text/locations/VXDocumentTextRange.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <QString>

#include <cstdint>

using VXAnnotationLocationType = int32_t;
enum : VXAnnotationLocationType {
    VXAnnotationLocationTypeComment = 0,
    VXAnnotationLocationTypeRevision = 1,
};

// 0 insertion, 1 deletion, 3 to 7 character, paragraph, list, section and
// page attribute changes; -1 for anything else (2 is never answered).
int32_t VXRevisionTypeValueForChangeAttributeKey(const QString& key);

class VXAnnotationLocation : public pf::Object {
public:
    struct Values {
        VXAnnotationLocationType locationType = VXAnnotationLocationTypeRevision;
        int32_t revisionType = -1;
        pf::Ref<VXDocumentTextRange> documentTextRange;
        pf::Ref<VXChangeAuthor> changeAuthor;
        double timeStamp = 0;
        QString revisionDescription;
        bool isHidden = false;
        pf::Ref<pf::AttributedString> annotationText;
        uint64_t annotationUniqueID = 0;
    };
    explicit VXAnnotationLocation(Values values) : values_(std::move(values)) {}

    static pf::Ref<VXAnnotationLocation> revisionAnnotaionLocationWithTypeDocumentTextRangeChangeAuthorTimeStampRevisionDescriptionIsHidden(
        int32_t revisionType, const pf::Ref<VXDocumentTextRange>& range, VXChangeAuthor* author, double timeStamp,
        const QString& description, bool isHidden);
    static pf::Ref<VXAnnotationLocation> annotationAnnotationLocationWithDocumentTextRangeChangeAuthorTimeStampAnnotationTextAnnotationUniqueID(
        const pf::Ref<VXDocumentTextRange>& range, VXChangeAuthor* author, double timeStamp,
        const pf::AttributedString* text, uint64_t annotationID);

    VXAnnotationLocationType locationType() const { return values_.locationType; }
    int32_t revisionType() const { return values_.revisionType; }
    VXDocumentTextRange* documentTextRange() const { return values_.documentTextRange.get(); }
    VXChangeAuthor* changeAuthor() const { return values_.changeAuthor.get(); }
    double timeStamp() const { return values_.timeStamp; }
    const QString& revisionDescription() const { return values_.revisionDescription; }
    bool isHidden() const { return values_.isHidden; }
    pf::AttributedString* annotationText() const { return values_.annotationText.get(); }
    uint64_t annotationUniqueID() const { return values_.annotationUniqueID; }

    // Where the entry stands once its page is drawn: the bottom-left of the
    // line at the start of its range (page space, y up), and the distance
    // from there up to the baseline. Zero until the page sets them.
    pf::Point locationInPage() const { return locationInPage_; }
    double descentHeight() const { return descentHeight_; }
    void setLocationInPageDescentHeight(pf::Point point, double descent)
    {
        locationInPage_ = point;
        descentHeight_ = descent;
    }

    // The same entry at another place, or with another comment text; the
    // copy has not been placed on a page yet.
    pf::Ref<VXAnnotationLocation> annotationLocationWithNewLocation(const pf::Ref<VXDocumentTextRange>& range) const;
    pf::Ref<VXAnnotationLocation> annotationLocationWithNewContents(const pf::AttributedString* text) const;

    // Same kind, same comment text (comments) or same type, hidden flag and
    // description (revisions), the same author object, equal times and equal
    // ranges, and unless ignored the same place on the page. The descent and
    // the comment identifier are not compared.
    bool isEqualToAnnotaionLocationIgnorePageLocation(const VXAnnotationLocation* other, bool ignorePageLocation) const;
    bool isEqualToAnnotaionLocation(const VXAnnotationLocation* other) const
    {
        return isEqualToAnnotaionLocationIgnorePageLocation(other, false);
    }
    bool isEqual(const pf::Object* other) const override;

    const char* className() const override { return "VXAnnotationLocation"; }
    QString description() const override;

private:
    Values values_;
    pf::Point locationInPage_;
    double descentHeight_ = 0;
};
