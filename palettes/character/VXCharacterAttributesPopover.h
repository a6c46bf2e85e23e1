#pragma once
// The popover that edits a free-standing set of character attributes (a
// dictionary by attribute key, not text in a document): a character style
// with its variation and text language, every control of the character
// inspector, and the buttons that save the overrides into the style, make a
// new style of them and delete the style. Its inspector is a controller of
// its own whose client is the popover: each control change comes back as one
// attribute and is merged into the attributes, which the opener is handed
// at once through the apply block. Main thread only.

#include "controls/popovers/VXAttributesPopover.h"
#include "palettes/character/VXCharacterAttributesUIController.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "attributes/fonts/VXCharacterFont.h"

#include "pf/Object.h"

#include <array>
#include <functional>
#include <memory>

class VXCharacterStyle;
class VXCharacterStyleVariationPopup;
class VXStyleSet;
class VXTextLanuagePopup;

class VXCharacterAttributesPopover : public VXAttributesPopover, public VXCharacterAttributesUIClient {
public:
    using FontPair = std::array<pf::Ref<VXCharacterFont>, 2>;

    VXCharacterAttributesPopover();
    ~VXCharacterAttributesPopover() override;

    QString nibName() const { return QStringLiteral("CharacterAttributesPopover"); }
    // The inspector of the current showing; none before the first.
    VXCharacterAttributesUIController* characterAttributesController() const { return controller_.get(); }
    VXCharacterStyleVariationPopup* variationPopup() const { return variationPopup_; }
    VXTextLanuagePopup* textLanguagePopup() const { return textLanguagePopup_; }

    // Shows the attributes in every control; nothing before the first showing.
    void adjust() override;
    void saveStyleButtonAction() override;
    void newStyleButtonAction() override;
    void deleteStyleButtonAction() override;
    void styleNameComboAction() override;

    // The style alone (its overrides dropped), or with mixed values allowed
    // only the style merged in. The null object stands for a mixed style.
    void applyStyle(pf::Object* style);
    void variationPopupAction();
    void textLanguagePopupAction();

    // What the locked-set alert does; the shared alert unless replaced
    // (tests).
    static void setLockedStyleSetAlert(std::function<void()> alert);

    // ---- VXCharacterAttributesUIClient ----
    bool supportsNilCharacterAttributes() override { return supportsNullAttributes(); }
    // None while the style is mixed.
    pf::Ref<VXAppliedCharacterAttributes> getCurrentCharacterAttributes() override;
    void setCurrentCharacterAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    void setMainFontFamily(const pf::Object* family) override;
    void setSecondaryFontFamily(const pf::Object* family) override;
    void convertCurrentFontFaceToBold(bool bold) override;
    void convertCurrentFontFaceToItalic(bool italic) override;
    void setOpentypeFeatureBitsMask(uint32_t bits, uint32_t mask) override;
    double getCurrentViewScale() override { return 1; }
    bool editingEnabled() override { return true; }
    bool isBlocker() override { return false; }

    // The font in the family: a string, or the null object for any family
    // (then the face turns into its generic name). None when there is no
    // font to convert.
    static pf::Ref<VXCharacterFont> convertOldFontToFamily(const VXCharacterFont* font, const pf::Object* family);
    // The main and secondary fonts of the snapshot through the block, sent
    // together as one change; nothing when either is missing.
    void convertFontWithBlock(const std::function<FontPair(const FontPair&)>& block);

protected:
    std::unique_ptr<pf::ui::View> makeAttributesPane() override;
    void awakeFromNib() override;

private:
    VXStyleSet* styleSet() const;
    VXCharacterStyle* editedStyle() const;
    int editedVariation() const;
    void setFontFamily(const QString& key, VXCharacterFont* old, const pf::Object* family);
    // A copy of the attributes without the character overrides.
    pf::Ref<pf::MutableDictionary> attributesWithoutOverrides() const;
    void adjustStylePane(pf::Object* style, bool& mixed);

    std::unique_ptr<VXCharacterAttributesUIController> controller_;
    VXCharacterStyleVariationPopup* variationPopup_ = nullptr;
    VXTextLanuagePopup* textLanguagePopup_ = nullptr;
};
