#pragma once
// The popover that edits a free-standing set of section attributes (a
// dictionary by attribute key): every control of the section inspector over
// the style pane of the section styles. Its inspector's client is the
// popover: each control change comes back as one attribute, is merged into
// the attributes and handed to the opener at once through the apply block.
// Main thread only.

#include "palettes/popovers/VXStyleArrayAttributesPopover.h"

#include "text-editing/attributes/VXEditUIProvider.h"

#include <functional>
#include <memory>

class VXSectionAttributesUIController;

class VXSectionAttributesPopover : public VXStyleArrayAttributesPopover, public VXSectionAttributesUIClient {
public:
    VXSectionAttributesPopover();
    ~VXSectionAttributesPopover() override;

    QString nibName() const { return QStringLiteral("SectionAttributesPopover"); }
    // The inspector of the current showing; none before the first.
    VXSectionAttributesUIController* attributesController() const { return controller_.get(); }

    // What the locked-set alert does; the shared alert unless replaced
    // (tests).
    static void setLockedStyleSetAlert(std::function<void()> alert);

    // ---- VXSectionAttributesUIClient ----
    pf::Ref<VXEffectiveSectionAttributes> getCurrentSectionAttributes() override;
    void setCurrentSectionAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    VXColumnOrder* defaultColumnOrder() override;

protected:
    std::unique_ptr<pf::ui::View> makeAttributesPane() override;
    void awakeFromNib() override;

    bool adjustAttributesController() override;
    const QString& styleKey() const override;
    VXStyle* editedStyle() const override;
    VXStyleSetStyleArray* stylesArray(const VXStyleSet& set) const override;
    bool hasStyleOverrides(const pf::Dictionary* attributes) const override;
    void removeStyleOverrides(pf::MutableDictionary* attributes) const override;
    // A section style's shortcut goes with its copy: New prepares nothing.
    void applyOverrides(VXStyle& style, const pf::Dictionary* attributes) const override;
    void showLockedStyleSetAlert() override;

private:
    std::unique_ptr<VXSectionAttributesUIController> controller_;
};
