#pragma once
// The base of the attributes popovers whose style pane works on one array of
// the style set (paragraph and section styles): the style name combo lists
// the array, Save writes the overrides into the edited style, New adds a
// copy of it with the overrides and Delete takes it out of the array. The
// inspector's controls belong to the subclass's controller; the pane only
// lends them a place (lendControls). Main thread only.

#include "controls/popovers/VXAttributesPopover.h"

#include <QString>

#include <memory>

class VXStyle;
class VXStyleSet;
class VXStyleSetStyleArray;

class VXStyleArrayAttributesPopover : public VXAttributesPopover {
public:
    VXStyleArrayAttributesPopover();
    ~VXStyleArrayAttributesPopover() override;

    void adjust() override;
    void saveStyleButtonAction() override;
    void newStyleButtonAction() override;
    void deleteStyleButtonAction() override;
    void styleNameComboAction() override;
    // The style alone (its overrides dropped), or with null attributes
    // allowed only the style merged in.
    void applyStyle(pf::Object* style);

    // The alert shown by default when the set is locked.
    static void runLockedStyleSetAlert();

protected:
    // The inspector's controls in a pane of their size; the pane gives them
    // back to their owner before it goes.
    static std::unique_ptr<pf::ui::View> lendControls(pf::ui::View* controls);
    // Merges one attribute from the inspector; a null value is ignored.
    void addAttribute(const QString& key, const pf::Ref<pf::Object>& value);
    // Adjusts the inspector; false before it exists.
    virtual bool adjustAttributesController() = 0;

    VXStyleSet* styleSet() const;
    // What the kind answers.
    virtual const QString& styleKey() const = 0;
    // The style under styleKey when it is of the kind.
    virtual VXStyle* editedStyle() const = 0;
    virtual VXStyleSetStyleArray* stylesArray(const VXStyleSet& set) const = 0;
    virtual bool hasStyleOverrides(const pf::Dictionary* attributes) const = 0;
    virtual void removeStyleOverrides(pf::MutableDictionary* attributes) const = 0;
    virtual void applyOverrides(VXStyle& style, const pf::Dictionary* attributes) const = 0;
    // Called on a new copy once it is named, before the overrides go in.
    virtual void prepareCopy(VXStyle&) const {}
    virtual void showLockedStyleSetAlert() = 0;

private:
    VXStyleSetStyleArray* stylesArray() const;
};
