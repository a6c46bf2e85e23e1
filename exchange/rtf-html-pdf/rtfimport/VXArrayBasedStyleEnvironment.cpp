/*
 * Keeps a list of styles and replaces incoming ones with an equal style already in it. Between
 * unarchiveWrapperStart and unarchiveWrapperEnd it is the context override for every style kind.
 */
#include "exchange/rtf-html-pdf/rtfimport/VXArrayBasedStyleEnvironment.h"

#include "model/attributes/styles/VXStyle.h"
#include "model/attributes/styles/VXStyleContextOverride.h"

// The entries go into a new array, so styles registered later do not show up in the caller's. Null
// gives an empty environment.
pf::Ref<VXArrayBasedStyleEnvironment> VXArrayBasedStyleEnvironment::initWithStyleArray(const pf::Array* styles)
{
    auto environment = pf::make<VXArrayBasedStyleEnvironment>();
    if (styles)
        for (const auto& style : *styles)
            environment->styleArray_->addObject(style);
    return environment;
}

pf::Ref<VXArrayBasedStyleEnvironment> VXArrayBasedStyleEnvironment::copyArrayEnvironment() const
{
    return initWithStyleArray(styleArray_.get());
}

// Returns the known style of the same kind with equal content. A null result means that the style
// was new and has been added, or that the object is no style.
pf::Ref<VXStyle> VXArrayBasedStyleEnvironment::matchStyleAndRegisterInContextMethod(pf::Object* object, int32_t)
{
    auto* style = dynamic_cast<VXStyle*>(object);
    if (!style)
        return nullptr;
    for (const auto& entry : *styleArray_) {
        auto* candidate = dynamic_cast<VXStyle*>(entry.get());
        if (candidate && candidate->styleKind() == style->styleKind()
            && candidate->isEqualToStyleIgnoreNameIgnoreID(style, false, false))
            return pf::Ref<VXStyle>(candidate);
    }
    styleArray_->addObject(pf::Ref<pf::Object>(style));
    return nullptr;
}

pf::Ref<VXStyle> VXArrayBasedStyleEnvironment::matchStyleAndRegisterInContext(pf::Object* style)
{
    return matchStyleAndRegisterInContextMethod(style, 6);
}

void VXArrayBasedStyleEnvironment::unarchiveWrapperStart()
{
    for (VXStyleKind kind : VXAllStyleKinds)
        VXSetStyleContextOverride(kind, this);
}

// Sets each kind's override to null, so one in force before the start does not come back.
void VXArrayBasedStyleEnvironment::unarchiveWrapperEnd()
{
    for (VXStyleKind kind : VXAllStyleKinds)
        VXSetStyleContextOverride(kind, nullptr);
}
