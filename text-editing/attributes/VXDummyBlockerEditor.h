#pragma once
// The inert client the character palette and the character style manager
// get while a modal panel or a style-editing session blocks every palette:
// it answers every question with an empty or negative value and ignores
// every change, so nothing done in those palettes reaches a document.

#include "text-editing/attributes/VXEditUIProvider.h"

#include "attributes/styles/character/VXAppliedCharacterAttributes.h"
#include "attributes/styles/character/VXCharacterStyle.h"

class VXDummyBlockerEditor : public pf::Object, public VXCharacterAttributesUIClient, public VXCharacterStyleUIClient {
public:
    // The one instance, made on first use.
    static VXDummyBlockerEditor* dummyBlockerEditor();

    bool isBlocker() override { return true; }
    bool editingEnabled() override { return false; }

    pf::Ref<VXAppliedCharacterAttributes> getCurrentCharacterAttributes() override { return nullptr; }
    void setCurrentCharacterAttribute(const QString&, const pf::Ref<pf::Object>&) override {}
    bool supportsNilCharacterAttributes() override { return false; }
    void setMainFontFamily(const pf::Object*) override {}
    void setSecondaryFontFamily(const pf::Object*) override {}
    void convertCurrentFontFaceToBold(bool) override {}
    void convertCurrentFontFaceToItalic(bool) override {}
    void setOpentypeFeatureBitsMask(uint32_t, uint32_t) override {}
    double getCurrentViewScale() override { return 1.0; }

    VXDocumentStyleEnvironment* styleEnvironment() override { return nullptr; }
    pf::Ref<pf::Array> getPrivateCharacterStyles() override { return nullptr; }
    pf::Ref<pf::Array> getSelectedCharacterStylesVariations(pf::Ref<pf::Array>* overridden,
                                                            pf::Ref<pf::Array>* variations) override;
    bool hasCharacterStyles() override { return true; }
    bool canEditCharacterStyles() override { return false; }
    bool canHaveNullCharacterStyle() override { return false; }
    bool nullStyleMeansNoVariation() override { return false; }
    QString nullCharacterStyleName() override { return QString(); }
    void setCurrentCharacterStyleSmart(pf::Object*, bool) override {}
    void setCurrentCharacterStyleVariation(pf::Object*) override {}
    QString getSaveCharacterStyleChangesStyleName() override { return QString(); }
    void saveCharacterStyleChanges(const QString&) override {}
    pf::Ref<VXCharacterStyle> createNewCharacterStyle(const QString&) override { return nullptr; }
    void showLockedStyleSetAlert() override {}

    // Not a language client, but asked the same way by the style manager.
    bool canEditTextLanguage() { return false; }
    void setCurrentTextLanguage(pf::Object*) {}
    pf::Object* currentTextLanguage() { return nullptr; }

    const char* className() const override { return "VXDummyBlockerEditor"; }
};
