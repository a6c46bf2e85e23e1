#pragma once
// An image in a frame, scaled into it or cropped by it, with an optional
// title and the identifier by which cross-references point at it. Equations
// are inline images whose image data is an equation PDF. It stands in the
// text on U+FFFC under "inlineElementObjectKey", or floats on a page.

#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "structures/objects/VXGraphicObject.h"
#include "attributes/values/VXImageData.h"
#include "structures/objects/VXImageRenderer.h"

#include "pf/Set.h"

class VXTagSet;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// The pasteboard type of a copied inline image: an archive whose root
// dictionary holds the image under "image".
inline const QString VXTarsinImagePasteboardType = QStringLiteral("VXTarsinImagePasteboardType");

class VXInlineImage : public VXGraphicObject {
public:
    struct ImageValues {
        pf::Ref<VXImageData> imageData;
        pf::Ref<VXImageFittingType> fittingType;   // none reads as "scale"
        pf::Size scaling{1.0, 1.0};
        pf::Point offsetFromOrigin;
        bool constrainProportions = true;
        QString xRefTargetID;                      // null: none
        QString imageTitle;
    };

    VXInlineImage(const ImageValues& image, const Values& frame, uint64_t runtimeID);
    static pf::Ref<VXInlineImage> initWithImageValuesFrameValuesRuntimeID(const ImageValues& image, const Values& frame,
                                                                         uint64_t runtimeID)
    {
        return pf::make<VXInlineImage>(image, frame, runtimeID);
    }
    // An inserted picture: no frame line, no fill, the file's name as title.
    static pf::Ref<VXInlineImage> initScalingInlineImageWithImageDataFrameSizeVerticalPosition(
        const pf::Ref<VXImageData>& imageData, pf::Size frameSize, double verticalPosition);
    // An equation: the frame is the typeset size, and the baseline lies
    // below the bottom by the offset the typesetter reports.
    static pf::Ref<VXInlineImage> initEquationWithPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(
        const QByteArray& pdfData, uint64_t formatVersion, pf::Size imageSize, const QString& equationString,
        double fontSize, double baseline);
    // The image copied from a pasteboard; none without the image's type.
    static pf::Ref<VXInlineImage> initWithPasteboard(const VXImagePasteboardReading* pasteboard);

    // The defaults of a picture or equation with the given frame.
    static Values defaultFrameValues(pf::Size frameSize, double verticalPosition);
    // Older binary documents, by class version: a platform image and (from
    // 1) its scale; from 2 the image data, fitting, frame, scale, offset,
    // frame line and colours, then what versions 3 and 4 added. Nothing
    // writes this form.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

    const ImageValues& imageValues() const { return image_; }
    VXImageData* imageData() const { return image_.imageData.get(); }
    void setImageData(VXImageData* data) { image_.imageData = pf::Ref<VXImageData>(data); }
    VXImageFittingType* fittingType() const { return image_.fittingType.get(); }
    void setFittingType(VXImageFittingType* type) { image_.fittingType = pf::Ref<VXImageFittingType>(type); }
    // 0 scale (also when there is no fitting type), 1 crop.
    int32_t fittingValue() const { return image_.fittingType ? image_.fittingType->value() : 0; }
    pf::Size scaling() const { return image_.scaling; }
    void setScaling(pf::Size scaling) { image_.scaling = scaling; }
    pf::Point offsetFromOrigin() const { return image_.offsetFromOrigin; }
    void setOffsetFromOrigin(pf::Point offset) { image_.offsetFromOrigin = offset; }
    bool constrainProportions() const { return image_.constrainProportions; }
    void setConstrainProportions(bool constrain) { image_.constrainProportions = constrain; }
    const QString& xRefTargetID() const { return image_.xRefTargetID; }
    void setXRefTargetID(const QString& targetID) { image_.xRefTargetID = targetID; }
    const QString& imageTitle() const { return image_.imageTitle; }
    void setImageTitle(const QString& title) { image_.imageTitle = title; }
    const QString& xrefTitle() const { return image_.imageTitle; }
    pf::Object* xrefTarget() const override { return const_cast<VXInlineImage*>(this); }

    // The decoded image's size in points (the placeholder's without data).
    pf::Size imageSize() const;
    // The renderer of the decoded image, made on first use.
    VXImageRenderer* imageRenderer() const;
    bool isEquation() const { return image_.imageData && image_.imageData->isEquation(); }
    QString equationString() const { return image_.imageData ? image_.imageData->equationString() : QString(); }
    double equationFontSize() const { return image_.imageData ? image_.imageData->equationFontSize() : 0; }
    uint64_t equationFormatVersion() const { return image_.imageData ? image_.imageData->equationFormatVersion() : 0; }

    // A new object (new runtime identifier) with new equation data.
    pf::Ref<VXInlineImage> inlineImageBySettingEquationPDFDataFormatVersionImageSizeEquationStringFontSizeBaseline(
        const QByteArray& pdfData, uint64_t formatVersion, pf::Size imageSize, const QString& equationString,
        double fontSize, double baseline) const;
    // A new object with the new image; a scaling image takes the new image's
    // size, limited to a square as large as the old frame's larger side and
    // then to the given size; a cropping image keeps its frame.
    pf::Ref<VXInlineImage> inlineImageByReplacingImageDataAndAdjustingLimitingSize(const pf::Ref<VXImageData>& imageData,
                                                                                pf::Size limitingSize) const;
    // The same object with another target identifier.
    pf::Ref<VXInlineImage> indlineImageWithNewXRefTargetID(const QString& targetID) const;
    // Natural size: frame = image size, scale 1, no offset.
    void resetPositioning();

    // The target lists' filter: title and target identifier are searched; a
    // tag or marker filter never passes, since images have neither.
    bool evaluateTextFilterTagFilterMarkerFilterMarker(const QString& filter, const VXTagSet* tagFilter,
                                                       const pf::Set* markerFilter, const pf::Object* marker) const;

    pf::Ref<VXGraphicObject> copyGraphicObject() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXInlineImage"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static VXXMLBuilderMap builderDictionary();
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    ImageValues image_;
    mutable pf::Ref<VXImageRenderer> imageRenderer_;
};
