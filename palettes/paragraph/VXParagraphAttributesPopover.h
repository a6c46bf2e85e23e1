#pragma once
// The popover that edits a free-standing set of paragraph attributes (a
// dictionary by attribute key): every control of the paragraph inspector over
// the style pane of the paragraph styles. Its inspector's client is the
// popover: each control change comes back as one attribute, is merged into
// the attributes and handed to the opener at once through the apply block.
// Main thread only.

#include "palettes/popovers/VXStyleArrayAttributesPopover.h"

#include "text-editing/attributes/VXEditUIProvider.h"

#include <functional>
#include <memory>

class VXCharacterStyle;
class VXParagraphAttributesUIController;

class VXParagraphAttributesPopover : public VXStyleArrayAttributesPopover, public VXParagraphAttributesUIClient {
public:
    VXParagraphAttributesPopover();
    ~VXParagraphAttributesPopover() override;

    QString nibName() const { return QStringLiteral("ParagraphAttributesPopover"); }
    // The inspector of the current showing; none before the first.
    VXParagraphAttributesUIController* attributesController() const { return controller_.get(); }

    // What the locked-set alert does; the shared alert unless replaced
    // (tests).
    static void setLockedStyleSetAlert(std::function<void()> alert);

    // The character style the paragraphs' text is measured in: the set's
    // associated one, or the system style.
    VXCharacterStyle* associatedCharacterStyle() const;

    // ---- VXParagraphAttributesUIClient: a paragraph with no text behind it ----
    using VXAttributesPopover::styleEnvironment;
    VXStyleEnvironment* styleEnvironment() override { return VXAttributesPopover::styleEnvironment(); }
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}
    pf::Ref<pf::Dictionary> paragraphAttributes() override;
    void setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    pf::Ref<VXTextFrameAccessor> getParagraphTextFrameAccessor() override;
    double getCurrentViewScale() override { return 1; }
    // The ascent, descent and leading of the associated character style at
    // scale 1; 0 when it has no font.
    double getAverageTextHeight() override;
    uint64_t getSelectedTab() override { return 0; }
    void setSelectedTab(uint64_t) override {}
    const VXAutotitleConfiguration* autotitleConfiguration() override { return nullptr; }
    bool editingEnabled() override { return true; }

protected:
    std::unique_ptr<pf::ui::View> makeAttributesPane() override;
    void awakeFromNib() override;

    bool adjustAttributesController() override;
    const QString& styleKey() const override;
    VXStyle* editedStyle() const override;
    VXStyleSetStyleArray* stylesArray(const VXStyleSet& set) const override;
    bool hasStyleOverrides(const pf::Dictionary* attributes) const override;
    void removeStyleOverrides(pf::MutableDictionary* attributes) const override;
    void applyOverrides(VXStyle& style, const pf::Dictionary* attributes) const override;
    void prepareCopy(VXStyle& made) const override;
    void showLockedStyleSetAlert() override;

private:
    std::unique_ptr<VXParagraphAttributesUIController> controller_;
};
