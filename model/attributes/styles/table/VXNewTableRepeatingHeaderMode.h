#pragma once
// Which header rows of a table repeat at the top of each page or column:
// 0 none, -1 all, n >= 1 header row n. The table model owns it; it lives here
// as far as table templates need it.

#include "VXDeepEquality.h"
#include "VXXMLCoding.h"

class VXNewTableRepeatingHeaderMode : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    explicit VXNewTableRepeatingHeaderMode(int64_t value) : value_(value) {}
    static pf::Ref<VXNewTableRepeatingHeaderMode> initWithValue(int64_t value)
    {
        return pf::make<VXNewTableRepeatingHeaderMode>(value);
    }
    static pf::Ref<VXNewTableRepeatingHeaderMode> none() { return initWithValue(0); }
    static pf::Ref<VXNewTableRepeatingHeaderMode> all() { return initWithValue(-1); }

    int64_t value() const { return value_; }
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
