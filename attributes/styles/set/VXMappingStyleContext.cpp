/*
 * Answers a style with an equal one met before; otherwise lists the style, or its copy while
 * duplicating, for later calls to find.
 */
#include "attributes/styles/set/VXMappingStyleContext.h"

pf::Ref<VXStyle> VXMappingStyleContext::matchStyleAndRegisterInContextMethod(pf::Object* object, int32_t)
{
    auto* style = dynamic_cast<VXStyle*>(object);
    if (!style)
        return nullptr;
    if (isDuplicating_) {
        if (VXStyle* seen = styleList_->matchStyleIgnoringID(style))
            return pf::Ref<VXStyle>(seen);
        pf::Ref<VXStyle> copy = style->copyStyle(true);
        styleList_->addStyle(copy.get());
        recentStyles_->addObject(copy);
        return copy;
    }
    if (VXStyle* seen = styleList_->matchStyle(style))
        return pf::Ref<VXStyle>(seen);
    styleList_->addStyle(style);
    // Null means nothing equal was listed: the style passed in is now the listed one.
    return nullptr;
}
