#pragma once
// The modal editor of one character style: its name and every attribute the
// character inspector edits, in each of its eight variations (the list
// marks the ones the style defines), its text language, and a sample line
// that shows the variation as it stands. It works on a private copy of the
// style that goes into the style only on Save. While it runs it is the
// character palette's client as well as the target of its own embedded
// controls; the paragraph palette it takes too, but only to set the
// sample's alignment and direction, never the style's. A style of a locked
// set shows but does not change. The owner hears when the editor closes and
// may let it step to the style before or after it; without an owner the
// caller reads the session's result.

#include "window/styles/VXWindowedStyleEditor.h"

#include "controls/buttons/VXBlockBasedButton.h"
#include "controls/tables/VXTableView.h"

#include "text-editing/attributes/VXEditUIProvider.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/set/VXStyleSet.h"

#include <functional>
#include <memory>

class VXCharacterAttributesUIController;
class VXCharacterVariationListSource;
class VXTarsinPreviewView;
class VXTextLanuagePopup;

// The user defaults of the sample line.
inline const QString VXCharacterStylePreviewSampleTextKey = QStringLiteral("CharacterStylePreviewSampleText");
inline const QString VXCharacterStylePreviewAlignmentKey = QStringLiteral("CharacterStylePreviewAlignment");
inline const QString VXCharacterStylePreviewDirectionKey = QStringLiteral("CharacterStylePreviewDirection");

class VXCharacterStyleEditor : public VXWindowedStyleEditor,
                               public VXCharacterAttributesUIClient,
                               public VXParagraphAttributesUIClient {
public:
    // The style is edited within the set (not retained); the owner is told
    // when the editor closes (none: nobody is).
    VXCharacterStyleEditor(VXCharacterStyle* style, VXStyleSet* styleSet, VXStyleEditorOwner* owner);
    ~VXCharacterStyleEditor() override;
    // Makes the style-set session open this editor for character styles.
    static void registerWithStyleSetEditor();
    // The sample's defaults: the pangram, natural alignment, left to right.
    static void registerDefaults();

    VXStyle* originalStyle() const override { return original_.get(); }
    void editStyle(VXStyle* style) override;
    // The variation to show (none: the base); owners choose it before the
    // session.
    void setVariation(const VXCharacterStyleVariation* variation);

    // The window's actions.
    // Shows another variation (none selected: the last one), after dropping
    // from every variation the values equal to the base's.
    void variationTable(int64_t row);
    void resetVariations();
    void resetOneVariation();
    void textLangaugePopup();
    int currentVariation() const { return currentVariation_; }

    void adjustToCurrentStyle() override;
    // Shown while a font of the current variation is not installed.
    void adjustMissingFontWarning(VXCharacterStyle* style);

    // ---- VXCharacterAttributesUIClient: the palette and the embedded
    // controls edit the current variation of the working copy ----
    pf::Ref<VXAppliedCharacterAttributes> getCurrentCharacterAttributes() override;
    // Stores the value in the working copy, refused for a locked set; the
    // variation key only shows that variation.
    void setCurrentCharacterAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    bool supportsNilCharacterAttributes() override { return false; }
    void setMainFontFamily(const pf::Object* family) override;
    void setSecondaryFontFamily(const pf::Object* family) override;
    void convertCurrentFontFaceToBold(bool) override {}
    void convertCurrentFontFaceToItalic(bool) override {}
    void setOpentypeFeatureBitsMask(uint32_t bits, uint32_t mask) override;
    double getCurrentViewScale() override { return 1; }
    bool editingEnabled() override { return true; }
    bool isBlocker() override { return false; }

    // ---- VXParagraphAttributesUIClient: the sample's paragraph only ----
    // Its paragraph is the sample's, which names no styles.
    VXStyleEnvironment* styleEnvironment() override { return nullptr; }
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}
    pf::Ref<pf::Dictionary> paragraphAttributes() override;
    void setCurrentParagraphAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    pf::Ref<VXTextFrameAccessor> getParagraphTextFrameAccessor() override;
    double getAverageTextHeight() override;
    uint64_t getSelectedTab() override;
    void setSelectedTab(uint64_t tab) override;
    const VXAutotitleConfiguration* autotitleConfiguration() override { return nullptr; }

    // ---- for the window's layout and the tests ----
    VXCharacterStyle* workingCopy() const { return working_.get(); }
    VXCharacterAttributesUIController* attributeWidgets() const { return attributeWidgets_.get(); }
    VXTableView* variationList() const { return variationTable_; }
    VXBlockBasedButton* resetVariationsButton() const { return resetAllButton_; }
    VXBlockBasedButton* resetOneVariationButton() const { return resetOneButton_; }
    VXTextLanuagePopup* languagePopup() const { return languagePopup_; }
    VXTarsinPreviewView* preview() const { return preview_; }
    bool missingFontWarningShown() const;
    // Runs once the window is up, inside the modal loop (tests drive it).
    std::function<void(VXCharacterStyleEditor&)> didShow;

    const char* className() const override { return "VXCharacterStyleEditor"; }

protected:
    VXStyle* workingStyle() const override { return working_.get(); }
    void loadWindow() override;
    void registerWithPalettes() override;
    // The sample's text, alignment and direction, kept between sessions.
    void storeSampleSettings() override;
    bool hasDidShow() const override { return bool(didShow); }
    void runDidShow() override { didShow(*this); }

private:
    void awakeFromNib();
    void setFontFamily(const QString& key, VXCharacterFont* font, const pf::Object* family);

    pf::Ref<VXCharacterStyle> original_;
    pf::Ref<VXCharacterStyle> working_;
    int currentVariation_ = 0;
    // A member here goes before the base's window: the controls it holds
    // go before the window does.
    std::unique_ptr<VXCharacterAttributesUIController> attributeWidgets_;
    pf::ui::View* missingFontWarning_ = nullptr;
    std::unique_ptr<VXCharacterVariationListSource> variationSource_;
    VXTableView* variationTable_ = nullptr;
    VXBlockBasedButton* resetAllButton_ = nullptr;
    VXBlockBasedButton* resetOneButton_ = nullptr;
    VXTextLanuagePopup* languagePopup_ = nullptr;
    VXTarsinPreviewView* preview_ = nullptr;
};
