#pragma once
// The text of an image resolution: "300 DPI". Typed text is read from its
// leading whole number, held to 72 to 2400 dots per inch; text that does not
// begin with a number is refused.

#include "pf/ui/Formatter.h"

class VXDPIFormatter final : public pf::ui::Formatter {
public:
    static constexpr uint64_t kLowest = 72;
    static constexpr uint64_t kHighest = 2400;
    QString stringForObjectValue(const pf::Object* value) const override;
    bool getObjectValueForString(pf::Ref<pf::Object>* value, const QString& string) const override;
};
