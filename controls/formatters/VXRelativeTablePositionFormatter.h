#pragma once
// A table's horizontal place as a percentage, 0 the leading side and 100
// the trailing one, with the words Left, Center and Right for the ends and
// the middle (sides exchanged in a right-to-left table).

#include "pf/Object.h"
#include "pf/ui/Formatter.h"

#include <QString>
#include <vector>

class VXRelativeTablePositionFormatter : public pf::ui::Formatter {
public:
    static QString leftString();
    static QString rightString();
    static QString centerString();

    QString stringForObjectValue(const pf::Object* value) const override;
    bool getObjectValueForString(pf::Ref<pf::Object>* value, const QString& string) const override;

    bool rightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool rtl) { rightToLeft_ = rtl; }

private:
    bool rightToLeft_ = false;
};

// The positions the table position combo offers, in order.
const std::vector<double>& VXRelativeTablePositionComboValues();
