#pragma once
// An image drawn behind a page, with where it goes and its opacity. No name
// means no image: the shared null image stands for a page without one.
// Immutable.

#include "attributes/values/VXImageData.h"
#include "attributes/enums/VXSectionEnums.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXPageBackgroundImage : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    VXPageBackgroundImage(const QString& imageName, pf::Ref<VXImageData> imageData, VXBackgroundImagePositioning* positioning,
                          double alpha);
    static pf::Ref<VXPageBackgroundImage> initWithImageNameImageDataPositioningAlpha(const QString& imageName,
                                                                                    const pf::Ref<VXImageData>& imageData,
                                                                                    VXBackgroundImagePositioning* positioning,
                                                                                    double alpha)
    {
        return pf::make<VXPageBackgroundImage>(imageName, imageData, positioning, alpha);
    }
    static VXPageBackgroundImage* nullImage();

    // A null QString when there is no name.
    const QString& imageName() const { return imageName_; }
    bool hasName() const { return !imageName_.isNull(); }
    VXImageData* imageData() const { return imageData_.get(); }
    VXBackgroundImagePositioning* positioning() const { return positioning_.get(); }
    double alpha() const { return alpha_; }

    pf::Ref<VXPageBackgroundImage> imageBySettingPositioning(VXBackgroundImagePositioning* positioning) const;
    pf::Ref<VXPageBackgroundImage> imageBySettingAlpha(double alpha) const;

    // Positionings by identity, alphas and names by value (two nameless
    // images are not equal unless identical), the data deeply.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override { return isDeeplyEqualIgnoreStyleIDs(other, false); }
    size_t hash() const override;
    const char* className() const override { return "VXPageBackgroundImage"; }

    // Nothing for an image without a name; otherwise its name, data,
    // positioning and alpha.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // An element without a name reads as the null image.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    QString imageName_;
    pf::Ref<VXImageData> imageData_;
    pf::Ref<VXBackgroundImagePositioning> positioning_;
    double alpha_;
};
