#pragma once
// The four margins of a page, facing pages and landscape orientation.
// Immutable: each "BySetting" operation answers a new record.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/records/VXSmallRecords.h"
#include "foundation/xml/VXXMLCoding.h"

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
};
