#pragma once
// The popover that edits a free-standing set of section attributes (a
// dictionary by attribute key): every control of the section inspector over
// the style pane of the section styles. Its inspector's client is the
// popover: each control change comes back as one attribute, is merged into
// the attributes and handed to the opener at once through the apply block.
// Main thread only.

#include "ui/controls/popovers/VXAttributesPopover.h"

#include "editing/text/attributes/VXEditUIProvider.h"

#include <functional>
#include <memory>

class VXSectionAttributesUIController;
class VXSectionStyle;
class VXStyleSet;

class VXSectionAttributesPopover : public VXAttributesPopover, public VXSectionAttributesUIClient {
public:
    VXSectionAttributesPopover();
    ~VXSectionAttributesPopover() override;

    QString nibName() const { return QStringLiteral("SectionAttributesPopover"); }
    // The inspector of the current showing; none before the first.
    VXSectionAttributesUIController* attributesController() const { return controller_.get(); }

    void adjust() override;
    void saveStyleButtonAction() override;
    void newStyleButtonAction() override;
    void deleteStyleButtonAction() override;
    void styleNameComboAction() override;
    // The style alone (its overrides dropped), or with null attributes
    // allowed only the style merged in.
    void applyStyle(pf::Object* style);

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

private:
    VXStyleSet* styleSet() const;
    VXSectionStyle* editedStyle() const;

    std::unique_ptr<VXSectionAttributesUIController> controller_;
};
