#pragma once
// The context installed per style class while style sets themselves are read
// or duplicated. Reading (not duplicating): identical styles of one file
// collapse into one object. Duplicating: every style becomes a copy with a
// new ID, made once per group of styles equal in name and attributes, and
// the copies are listed as recent styles for the caller to adopt.

#include "attributes/styles/VXStyleContext.h"
#include "attributes/styles/set/VXStyleList.h"

class VXMappingStyleContext : public pf::Object, public VXStyleContext {
public:
    static pf::Ref<VXMappingStyleContext> create() { return pf::make<VXMappingStyleContext>(); }

    void setIsDuplicating(bool duplicating) { isDuplicating_ = duplicating; }
    bool isDuplicating() const { return isDuplicating_; }
    // The context has a fixed rule: the method is ignored.
    void setStyleMatchingMethod(int32_t) override {}
    pf::Ref<VXStyle> matchStyleAndRegisterInContextMethod(pf::Object* style, int32_t method) override;
    pf::Ref<VXStyle> matchStyleAndRegisterInContext(pf::Object* style) override
    {
        return matchStyleAndRegisterInContextMethod(style, 2);
    }

    void addStyle(VXStyle* style) { styleList_->addStyle(style); }
    VXStyleList* styleList() const { return styleList_.get(); }
    pf::Array* recentStyles() const { return recentStyles_.get(); }
    void clearRecentStyles() { recentStyles_->removeAllObjects(); }
    const char* className() const override { return "VXMappingStyleContext"; }

private:
    bool isDuplicating_ = false;
    pf::Ref<VXStyleList> styleList_ = VXStyleList::create();
    pf::Ref<pf::MutableArray> recentStyles_ = pf::MutableArray::create();
};
