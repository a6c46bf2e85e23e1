#pragma once
// The common base of the framed objects that stand in text or float on a
// page (inline images and text boxes): the frame, the fill, the offset from
// the baseline, how text wraps around the object, and a runtime identifier
// by which layout, rendering and editing recognise the same object across
// copies. The base itself is never placed in a document.
//
// Graphic objects are values: an object in a text is never changed. Editors
// take a copy, change it with the setters, and put it in place of the old.

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/colors/VXColor.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "foundation/xml/VXXMLCoding.h"
#include "foundation/xml/VXXMLBuilderMap.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <optional>

class VXXMLDecoder;

class VXGraphicObject : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    // Every field but the runtime identifier, in the order of the format.
    struct Values {
        pf::Size frameSize;
        pf::Ref<VXStrokeType> frameStrokeType;
        double frameLineWidth = 0;
        double frameCornerRadius = 0;
        pf::Ref<VXColor> frameLineColor;
        pf::Ref<VXFillType> fillType;
        pf::Ref<VXColor> fillColor;
        bool adjustLineToFit = false;
        double verticalPosition = 0;
        pf::Ref<VXWrapAroundType> wrapAroundType;
        double wrapAroundExtraSpace = 0;
        double alpha = 1.0;
        // Where an object that text wraps around stands in its column, as
        // documents from elsewhere place it: its left edge's distance from
        // the column's left edge (none: the side its wrap gives), and how
        // far below the top of its line it starts. Points.
        std::optional<double> columnOffset;
        double offsetBelowLine = 0;
        // How far below the top edge of the page its anchor line falls on
        // it starts, in place of the offset below its line (none: it
        // counts from its line). Points.
        std::optional<double> offsetBelowPageTop;
    };

    // The next identifier of this run: counts from 1, never issues 0. Main
    // thread only.
    static uint64_t generateRuntimeID();

    const Values& graphicObjectValues() const { return values_; }
    pf::Size frameSize() const { return values_.frameSize; }
    void setFrameSize(pf::Size size) { values_.frameSize = size; }
    VXStrokeType* frameStrokeType() const { return values_.frameStrokeType.get(); }
    void setFrameStrokeType(VXStrokeType* type) { values_.frameStrokeType = pf::Ref<VXStrokeType>(type); }
    double frameLineWidth() const { return values_.frameLineWidth; }
    void setFrameLineWidth(double width) { values_.frameLineWidth = width; }
    double frameCornerRadius() const { return values_.frameCornerRadius; }
    void setFrameCornerRadius(double radius) { values_.frameCornerRadius = radius; }
    VXColor* frameLineColor() const { return values_.frameLineColor.get(); }
    void setFrameLineColor(VXColor* color) { values_.frameLineColor = pf::Ref<VXColor>(color); }
    VXFillType* fillType() const { return values_.fillType.get(); }
    void setFillType(VXFillType* type) { values_.fillType = pf::Ref<VXFillType>(type); }
    VXColor* fillColor() const { return values_.fillColor.get(); }
    void setFillColor(VXColor* color) { values_.fillColor = pf::Ref<VXColor>(color); }
    bool adjustLineToFit() const { return values_.adjustLineToFit; }
    void setAdjustLineToFit(bool adjust) { values_.adjustLineToFit = adjust; }
    double verticalPosition() const { return values_.verticalPosition; }
    void setVerticalPosition(double position) { values_.verticalPosition = position; }
    VXWrapAroundType* wrapAroundType() const { return values_.wrapAroundType.get(); }
    // A new wrap type puts the object on the side it names: the column
    // offset goes.
    void setWrapAroundType(VXWrapAroundType* type)
    {
        values_.wrapAroundType = pf::Ref<VXWrapAroundType>(type);
        values_.columnOffset.reset();
    }
    double wrapAroundExtraSpace() const { return values_.wrapAroundExtraSpace; }
    void setWrapAroundExtraSpace(double space) { values_.wrapAroundExtraSpace = space; }
    double alpha() const { return values_.alpha; }
    void setAlpha(double alpha) { values_.alpha = alpha; }
    std::optional<double> columnOffset() const { return values_.columnOffset; }
    void setColumnOffset(std::optional<double> offset) { values_.columnOffset = offset; }
    double offsetBelowLine() const { return values_.offsetBelowLine; }
    void setOffsetBelowLine(double offset) { values_.offsetBelowLine = offset; }
    std::optional<double> offsetBelowPageTop() const { return values_.offsetBelowPageTop; }
    void setOffsetBelowPageTop(std::optional<double> offset) { values_.offsetBelowPageTop = offset; }
    uint64_t runtimeID() const { return runtimeID_; }

    // The frame line's width when the frame is stroked, else 0.
    double bleed() const;
    // The frame with one whole line width added in each dimension (half on
    // each side); setting it stores the size less the bleed as the frame.
    pf::Size boundsWithBleed() const;
    void setBoundsWithBleed(pf::Size bounds);
    // Shrinks the object proportionally until its bounds with bleed fit.
    void limitSizeToContainerSize(pf::Size container);

    // The text that stands for the object: one U+FFFC carrying the
    // attributes around the insertion point without their inline objects
    // (tracked changes and annotations stay), and the object itself under
    // "inlineElementObjectKey".
    pf::Ref<pf::AttributedString> modelString(const pf::Dictionary* attributes) const;

    // What a cross-reference can point at: none here.
    virtual pf::Object* xrefTarget() const { return nullptr; }

    // A changed version of the same object: same class, same runtime identifier.
    virtual pf::Ref<VXGraphicObject> copyGraphicObject() const = 0;
    pf::Ref<pf::Object> copy() const override { return copyGraphicObject(); }
    // A second, independent object: a copy with a new runtime identifier.
    pf::Ref<VXGraphicObject> duplicate() const;

    // Equal content in a receiver of exactly the same class; the runtime
    // identifier does not count.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;

    // The frame children, written into the element the caller opened.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // The builders of the frame children; subclasses add their own.
    static VXXMLBuilderMap builderDictionary();
    // The frame fields from a decoded element, with the defaults of older files.
    static Values valuesWithVXXMLCoder(VXXMLDecoder* decoder);

protected:
    // A runtime identifier of 0 asks for a new one.
    VXGraphicObject(const Values& values, uint64_t runtimeID);
    void setRuntimeID(uint64_t runtimeID) { runtimeID_ = runtimeID; }

private:
    Values values_;
    uint64_t runtimeID_;
};
