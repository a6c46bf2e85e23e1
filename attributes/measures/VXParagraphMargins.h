#pragma once
// The start margin, end margin and first-line indent of a paragraph, in
// points. A value with setters: owners copy it before they change it.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXParagraphMargins : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    VXParagraphMargins(double start, double end, double indent) : start_(start), end_(end), indent_(indent) {}
    static pf::Ref<VXParagraphMargins> initWithStartEndIndent(double start, double end, double indent)
    {
        return pf::make<VXParagraphMargins>(start, end, indent);
    }
    static pf::Ref<VXParagraphMargins> marginsWithStartEndIndent(double start, double end, double indent)
    {
        return initWithStartEndIndent(start, end, indent);
    }
    // All three zero.
    static pf::Ref<VXParagraphMargins> margins() { return initWithStartEndIndent(0, 0, 0); }
    static pf::Ref<VXParagraphMargins> initWithMargins(const VXParagraphMargins& other)
    {
        return initWithStartEndIndent(other.start_, other.end_, other.indent_);
    }

    double start() const { return start_; }
    double end() const { return end_; }
    double indent() const { return indent_; }
    void startEndIndent(double* start, double* end, double* indent) const;
    void setStart(double start) { start_ = start; }
    void setEnd(double end) { end_ = end; }
    void setIndent(double indent) { indent_ = indent; }

    // The three values in the user's unit.
    QString stringDescription() const;

    bool isEqualToMargins(const VXParagraphMargins* other) const
    {
        // Equal to itself even when a number is NaN.
        return other == this ||
               (other && other->start_ == start_ && other->end_ == end_ && other->indent_ == indent_);
    }
    bool isEqual(const pf::Object* other) const override;   // exactly this class
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    pf::Ref<pf::Object> copy() const override { return initWithMargins(*this); }
    const char* className() const override { return "VXParagraphMargins"; }

    // The attributes "start", "end" and "indent".
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // A new builder that reads an element of this class.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Older archives: start, end and indent ("f" each).
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

private:
    double start_;
    double end_;
    double indent_;
};
