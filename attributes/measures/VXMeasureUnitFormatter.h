#pragma once
// The text formatter of measure fields: shows a point value in the user's
// unit (or a fixed one) and reads typed text, with or without a unit suffix,
// back into points. A variant reads and writes relative values as
// percentages, and "--" may stand for no value.

#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <optional>

class VXMeasureUnitFormatter : public pf::Object {
public:
    VXMeasureUnitFormatter(int32_t measureUnit, bool usesSingleUnit, bool showsUnit, uint64_t precision,
                           bool canBeNegative);
    static pf::Ref<VXMeasureUnitFormatter> initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(
        int32_t measureUnit, bool usesSingleUnit, bool showsUnit, uint64_t precision, bool canBeNegative);
    // Points, following the user's unit, unit shown, three decimals, no negatives.
    static pf::Ref<VXMeasureUnitFormatter> create();

    void setDontTrimZeros(bool flag) { dontTrimZeros_ = flag; }
    void setShowsUnit(bool flag) { showsUnit_ = flag; }
    void setSupportsNullSentinel(bool flag) { supportsNullSentinel_ = flag; }
    void setSupportsAbsorelative(bool flag) { supportsAbsorelative_ = flag; }

    bool usesSingleUnit() const { return usesSingleUnit_; }
    bool showsUnit() const { return showsUnit_; }
    uint64_t precision() const { return precision_; }
    bool canBeNegative() const { return canBeNegative_; }
    int32_t measureUnit() const { return measureUnit_; }

    // The text of a number, VXFloat, VXAbsorelativeFloat or (with the null
    // sentinel) the null object; a null string for anything else.
    QString stringForObjectValue(const pf::Object* object) const;
    // Reads a typed text. On success the value is stored through `object`
    // (either may be absent) and the error text cleared; on failure the
    // object is left as it is and the error text set.
    bool getObjectValueForStringErrorDescription(pf::Ref<pf::Object>* object, const QString& text,
                                                 QString* errorDescription) const;

    // Reads a measure typed by the user strictly, the whole text: a number
    // and at most one unit after it (pt, cm, mm or in; none is the
    // formatter's unit). The points; none for a text that is no such
    // measure, or negative where negatives are not allowed, with a sentence
    // saying why in `refusal`.
    std::optional<double> pointsForTypedMeasure(const QString& text, QString* refusal) const;

    const char* className() const override { return "VXMeasureUnitFormatter"; }

private:
    // The unit values are shown and typed in when the text names none.
    int32_t effectiveUnit() const;

    bool usesSingleUnit_;
    bool showsUnit_;
    uint64_t precision_;
    bool canBeNegative_;
    int32_t measureUnit_;
    bool dontTrimZeros_ = false;
    bool supportsNullSentinel_ = false;
    bool supportsAbsorelative_ = false;
};
