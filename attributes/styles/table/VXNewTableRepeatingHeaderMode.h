#pragma once
// Which header rows of a table repeat at the top of each page or column:
// 0 none, -1 all, n >= 1 header row n (counted from 1). Table definitions
// and table templates both hold one, so it lives beside the templates.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Geometry.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXNewTableRepeatingHeaderMode : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    explicit VXNewTableRepeatingHeaderMode(int64_t value) : value_(value) {}
    static pf::Ref<VXNewTableRepeatingHeaderMode> initWithValue(int64_t value)
    {
        return pf::make<VXNewTableRepeatingHeaderMode>(value);
    }
    static pf::Ref<VXNewTableRepeatingHeaderMode> none() { return initWithValue(0); }
    static pf::Ref<VXNewTableRepeatingHeaderMode> all() { return initWithValue(-1); }
    static pf::Ref<VXNewTableRepeatingHeaderMode> repeatingHeaderModeWithNumber(int64_t n) { return initWithValue(n); }

    int64_t value() const { return value_; }
    bool isNone() const { return value_ == 0; }
    // The header rows the mode needs: 0 for all, else its value (row n needs
    // at least n header rows).
    int64_t minHeaderRowCount() const { return value_ == -1 ? 0 : value_; }
    // The rows that repeat among h header rows: row n alone (the last header
    // row when n > h), all h, or (not found, 0) for none. A numbered mode over
    // no header rows repeats nothing either.
    pf::Range repeatingHeaderRowRangeWithHeaderRowCount(uint64_t headerRowCount) const;
    // "Don't repeat", "Repeat All" or "Repeat Row n", localized.
    QString uiLabel() const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override { return std::hash<int64_t>()(value_); }
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    const char* className() const override { return "VXNewTableRepeatingHeaderMode"; }

    // The attribute "value": "none", "all" or the row number.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    int64_t value_;
};
