#pragma once
// The styles of one kind in one style set, in the user's order (the first is
// the kind's default style), with a flag that records changes of membership
// or order so that the set can announce them once per batch.

#include "attributes/styles/VXStyle.h"

#include "pf/Array.h"
#include "pf/Geometry.h"

class VXStyleSetStyleArray : public pf::Object {
public:
    // Keeps a mutable copy of the styles; none stays none (a list the set was
    // made without, which the set's upgrade may fill).
    VXStyleSetStyleArray(const pf::Array* styles, const QString& containmentNotification);
    static pf::Ref<VXStyleSetStyleArray> initWithStylesContainmentNotification(const pf::Array* styles,
                                                                              const QString& containmentNotification)
    {
        return pf::make<VXStyleSetStyleArray>(styles, containmentNotification);
    }

    // None when the list is absent.
    pf::MutableArray* styles() const { return styles_.get(); }
    size_t count() const { return styles_ ? styles_->count() : 0; }
    VXStyle* styleAtIndex(size_t index) const { return static_cast<VXStyle*>(styles_->objectAtIndex(index)); }
    const QString& containmentNotification() const { return containmentNotification_; }
    bool styleContainmentChanged() const { return styleContainmentChanged_; }
    void clearContainmentChangeFlag() { styleContainmentChanged_ = false; }
    // The list, made empty when absent.
    pf::MutableArray* mutableArray();

    // Each marks the flag when it changes the list (setStyles always does).
    void setStyles(const pf::Array* styles);
    // Appends unless the list already holds that very object.
    void addStyle(VXStyle* style);
    // An index at or past the end is ignored.
    void deleteStyleAtIndex(size_t index);
    // Both indexes count in the list before the move; answers the new index.
    size_t moveStyleFromTo(size_t from, size_t to);

    VXStyle* defaultStyle() const { return count() ? styleAtIndex(0) : nullptr; }
    VXStyle* styleWithName(const QString& name) const;
    bool containsStyle(const VXStyle* style) const;
    // Same count and pairwise deeply equal in order.
    bool isDeeplyEqualIgnoreStyleIDs(const VXStyleSetStyleArray* other, bool ignoreStyleIDs) const;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const;
    void reloadInternalsWithEnvironment(VXStyleEnvironment* environment) const;
    // A later occurrence of an object already listed becomes an independent
    // copy with a new ID; the flag is not marked.
    void fixDuplicateRefrences();

    QString description() const override;
    const char* className() const override { return "VXStyleSetStyleArray"; }

private:
    pf::Ref<pf::MutableArray> styles_;
    QString containmentNotification_;
    bool styleContainmentChanged_ = false;
};
