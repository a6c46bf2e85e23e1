#pragma once
// The four margins of a page, facing pages and landscape orientation, and
// the paper of a section whose paper is not the document's (none: the
// document's). Immutable: each "BySetting" operation answers a new record.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/records/VXSmallRecords.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Geometry.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXPageMarginsAndOrientation : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    VXPageMarginsAndOrientation(bool facingPages, bool landscapeOrientation, double topMargin, double bottomMargin,
                                double outerMargin, double innerMargin);
    static pf::Ref<VXPageMarginsAndOrientation> initWithFacingPagesLandscapeOrientationTopMarginBottomMarginOuterMarginInnerMargin(
        bool facingPages, bool landscapeOrientation, double topMargin, double bottomMargin, double outerMargin,
        double innerMargin)
    {
        return pf::make<VXPageMarginsAndOrientation>(facingPages, landscapeOrientation, topMargin, bottomMargin, outerMargin,
                                                     innerMargin);
    }
    // Portrait, no facing pages, 90 pt top and bottom, 72 pt outer and inner.
    static pf::Ref<VXPageMarginsAndOrientation> defaultMarginsAndOrientation();

    bool facingPages() const { return facingPages_; }
    bool landscapeOrientation() const { return landscapeOrientation_; }
    double topMargin() const { return topMargin_; }
    double bottomMargin() const { return bottomMargin_; }
    double outerMargin() const { return outerMargin_; }
    double innerMargin() const { return innerMargin_; }

    pf::Ref<VXPageMarginsAndOrientation> marginsAndOrierntationBySettingFacingPages(bool value) const;
    pf::Ref<VXPageMarginsAndOrientation> marginsAndOrierntationBySettingLandscapeOrientation(bool value) const;
    pf::Ref<VXPageMarginsAndOrientation> marginsAndOrierntationBySettingTopMargin(double value) const;
    pf::Ref<VXPageMarginsAndOrientation> marginsAndOrierntationBySettingBottomMargin(double value) const;
    pf::Ref<VXPageMarginsAndOrientation> marginsAndOrierntationBySettingInnerMargin(double value) const;
    pf::Ref<VXPageMarginsAndOrientation> marginsAndOrierntationBySettingOuterMargin(double value) const;
    VXPageMargins pageMargins() const;
    // The section's own paper, upright; 0 × 0 when it takes the document's.
    pf::Size paperSize() const { return paperSize_; }
    bool hasPaperSize() const { return paperSize_.width > 0 && paperSize_.height > 0; }
    // A paper of no width or height takes the document's again.
    pf::Ref<VXPageMarginsAndOrientation> marginsAndOrientationBySettingPaperSize(pf::Size value) const;
    // The paper these pages are drawn on, the section's or else the
    // document's, turned when the orientation is landscape.
    pf::Size pagePaperSizeForDocumentPaper(pf::Size documentPaper) const;
    // Facing pages and the margins from the record; the orientation stays.
    pf::Ref<VXPageMarginsAndOrientation> marginsAndOrierntationBySettingPageMargins(const VXPageMargins& margins) const;

    bool isEqualToMarginsAndOrientation(const VXPageMarginsAndOrientation* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    const char* className() const override { return "VXPageMarginsAndOrientation"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // A missing flag reads as no, a missing margin as 0.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    bool facingPages_;
    bool landscapeOrientation_;
    double topMargin_;
    double bottomMargin_;
    double outerMargin_;
    double innerMargin_;
    pf::Size paperSize_;
};
