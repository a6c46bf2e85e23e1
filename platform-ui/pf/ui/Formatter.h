#pragma once
// Turns the values of a field into the text it shows and back: fields and
// combo boxes with numbers in units, names for some values, or a mark for a
// selection of several.

#include "pf/Object.h"

#include <QString>

namespace pf::ui {

class Formatter {
public:
    virtual ~Formatter() = default;
    // Empty for a value the formatter does not show.
    virtual QString stringForObjectValue(const Object* value) const = 0;
    // False (and no value) when the text is not one the formatter reads.
    virtual bool getObjectValueForString(Ref<Object>* value, const QString& string) const = 0;
};

} // namespace pf::ui
