#pragma once
// The attributes of a page range as the page model and page ranges read
// them: resolved once from the range's overrides, else from its page style,
// with the odd, even and first spread parts built from the style's parts and
// the overrides of each family.

#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"

#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <cstdint>

// Page types of spreadPartAttributesForPageType.
enum : int32_t {
    VXPageTypeFirst = 0,
    VXPageTypeOdd = 1,
    VXPageTypeEven = 2,
};

class VXEffectivePageAttributes : public pf::Object {
public:
    static pf::Ref<VXEffectivePageAttributes> effectivePageAttributesWithDictionary(const pf::Dictionary* attributes)
    {
        return initWithPageAttributes(attributes);
    }
    // A missing page style resolves from the default page style.
    static pf::Ref<VXEffectivePageAttributes> initWithPageAttributes(const pf::Dictionary* attributes);

    bool differentFirstPage() const { return differentFirstPage_; }
    bool differentOddAndEven() const { return differentOddAndEven_; }
    int32_t pageNumberType() const { return pageNumberType_; }
    VXPageMarginsAndOrientation* marginsAndOrientation() const { return marginsAndOrientation_.get(); }
    bool pageNumberingRestartOn() const { return pageNumberingRestartOn_; }
    int64_t pageNumberingRestartOrigin() const { return pageNumberingRestartOrigin_; }
    int32_t pageRangeStartOn() const { return pageRangeStartOn_; }
    VXSpreadPartAttributes* oddAttributes() const { return oddAttributes_.get(); }
    VXSpreadPartAttributes* evenAttributes() const { return evenAttributes_.get(); }
    VXSpreadPartAttributes* firstAttributes() const { return firstAttributes_.get(); }
    // First for type 0, odd for 1, even for 2; none for any other type.
    VXSpreadPartAttributes* spreadPartAttributesForPageType(int32_t pageType) const;

    const char* className() const override { return "VXEffectivePageAttributes"; }

    // Use initWithPageAttributes; public only for pf::make.
    VXEffectivePageAttributes() = default;

private:
    bool differentFirstPage_ = false;
    bool differentOddAndEven_ = false;
    int32_t pageNumberType_ = 0;
    pf::Ref<VXPageMarginsAndOrientation> marginsAndOrientation_;
    bool pageNumberingRestartOn_ = false;
    int64_t pageNumberingRestartOrigin_ = 1;
    int32_t pageRangeStartOn_ = 0;
    pf::Ref<VXSpreadPartAttributes> oddAttributes_;
    pf::Ref<VXSpreadPartAttributes> evenAttributes_;
    pf::Ref<VXSpreadPartAttributes> firstAttributes_;
};
