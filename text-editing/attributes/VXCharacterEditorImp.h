#pragma once
// The character facet of an editor: answers the character palette, the
// character style manager, the language manager and the markers palette
// from the owner's text, and turns their requests into changes of that text
// over the owner's selection. At a caret the changes go to the typing
// attributes instead. A blocker answers none or the neutral value, ignores
// every change and never copies or pastes.

#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/typing/VXAttributesEditor.h"

#include "pf/Dictionary.h"

class VXAttributesEditorOwner;
class VXCharacterStyle;
class VXString;

class VXCharacterEditorImp : public VXAttributesEditor,
                             public VXCharacterAttributesUIClient,
                             public VXCharacterStyleUIClient,
                             public VXTextLanguageUIClient,
                             public VXMarkerAttributesUIClient {
public:
    VXCharacterEditorImp(VXAttributesEditorOwner* owner, bool isBlocker);
    static pf::Ref<VXCharacterEditorImp> editorWithOwner(VXAttributesEditorOwner* owner);
    static pf::Ref<VXCharacterEditorImp> blockerEditorWithOwner(VXAttributesEditorOwner* owner);

    // ---- configuration ----
    void setBlockStyles(bool block) { blockStyles_ = block; }
    void setPartialAttributes(bool partial) { partialAttributes_ = partial; }
    // A style that stands for no style, shown under the name as the null entry.
    void setIgnoredStyleName(VXCharacterStyle* style, const QString& name);
    void setCanEditCharacterStyles(bool can) { canEditCharacterStyles_ = can; }

    // ---- VXAttributesEditor ----
    void statusAdjust(const QString& key) override;
    void registerWithManagers(const QString& key) override;
    void resignWithManagers(const QString& key) override;
    void stringModelChanged(const QString& key) override;
    void copyRelevantAttributesToPasteboard(VXPasteboard* pasteboard, const QString& editorKey) override;
    bool canCopyRelevantAttributes(const QString&) const override { return !isBlocker_; }
    bool tryToPasteRelevantAttributesFromPasteboard(VXPasteboard* pasteboard, const QString& editorKey) override;
    bool isBlocker() const override { return isBlocker_; }
    // Command-B, -I and -U toggle bold, italic and the single underline.
    bool performKeyEquivalent(const VXKeyEquivalentEvent& event) override;

    // ---- character palette ----
    pf::Ref<VXAppliedCharacterAttributes> getCurrentCharacterAttributes() override;
    pf::Ref<pf::Array> otherSelectedRunsAttributes() override;
    void setCurrentCharacterAttribute(const QString& key, const pf::Ref<pf::Object>& value) override;
    bool supportsNilCharacterAttributes() override { return partialAttributes_; }
    void setMainFontFamily(const pf::Object* family) override;
    void setSecondaryFontFamily(const pf::Object* family) override;
    void convertCurrentFontFaceToBold(bool bold) override;
    void convertCurrentFontFaceToItalic(bool italic) override;
    void setOpentypeFeatureBitsMask(uint32_t bits, uint32_t mask) override;
    double getCurrentViewScale() override;
    bool editingEnabled() override;
    bool isBlocker() override { return isBlocker_; }

    // ---- character style manager ----
    VXDocumentStyleEnvironment* styleEnvironment() override;
    pf::Ref<pf::Array> getPrivateCharacterStyles() override;
    pf::Ref<pf::Array> getSelectedCharacterStylesVariations(pf::Ref<pf::Array>* overridden,
                                                            pf::Ref<pf::Array>* variations) override;
    bool hasCharacterStyles() override { return !blockStyles_; }
    bool canEditCharacterStyles() override { return !isBlocker_ && !blockStyles_ && canEditCharacterStyles_; }
    bool canHaveNullCharacterStyle() override { return ignoredStyle_ || partialAttributes_; }
    bool nullStyleMeansNoVariation() override { return bool(ignoredStyle_); }
    QString nullCharacterStyleName() override { return ignoredStyle_ ? ignoredStyleName_ : QString(); }
    void setCurrentCharacterStyleSmart(pf::Object* style, bool smart) override;
    void setCurrentCharacterStyleVariation(pf::Object* variation) override;
    QString getSaveCharacterStyleChangesStyleName() override;
    void saveCharacterStyleChanges(const QString& newName) override;
    pf::Ref<VXCharacterStyle> createNewCharacterStyle(const QString& name) override;
    void showLockedStyleSetAlert() override;

    // ---- language manager and markers palette ----
    bool canEditTextLanguage() override { return true; }
    pf::Ref<pf::Object> currentTextLanguage() override;
    void setCurrentTextLanguage(pf::Object* language) override;
    bool supportsAnyTextMarker() override { return false; }
    pf::Ref<pf::Array> selectedMarkings() override;
    void applyMarker(pf::Object* marker) override;

    // A copy without the ignored style (remove), or with the null object in
    // its place; the same array when there is nothing to filter.
    pf::Ref<pf::Array> filterStyleArrayForIgnoredStyleRemove(const pf::Array* styles, bool remove) const;

    const char* className() const override { return "VXCharacterEditorImp"; }

private:
    // The attributes at the selection's location, or the typing attributes
    // at a caret.
    pf::Ref<pf::Dictionary> attributesAtSelection(bool caretReadsNullStyle);
    // Applies one character change: to the text over the selection, or at a
    // caret to the typing attributes through atCaret.
    template <class TextChange, class CaretChange>
    void changeCharacters(TextChange atRange, CaretChange atCaret, bool nullStyleStyleChanged);
    void nullStyleModified(bool styleChanged);
    VXEditUIProvider* uiProvider();

    VXAttributesEditorOwner* owner_;
    bool isBlocker_;
    bool blockStyles_ = false;
    bool partialAttributes_ = false;
    pf::Ref<VXCharacterStyle> ignoredStyle_;
    QString ignoredStyleName_;
    bool canEditCharacterStyles_ = true;
};
