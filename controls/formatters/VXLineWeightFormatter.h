#pragma once
// Line weights as the inspectors show and read them: points with their
// unit, the hairline by name, and the null object for a selection of
// several weights.

#include "pf/Object.h"
#include "pf/ui/Formatter.h"

#include <QString>
#include <vector>

inline constexpr double VXHairlineWeight = 0.05;

class VXLineWeightFormatter : public pf::ui::Formatter {
public:
    // Empty for a value that is no number.
    QString stringForObjectValue(const pf::Object* value) const override;
    // False (and no value) when the text starts with no number.
    bool getObjectValueForString(pf::Ref<pf::Object>* value, const QString& string) const override;
};

// The weights the line thickness combo offers, in order.
const std::vector<double>& VXLineThicknessComboWeights();
