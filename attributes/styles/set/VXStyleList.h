#pragma once
// A plain list of styles with the matching look-ups that contexts and
// environments use, and the same look-ups over any array of styles.
// Membership is by identity; "matching" compares values.

#include "attributes/styles/VXStyle.h"

#include "pf/Array.h"
#include "pf/Geometry.h"

// The given style itself when the array holds it, else the first style equal
// to it (isEqualToStyleIgnoreNameIgnoreID with the two flags), else none.
VXStyle* matchStyleIgnoringNameIgnoringID(const pf::Array* styles, const VXStyle* style, bool ignoreName, bool ignoreID);
inline VXStyle* matchStyleWithAttributesOfStyle(const pf::Array* styles, const VXStyle* style)
{
    return matchStyleIgnoringNameIgnoringID(styles, style, true, true);
}
inline VXStyle* matchStyleIgnoringID(const pf::Array* styles, const VXStyle* style)
{
    return matchStyleIgnoringNameIgnoringID(styles, style, false, true);
}
// The first style of that ID, or of that name; no identity shortcut.
VXStyle* matchStyleWithID(const pf::Array* styles, const QString& styleID);
VXStyle* matchStyleWithName(const pf::Array* styles, const QString& name);
// Each member that refers to styles adds them to the set, in order.
void addRelatedStylesToStyleSet(const pf::Array* objects, VXStyleSet* styleSet);
// Keeps only the styles that something besides the array still holds.
void unloadUnusedStyles(pf::MutableArray* styles);

class VXStyleList : public pf::Object {
public:
    static pf::Ref<VXStyleList> create() { return pf::make<VXStyleList>(); }

    pf::Array* styleArray() const { return styles_.get(); }
    bool containsStyle(const VXStyle* style) const { return styles_->indexOfObjectIdenticalTo(style) != pf::NotFound; }
    // Appends, also a style already listed.
    void addStyle(VXStyle* style) { styles_->addObject(pf::Ref<pf::Object>(style)); }
    // The style itself, or the first equal in name, ID and attributes.
    VXStyle* matchStyle(const VXStyle* style) const { return matchStyleIgnoringNameIgnoringID(styles_.get(), style, false, false); }
    VXStyle* matchStyleIgnoringID(const VXStyle* style) const { return ::matchStyleIgnoringID(styles_.get(), style); }
    VXStyle* matchStyleWithAttributesOfStyle(const VXStyle* style) const
    {
        return ::matchStyleWithAttributesOfStyle(styles_.get(), style);
    }
    void unloadUnusedStyles() { ::unloadUnusedStyles(styles_.get()); }
    const char* className() const override { return "VXStyleList"; }

private:
    pf::Ref<pf::MutableArray> styles_ = pf::MutableArray::create();
};
